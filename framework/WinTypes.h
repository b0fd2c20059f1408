// The basic value types, message numbers and style bits of the window system that the
// application is written against, with their documented values.
#pragma once

#include <cstdint>

using UINT = unsigned int;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD; // 0x00BBGGRR

#ifndef TRUE
// One guard covers both names: a header that defines TRUE earlier has to supply FALSE as well.
#define TRUE 1
#define FALSE 0
#endif

// Red sits in the lowest byte. RGB(255, 128, 0) gives 255 + 128 * 256 = 33023, or 0x000080FF. Each
// part keeps its low 8 bits and is not clamped, so 256 becomes 0.
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// The three getters undo RGB: 0x000080FF gives 255, 128 and 0. The top byte of the colour is
// ignored.
constexpr int GetRValue(COLORREF c) { return c & 0xFF; }
constexpr int GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

// Both halves come back unsigned, so a coordinate of -5 packed in 16 bits reads as 65531 until it
// is cast to a signed 16-bit type. Bits above the low 32 are dropped.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    // The high word is widened before the shift. As a plain WORD it would be promoted to int, and
    // a value from 0x8000 up would reach the sign bit and spread into the upper half of a 64-bit
    // WPARAM.
    return static_cast<WPARAM>(lo) | (static_cast<WPARAM>(hi) << 16);
}

struct CPoint {
    int x = 0, y = 0;
    constexpr CPoint() = default;
    // Not explicit, so a braced pair such as {left, top} converts to a point, as TopLeft relies
    // on.
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    constexpr bool operator==(const CPoint&) const = default;
};

struct CSize {
    int cx = 0, cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int w, int h) : cx(w), cy(h) {}
    constexpr bool operator==(const CSize&) const = default;
};

// Left and top inclusive, right and bottom exclusive.
struct CRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // With the right edge exclusive no 1 is added: left 10 and right 30 give 20, for columns 10 to
    // 29. An inverted rectangle gives a negative width.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    // One side without extent is enough, and inverted rectangles count as empty too.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(CPoint p) const {
        // Rectangles that share an edge never both contain a point on it. For (0, 0, 10, 10) the
        // point (9, 9) is inside and (10, 9) is outside.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // Every edge moves, so the width shrinks by twice dx: 0 to 10 deflated by 3 becomes 3 to 7.
    // Nothing is clamped: deflating by 6 gives 6 to 4, which IsRectEmpty reports as empty.
    constexpr void DeflateRect(int dx, int dy) {
        left += dx;
        top += dy;
        right -= dx;
        bottom -= dy;
    }
    constexpr void InflateRect(int dx, int dy) { DeflateRect(-dx, -dy); }
    // Both edges of an axis move together, so width and height stay the same.
    constexpr void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr CPoint TopLeft() const { return {left, top}; }
    // This corner lies just outside the rectangle, so PtInRect is false for it.
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Compares the four edges, so two empty rectangles at different places are not equal.
    constexpr bool operator==(const CRect&) const = default;
};

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSCHAR = 0x0106;
// The low word of wParam carries the command number, as ProcessShellCommand packs it with
// MAKEWPARAM.
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Numbers from here up belong to each window class, so the same number can mean something else to
// another kind of control. The TB_ messages below count from it.
constexpr UINT WM_USER = 0x0400;

// Mouse and key state flags of mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
// Each flag is its own bit, so they combine: the left button with Shift is 0x0001 | 0x0004 =
// 0x0005.
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// Window styles.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
// Several bits in one name: a test for the full style must compare the masked value with the whole
// constant, since a nonzero result proves only one of them.
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
// The same bit as CBRS_ALIGN_BOTTOM below. Frame styles and control-bar styles must therefore not
// be mixed in one value.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// Control-bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
// The four alignment bits together, which also serves as the mask that extracts a bar's side from
// its style.
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
// Pairs a side with a border on the opposite edge, facing the frame's content: 0x2000 | 0x0800 =
// 0x2800.
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | 0x0400;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;

// Toolbar styles and messages.
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_DROPDOWN = 0x0008;
constexpr DWORD TBSTYLE_SEP = 0x0001;
constexpr DWORD TBSTYLE_CHECK = 0x0002;
// Extended styles are a separate set, passed with TB_SETEXTENDEDSTYLE. This value equals
// TBSTYLE_SEP, so the two sets cannot share a variable.
constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x0001;
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;   // 1049
constexpr UINT TB_SETEXTENDEDSTYLE = WM_USER + 84; // 1108
constexpr UINT TB_GETRECT = WM_USER + 51;          // 1075
// Negative, hence int and not UINT: stored in an unsigned 32-bit value it would read as
// 4294966586.
constexpr int TBN_DROPDOWN = -710;

// Tracked popup menu flags.
constexpr UINT TPM_LEFTALIGN = 0x0000;
// The zero flags only spell out defaults. They add nothing to a combination and cannot be tested
// for with &.
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;

// Virtual keys.
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
// The Alt key.
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
// PRIOR and NEXT are Page Up and Page Down.
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
// The arithmetic keys from here to VK_DIVIDE are those of the numeric keypad.
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
// Function keys are consecutive, so key n is VK_F1 + n - 1: F6 is 0x70 + 5 = 0x75.
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F9 = 0x78;
// System commands (WM_SYSCOMMAND's wParam): the window menu's items and the window keys.
constexpr UINT SC_SIZE = 0xF000;
// Windows uses the low four bits of the parameter itself, so mask with 0xFFF0 before comparing:
// 0xF012 becomes SC_MOVE.
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_NEXTWINDOW = 0xF040;
constexpr UINT SC_PREVWINDOW = 0xF050;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;

// Letters and digits are their ASCII upper-case codes ('A'..'Z', '0'..'9').

// Accelerator flags.
constexpr std::uint8_t FVIRTKEY = 0x01;
// The flags combine in one byte: Ctrl+Shift with a virtual key is 0x01 | 0x04 | 0x08 = 0x0D.
constexpr std::uint8_t FNOINVERT = 0x02;
constexpr std::uint8_t FSHIFT = 0x04;
constexpr std::uint8_t FCONTROL = 0x08;
constexpr std::uint8_t FALT = 0x10;

// Font fields.
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;
constexpr std::uint8_t PROOF_QUALITY = 2;
constexpr std::uint8_t FIXED_PITCH = 1;

// Background modes and text alignment.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
// Sets two bits, so test it as (align & TA_CENTER) == TA_CENTER. TA_LEFT and TA_TOP are zero and
// hold when no other alignment is set.
constexpr UINT TA_CENTER = 6;

// Framework command numbers.
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_CLOSE = 0xE102;
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_FILE_SAVE_AS = 0xE104;
constexpr UINT ID_FILE_PAGE_SETUP = 0xE105;
constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
constexpr UINT ID_FILE_PRINT = 0xE107;
constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
// The first of a run: the third recent file is 0xE112. Sixteen numbers fit before ID_EDIT_CLEAR at
// 0xE120.
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
constexpr UINT ID_EDIT_CLEAR = 0xE120;
constexpr UINT ID_EDIT_CLEAR_ALL = 0xE121;
constexpr UINT ID_EDIT_COPY = 0xE122;
constexpr UINT ID_EDIT_CUT = 0xE123;
constexpr UINT ID_EDIT_FIND = 0xE124;
constexpr UINT ID_EDIT_PASTE = 0xE125;
constexpr UINT ID_EDIT_REPEAT = 0xE128;
constexpr UINT ID_EDIT_REPLACE = 0xE129;
constexpr UINT ID_EDIT_SELECT_ALL = 0xE12A;
constexpr UINT ID_EDIT_UNDO = 0xE12B;
constexpr UINT ID_EDIT_REDO = 0xE12C;
constexpr UINT ID_WINDOW_NEW = 0xE130;
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
constexpr UINT ID_WINDOW_SPLIT = 0xE135;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_NEXT_PANE = 0xE150;
constexpr UINT ID_PREV_PANE = 0xE151;
// Zero marks a gap between items, so it cannot serve as a command number.
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_EXT = 0xE700;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;
constexpr UINT ID_INDICATOR_OVR = 0xE704;
constexpr UINT ID_INDICATOR_REC = 0xE705;
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
// Each bar's window number equals the command that shows or hides it, here ID_VIEW_TOOLBAR, so one
// number can identify both. Keep the pairs equal.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
// SetRegistryKey loads this string as the application name when none was given. The name is part
// of where settings are stored, so changing the text moves them.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
constexpr UINT IDOK = 1;
constexpr UINT IDCANCEL = 2;
