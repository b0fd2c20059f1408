// The trackbar: a slider (horizontal unless TBS_VERT) with a range, a position and tick
// marks. While it is dragged, clicked or moved by keys it sends WM_HSCROLL (WM_VSCROLL) and
// WM_NOTIFY (NM_CUSTOMDRAW while it redraws, NM_RELEASEDCAPTURE when the mouse lets go) to
// its parent; a toolbar parent passes the notifications on to its frame.
#pragma once

#include "Wnd.h"

#include <memory>

class QSlider;

constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_NOTICKS = 0x0010;

// WM_HSCROLL request codes (low word of wParam).
constexpr int TB_LINEUP = 0;
constexpr int TB_LINEDOWN = 1;
constexpr int TB_PAGEUP = 2;
constexpr int TB_PAGEDOWN = 3;
constexpr int TB_THUMBPOSITION = 4;
constexpr int TB_THUMBTRACK = 5;
constexpr int TB_TOP = 6;
constexpr int TB_BOTTOM = 7;
constexpr int TB_ENDTRACK = 8;

// Common notification codes (NMHDR::code).
constexpr int NM_RELEASEDCAPTURE = -16;
constexpr int NM_CUSTOMDRAW = -12;

// The custom-draw notification: the slider sends one with CDDS_PREPAINT each time it paints.
constexpr DWORD CDDS_PREPAINT = 0x0001;
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage = 0;
};

class CSliderCtrl : public CWnd {
public:
    CSliderCtrl();
    ~CSliderCtrl() override;

    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetRange(int minPos, int maxPos, BOOL redraw = FALSE);
    void GetRange(int& minPos, int& maxPos) const;
    int GetPos() const;
    void SetPos(int pos);
    void SetTicFreq(int freq);
    int GetTicFreq() const;
    // Steps of a page key or a click beside the thumb (a fifth of the range unless set), and
    // of an arrow key (1).
    void SetPageSize(int size);
    int GetPageSize() const;
    void SetLineSize(int size);
    int GetLineSize() const;

    // Repeats the page step of a held click beside the thumb (the slider's own timer).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    QSlider* Slider() const; // tests drive it

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
