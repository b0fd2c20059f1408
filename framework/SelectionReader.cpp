/*
 * Fetches the X clipboard as UTF-8 text on a thread of its own, so a caller can ask and go on with
 * its work. Request raises a counter and wakes the thread; Run asks the selection's owner, gathers
 * the text whole or in pieces, and publishes it under the number of the request it answers. A
 * result counts only while both numbers match, so a newer request makes a running transfer give up
 * and start again. The mutex guards the counters, flags and result, while the connection is used
 * by the thread alone.
 */
#include "SelectionReader.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// One X connection with a window that receives the selection, made once on the thread.
struct Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t clipboard = 0, utf8 = 0, incr = 0, property = 0;
    // Two properties taken in turn, so that a piece of an abandoned transfer that arrives
    // late is never taken for a piece of the next one.
    xcb_atom_t properties[2] = {0, 0};

    bool Open() {
        c = xcb_connect(nullptr, nullptr);
        // xcb_connect returns an object even on failure, so the error state is tested, and the
        // destructor still has to disconnect it.
        if (xcb_connection_has_error(c)) return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        // Each piece of an incremental transfer is announced by a property change, which the
        // server reports only with this mask.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK,
                          &events);
        clipboard = intern(c, "CLIPBOARD");
        utf8 = intern(c, "UTF8_STRING");
        incr = intern(c, "INCR");
        properties[0] = intern(c, "TAVIK_CLIPBOARD_0");
        properties[1] = intern(c, "TAVIK_CLIPBOARD_1");
        xcb_flush(c);
        return !xcb_connection_has_error(c);
    }
    ~Connection() {
        if (c) xcb_disconnect(c);
    }

    // Waits for the next event until the deadline or until abandon() says to stop.
    template <typename Abandon>
    Reply<xcb_generic_event_t> Next(Clock::time_point deadline, Abandon abandon) {
        for (;;) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(c)) return {e, &std::free};
            if (xcb_connection_has_error(c) || abandon()) return {nullptr, &std::free};
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return {nullptr, &std::free};
            // Request and the destructor signal a condition variable, which cannot wake poll, so
            // the sleep is cut into slices of at most 50 ms: with 120 ms left and no traffic it
            // sleeps 50, 50 and 20, asking abandon() between.
            pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        }
    }

    // Appends up to Limit bytes of the property's value and deletes it; returns its type.
    xcb_atom_t Take(std::string& text, bool& empty) {
        // The length is asked for in 4-byte units, rounded up: room for 10 bytes asks for 3 units,
        // and the append cuts the 12 bytes back to 10. The text passed in must not exceed Limit,
        // or the subtraction wraps.
        const uint32_t room = static_cast<uint32_t>(CSelectionReader::Limit - text.size());
        Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c,
                                   xcb_get_property(c, 1, window, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, (room + 3) / 4),
                                   nullptr),
            &std::free);
        if (!r) return XCB_ATOM_NONE;
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(r.get()));
        empty = length == 0;
        if (r->type != incr)
            text.append(static_cast<const char*>(xcb_get_property_value(r.get())),
                        std::min<std::size_t>(length, room));
        // The server honours the delete flag of the read only when nothing is left over, so a
        // longer value is deleted here.
        if (r->bytes_after > 0) xcb_delete_property(c, window, property);
        xcb_flush(c);
        return r->type;
    }
};

// Cuts the text at its first NUL and drops a character cut in two at its end.
void tidy(std::string& text) {
    text.resize(std::min(text.find('\0'), text.size()));
    // Steps back over the trailing continuation bytes to the lead byte, which tells the length
    // needed: E2 82 at the end gives back 1 and need 3, so both bytes go, while E2 82 AC gives
    // back 2 and stays.
    std::size_t i = text.size(), back = 0;
    while (i > 0 && back < 4 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++back;
    }
    if (i == 0) return;
    const auto lead = static_cast<unsigned char>(text[i - 1]);
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (need > 1 && back + 1 < need) text.resize(i - 1);
}

} // namespace

CSelectionReader::CSelectionReader(std::chrono::milliseconds timeout)
    : m_timeout(timeout), m_thread([this] { Run(); }) {}

CSelectionReader::~CSelectionReader() {
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CSelectionReader::Request() {
    {
        std::lock_guard lock(m_mutex);
        // Requests made before the thread wakes merge into one, as it reads only the latest
        // number.
        ++m_requested;
        m_result.reset();
    }
    m_changed.notify_all();
}

bool CSelectionReader::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_done != m_requested;
}

bool CSelectionReader::Wait(std::chrono::milliseconds wait) {
    std::unique_lock lock(m_mutex);
    // An owner's refusal counts as an answer and gives true with no text; a timed-out transfer or
    // a failed connection gives false.
    return m_changed.wait_for(lock, wait, [this] { return m_done == m_requested; }) && !m_bTimedOut;
}

std::optional<std::string> CSelectionReader::Result() const {
    std::lock_guard lock(m_mutex);
    return m_done == m_requested ? m_result : std::nullopt;
}

void CSelectionReader::Run() {
    Connection x;
    const bool open = x.Open();
    for (;;) {
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_bStop || m_done != m_requested; });
            if (m_bStop) return;
            generation = m_requested;
        }
        const auto abandon = [&] {
            std::lock_guard lock(m_mutex);
            return m_bStop || m_requested != generation;
        };
        std::optional<std::string> text;
        bool refused = false;
        if (open) {
            const auto deadline = Clock::now() + m_timeout;
            x.property = x.properties[generation % 2];
            xcb_delete_property(x.c, x.window, x.property);
            xcb_convert_selection(x.c, x.window, x.clipboard, x.utf8, x.property, XCB_CURRENT_TIME);
            xcb_flush(x.c);
            bool incr = false, finished = false;
            std::string got;
            while (!finished) {
                auto e = x.Next(deadline, abandon);
                if (!e) break;
                // The top bit marks events sent by another client, as a SelectionNotify from an
                // owner is, and must be masked off before comparing.
                const auto type = e->response_type & 0x7F;
                bool empty = false;
                if (type == XCB_SELECTION_NOTIFY && !incr) {
                    const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e.get());
                    if (n->property == XCB_ATOM_NONE) { // no text
                        refused = true;
                        break;
                    }
                    const xcb_atom_t t = x.Take(got, empty);
                    if (t == x.incr) {
                        incr = true;
                        xcb_delete_property(x.c, x.window, x.property); // starts the transfer
                        xcb_flush(x.c);
                    } else {
                        finished = t != XCB_ATOM_NONE;
                    }
                } else if (type == XCB_PROPERTY_NOTIFY && incr) {
                    const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e.get());
                    // Deleting the property raises this event too, so only a new value on the
                    // current property counts as a piece.
                    if (p->atom != x.property || p->state != XCB_PROPERTY_NEW_VALUE) continue;
                    // An empty piece ends the transfer; after any other, deleting the property
                    // tells the owner to send the next.
                    x.Take(got, empty);
                    xcb_delete_property(x.c, x.window, x.property);
                    xcb_flush(x.c);
                    // The rest of a long transfer is left to the owner: only Limit bytes count.
                    finished = empty || got.size() >= Limit;
                }
            }
            // A transfer that broke off leaves finished false, so its partial text is dropped.
            if (finished) {
                tidy(got);
                text = std::move(got);
            }
        }
        {
            std::lock_guard lock(m_mutex);
            if (m_requested != generation) continue; // a newer change asks again
            m_bTimedOut = !text && !refused;
            m_result = std::move(text);
            m_done = generation;
        }
        m_changed.notify_all();
    }
}
