// Windows: a handle, a parent, a client rectangle, a pending invalid region, the Qt widget
// behind it, and the window procedure that turns messages into the virtual handlers.
#pragma once

#include "CmdTarget.h"
#include "MessageQueue.h"

#include <QImage>
#include <QRegion>

#include <string>
#include <vector>

class CDC;
class CFont;
class QWidget;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = 0;

    // Creates a plain child window (a QWidget of our own) inside parent, sends WM_CREATE
    // and returns FALSE if OnCreate returned -1 (the window is then destroyed again).
    BOOL Create(CWnd* parent, const CRect& rect, DWORD style, UINT id);
    // Makes an existing widget this window's widget (frames, controls built on Qt
    // widgets). The widget's paint, mouse, focus and resize events reach this window.
    void AttachWidget(QWidget* widget, CWnd* parent, UINT id);
    // Sends WM_DESTROY, forgets the handle (posted messages to it are then dropped) and
    // deletes the widget, then calls PostNcDestroy.
    virtual BOOL DestroyWindow();

    QWidget* Widget() const { return m_widget; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    static CWnd* FromHandle(HWND h) { return MessageQueue::Instance().FromHandle(h); }
    // The window whose widget is w or holds w, nearest first.
    static CWnd* FromWidget(const QWidget* w);

    CWnd* GetParent() const { return m_parent; }
    class CFrameWnd* GetParentFrame() const;
    UINT GetDlgCtrlID() const { return m_nID; }
    void SetDlgCtrlID(UINT id) { m_nID = id; }
    DWORD GetStyle() const { return m_style; }
    void ModifyStyle(DWORD remove, DWORD add) { m_style = (m_style & ~remove) | add; }

    void GetClientRect(CRect* rect) const;
    void GetWindowRect(CRect* rect) const; // in screen coordinates
    void ClientToScreen(CRect* rect) const;
    void ClientToScreen(CPoint* point) const;
    void MoveWindow(const CRect& rect, BOOL repaint = TRUE);
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const { return m_pFont; }

    CWnd* SetFocus();
    static CWnd* GetFocus();

    // Adds the rectangle (the whole client area for nullptr) to the pending invalid region.
    void InvalidateRect(const CRect* rect, BOOL erase = TRUE);
    void Invalidate(BOOL erase = TRUE) { InvalidateRect(nullptr, erase); }
    // Adds the rectangle to the pending invalid region but has the screen repaint only the
    // part that may change, for a caller that knows the rest already shows what a paint
    // would draw there (a large blank stretch under one line of text).
    void InvalidateRect(const CRect& rect, const QRegion& mayChange, BOOL erase = TRUE);
    // Adds the region to the pending invalid region and the part of it in mayChange to what
    // the screen repaints, with one request to the window system for all of it.
    void InvalidateRegion(const QRegion& region, const QRegion& mayChange, BOOL erase = TRUE);
    // Paints the pending region now instead of at the next paint pass.
    void UpdateWindow();
    // What the next paint will repaint (tests read it; a paint clears it).
    const QRegion& PendingInvalidRegion() const { return m_invalid; }
    // The part of it that the screen will repaint, which leaves out what cannot change.
    const QRegion& PendingScreenRegion() const { return m_screenInvalid; }
    bool PendingErase() const { return m_erase; }
    void ValidateAll() {
        m_invalid = QRegion();
        m_screenInvalid = QRegion();
        m_erase = false;
    }
    // Paints the whole client area into an image, as a paint pass would (tests, printing).
    QImage RenderClient();
    // Erases and draws the area that dc is clipped to (all of the client area if it is not
    // clipped), as the paint pass does.
    void PaintClipped(CDC* dc);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT SetTimer(UINT id, UINT elapseMs);
    BOOL KillTimer(UINT id);

    // The background the paint pass erases with: the system window colour.
    COLORREF m_bkColor = RGB(255, 255, 255);

    // Offers a key message before it is translated; true means it was consumed.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Entry of posted messages (the queue calls it).
    void DispatchPosted(const MSG& msg) { WindowProc(msg.message, msg.wParam, msg.lParam); }

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Tells a parent that a child window now stands on it, with its widget and control id,
    // as the window system's parent notification of a child's creation does.
    virtual void OnChildCreated(CWnd* /*child*/) {}

    // Message handlers.
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    virtual void OnPaint(CDC* dc);
    // Fills the area being painted with the background before OnPaint draws it.
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnSize(UINT /*type*/, int /*cx*/, int /*cy*/) {}
    virtual void OnClose() { DestroyWindow(); }
    virtual void OnTimer(UINT /*id*/) {}
    virtual void OnSetFocus(CWnd* /*old*/) {}
    virtual void OnKillFocus(CWnd* /*next*/) {}
    virtual void OnKeyDown(UINT /*vk*/, UINT /*repeat*/, UINT /*flags*/) {}
    virtual void OnChar(UINT /*ch*/, UINT /*repeat*/, UINT /*flags*/) {}
    virtual void OnLButtonDown(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnLButtonUp(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnLButtonDblClk(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnRButtonDown(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnRButtonUp(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnRButtonDblClk(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnMButtonDown(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnMButtonUp(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnMButtonDblClk(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnMouseMove(UINT /*flags*/, CPoint /*point*/) {}
    // WM_COMMAND: routes (id, code) through OnCmdMsg. Without a control window in lParam
    // (menus, accelerators) the code is CN_COMMAND; controls pass their window.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: routes the notification through OnCmdMsg.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Called after the window is gone; frames and views delete themselves here.
    virtual void PostNcDestroy() {}

    // Called by the widget glue.
    void HandlePaint(const QRegion& region);
    void HandleResize();

protected:
    QWidget* m_widget = nullptr;
    CWnd* m_parent = nullptr;
    UINT m_nID = 0;
    DWORD m_style = 0;
    CFont* m_pFont = nullptr;
    QRegion m_invalid;
    QRegion m_screenInvalid;
    bool m_erase = false;
    bool m_ownsWidget = false;
    bool m_destroying = false;

    std::vector<CWnd*> m_children;

private:
    void registerWidget(QWidget* w);
};

// Packs and unpacks a client point in a mouse message's lParam (signed 16-bit halves).
constexpr LPARAM MakePointParam(CPoint p) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(p.y & 0xFFFF) << 16) | (p.x & 0xFFFF));
}
constexpr CPoint PointFromParam(LPARAM l) {
    return {static_cast<std::int16_t>(l & 0xFFFF), static_cast<std::int16_t>((l >> 16) & 0xFFFF)};
}

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWMAXIMIZED = 3;
