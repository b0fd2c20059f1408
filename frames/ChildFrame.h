// The board window: the MDI child frame around one board view. It holds the window's data
// type, the second operand and the auto-operation state, which the view reads when it draws
// and computes, and the two bars with the operand box, the FEN box and the speed slider.
#pragma once

#include "engine/types.h"
#include "framework/ComboBox.h"
#include "framework/ControlBar.h"
#include "framework/FrameWnd.h"
#include "framework/SliderCtrl.h"
#include "resources/ids.h"

#include <string>

class CChildFrame : public CMDIChildWnd {
public:
    CToolBar m_wndOperandBar;
    CToolBar m_wndFenBar;
    CComboBox m_wndOperandCombo;
    CComboBox m_wndFenCombo;
    CSliderCtrl m_wndSpeedSlider;

    std::string m_strOperand;
    std::string m_strFen;
    UINT m_nTimerId = 0;
    DataType m_dataType = DT_INT64;
    int m_nSpeed = 399;
    Bitboard m_operand = 0;
    UINT m_nCommand = ID_OPERAND_PLACEHOLDER;
    UINT m_nLastCommand = ID_OPERAND_PLACEHOLDER;
    bool m_bOperandValid = false;
    bool m_bCommandPending = false;
    bool m_bAutoActive = false;
    bool m_bFixOperand = true;
    bool m_bReinitList = true;
    bool m_bTyping = false;
    bool m_bFenCombo = false;

    // Sets the data type and repaints the frame with its view.
    void SetDataType(DataType type);

    // Operand box operations.
    void SetOperandFromText(const std::string& text);
    void ForwardCharToOperandCombo(UINT ch);
    void DropDownOperandList();
    void ChooseOperandFor(UINT command);
    void FillOperandList();
    void AddDocumentHistory();
    // Lists a pasted FEN placement at the top of the FEN box unless it is there already.
    void AddFenEntry(const std::string& text);

    // Ends the timer of this window (the view's ID_AUTO_STOP_VIEW handler).
    void StopAutoOperation();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    const MessageMap* GetMessageMap() const override;

private:
    template <DataType T>
    void OnType() { SetDataType(T); }
    template <DataType T>
    void OnUpdateType(CCmdUI* ui) { ui->SetCheck(m_dataType == T ? 1 : 0); }
};
