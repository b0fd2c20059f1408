/* A clipboard owner for the tests, misbehaving as asked:
 *   never   takes the clipboard and answers no request;
 *   targets answers TARGETS, then never answers the request for the text;
 *   incr    starts an incremental transfer of the text and never sends a piece;
 *   huge    offers SIZE bytes of text (default 100 MB) in 256 KB pieces, as fast as asked;
 *   text    offers TEXT at once.
 * Prints "owner" and a line feed once it owns the clipboard, then serves until killed. */
#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

static void notify(xcb_connection_t* c, const xcb_selection_request_event_t* q, xcb_atom_t prop) {
    xcb_selection_notify_event_t n;
    memset(&n, 0, sizeof n);
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = q->time;
    n.requestor = q->requestor;
    n.selection = q->selection;
    n.target = q->target;
    n.property = prop;
    xcb_send_event(c, 0, q->requestor, 0, (const char*)&n);
    xcb_flush(c);
}

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "never";
    const char* text = argc > 2 ? argv[2] : "0x1234";
    const size_t huge = argc > 2 && !strcmp(mode, "huge") ? strtoul(argv[2], NULL, 10) : 100u << 20;
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) return 2;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, NULL);
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD"), targets = atom(c, "TARGETS"),
                     utf8 = atom(c, "UTF8_STRING"), incr = atom(c, "INCR");
    xcb_set_selection_owner(c, w, clipboard, XCB_CURRENT_TIME);
    xcb_flush(c);
    printf("owner\n");
    fflush(stdout);
    /* The incremental transfer in progress: requestor window, property, bytes sent. */
    xcb_window_t to = 0;
    xcb_atom_t toProp = 0;
    size_t sent = 0;
    static char piece[256 << 10];
    memset(piece, 'a', sizeof piece);
    xcb_generic_event_t* e;
    while ((e = xcb_wait_for_event(c))) {
        const int type = e->response_type & 0x7F;
        if (type == XCB_SELECTION_REQUEST) {
            const xcb_selection_request_event_t* q = (const xcb_selection_request_event_t*)e;
            const xcb_atom_t prop = q->property ? q->property : q->target;
            if (!strcmp(mode, "never")) {
            } else if (q->target == targets) {
                const xcb_atom_t list[] = {targets, utf8};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, q->requestor, prop, XCB_ATOM_ATOM, 32,
                                    2, list);
                notify(c, q, prop);
            } else if (!strcmp(mode, "targets")) {
            } else if (!strcmp(mode, "text")) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, q->requestor, prop, utf8, 8,
                                    (uint32_t)strlen(text), text);
                notify(c, q, prop);
            } else { /* incr, huge */
                const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, q->requestor, XCB_CW_EVENT_MASK, &events);
                const uint32_t size = (uint32_t)huge;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, q->requestor, prop, incr, 32, 1,
                                    &size);
                notify(c, q, prop);
                to = q->requestor;
                toProp = prop;
                sent = 0;
            }
        } else if (type == XCB_PROPERTY_NOTIFY && !strcmp(mode, "huge")) {
            const xcb_property_notify_event_t* p = (const xcb_property_notify_event_t*)e;
            if (p->window == to && p->atom == toProp && p->state == XCB_PROPERTY_DELETE &&
                sent <= huge) {
                const size_t n = huge - sent < sizeof piece ? huge - sent : sizeof piece;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, to, toProp, utf8, 8, (uint32_t)n,
                                    piece);
                xcb_flush(c);
                sent += n ? n : 1;
            }
        }
        free(e);
    }
    return 0;
}
