// The clipboard calls of the window system, for the text format, on QClipboard.
//
// Contract:
// - OpenClipboard fails while another window has the clipboard open, or while the backend
//   refuses (another program holds it). The window that has it open may open it again; one
//   CloseClipboard closes it, however often it was opened. A window without a handle, like
//   nullptr, opens it for the program itself rather than for a window.
// - GetClipboardData, SetClipboardData and EmptyClipboard work only while the clipboard is
//   open. IsClipboardFormatAvailable works at any time.
// - After EmptyClipboard on a clipboard opened without a window nobody owns it, and
//   SetClipboardData fails until it is closed.
// - On QClipboard, CF_TEXT is its text as UTF-8 bytes, ending at its first NUL. A block written
//   is cut at its first NUL; bytes that are not UTF-8 reach the clipboard (and come back) as
//   U+FFFD. How many bytes a caller reads is the caller's business.
// - Reading never waits for another program: a change is only noted, and on X11 the new
//   text is read by a thread with its own connection, at most 8,192 bytes with a timeout
//   of 2 s (see SelectionReader.h). Until that read ends the clipboard reads as holding no
//   text; WaitForClipboardText waits for it, as a paste does, and gives up after the time
//   given. The program's own writes are cached at once.
#pragma once

#include "WinTypes.h"

#include <chrono>
#include <optional>
#include <string>

class CWnd;

constexpr UINT CF_TEXT = 1;

BOOL OpenClipboard(CWnd* owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
// Returns the clipboard's block of the format, nullptr when it holds none or the clipboard is
// not open. The block stays readable until the clipboard is closed; it belongs to the
// clipboard.
const std::string* GetClipboardData(UINT format);
// Places the block as the format's data; the clipboard takes it. FALSE when the clipboard is
// not open, has no owner, or the format is not CF_TEXT.
BOOL SetClipboardData(UINT format, std::string block);
// Waits up to the time given until the clipboard's text is known (no read of another
// program's text in flight); FALSE when it is still not known.
BOOL WaitForClipboardText(std::chrono::milliseconds wait);

// What the clipboard calls read and write: QClipboard, or a fake that a test installs.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Returns false while another program holds the clipboard open.
    virtual bool CanOpen() const { return true; }
    // Returns the CF_TEXT block, nullptr when the clipboard holds no text. Must not block.
    virtual const std::string* Text() const = 0;
    virtual void SetText(std::string block) = 0;
    virtual void Clear() = 0;
    // Returns false when the text is still being read after the wait.
    virtual bool WaitForText(std::chrono::milliseconds) { return true; }
};

// Makes the clipboard calls use backend (nullptr: QClipboard) and closes the clipboard, so
// the new backend starts with a closed one. Returns the backend installed before.
ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend);

// A clipboard in memory for tests, installed for its lifetime. It keeps blocks verbatim, so a
// test sees exactly the bytes a caller wrote and can offer any block another program could
// place, NULs and bytes after them included.
class FakeClipboard : public ClipboardBackend {
public:
    FakeClipboard();
    ~FakeClipboard() override;
    FakeClipboard(const FakeClipboard&) = delete;
    FakeClipboard& operator=(const FakeClipboard&) = delete;

    bool m_bRefuseOpen = false;         // OpenClipboard fails, as if another program had it open
    bool m_bStalled = false;            // the text cannot be read in time, as from a stalled owner
    std::optional<std::string> m_block; // the CF_TEXT block; none: the clipboard holds no text

    bool CanOpen() const override { return !m_bRefuseOpen; }
    const std::string* Text() const override { return m_block ? &*m_block : nullptr; }
    void SetText(std::string block) override { m_block = std::move(block); }
    void Clear() override { m_block.reset(); }
    bool WaitForText(std::chrono::milliseconds) override { return !m_bStalled; }

private:
    ClipboardBackend* m_pPrevious = nullptr;
};
