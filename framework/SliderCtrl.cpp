#include "SliderCtrl.h"

struct CSliderCtrl::Impl {};

CSliderCtrl::CSliderCtrl() : m(std::make_unique<Impl>()) {}
CSliderCtrl::~CSliderCtrl() = default;
BOOL CSliderCtrl::Create(DWORD, const CRect&, CWnd*, UINT) { return FALSE; }
void CSliderCtrl::SetRange(int, int, BOOL) {}
void CSliderCtrl::GetRange(int& minPos, int& maxPos) const { minPos = maxPos = 0; }
int CSliderCtrl::GetPos() const { return 0; }
void CSliderCtrl::SetPos(int) {}
void CSliderCtrl::SetTicFreq(int) {}
int CSliderCtrl::GetTicFreq() const { return 0; }
QSlider* CSliderCtrl::Slider() const { return nullptr; }
