// The board window: the MDI child frame around one board view. It holds the window's data
// type, the second operand and the auto-operation state, which the view reads when it draws
// and computes, and the two bars with the operand box, the FEN box and the speed slider.
#pragma once

#include "engine/types.h"
#include "framework/ComboBox.h"
#include "framework/MDIChildWnd.h"
#include "framework/SliderCtrl.h"
#include "framework/ToolBar.h"
#include "resources/ids.h"

#include <string>

// The animation speed scale: a speed runs from 1 (fastest) to SpeedMax, the slider shows
// SpeedSliderSum - speed, so that right is faster, and a window starts at SpeedInitial.
inline constexpr int SpeedMin = 1;
inline constexpr int SpeedMax = 799;
inline constexpr int SpeedInitial = 399;
inline constexpr int SpeedSliderSum = SpeedMax + SpeedMin;
static_assert(SpeedSliderSum == 800);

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
    int m_nSpeed = SpeedInitial;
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

    // Auto operation: a binary code run at once (or after choosing an operand), a command
    // repeated on the timer, and the end of either.
    void RunBinaryCommand(UINT code);
    void StartAutoOperation(UINT command);
    // Ends the timer of this window (the view's ID_AUTO_STOP_VIEW handler).
    void StopAutoOperation();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    int OnCreate() override;
    void OnTimer(UINT id) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Returns the period between two runs of a repeated command at the current speed.
    UINT RepeatPeriod() const { return static_cast<UINT>(m_nSpeed * m_nSpeed / SpeedMax); }

protected:
    const MessageMap* GetMessageMap() const override;

private:
    template <DataType T>
    void OnType() {
        SetDataType(T);
    }
    template <DataType T>
    void OnUpdateType(CCmdUI* ui) {
        ui->SetCheck(m_dataType == T ? 1 : 0);
    }

    // FEN box (ChildFrame.cpp).
    void OnFenDropDown();
    void OnFenComboNotify(int code);

    // Operand box (OperandCombo.cpp).
    void OnOperandComboNotify(int code);
    void OnOperandSetFocus();
    void FilterTypedChar();
    void TakeOperand();
    void ReturnFocusToView();
    std::string OperandEditText() const;
    void SetOperandEditText(const std::string& text);
    bool OperandEditHasFocus() const;
    void OnOperandDropDown() { DropDownOperandList(); }
    void OnOperandChooseAssign() { ChooseOperandFor(ID_OP_ASSIGN); }
    void OnOperandClearList();
    void OnOperandReinitList();
    void OnUpdateOperandList(CCmdUI* ui);
    void OnOperandFix() { m_bFixOperand = !m_bFixOperand; }
    void OnUpdateOperandFix(CCmdUI* ui) { ui->SetCheck(m_bFixOperand ? 1 : 0); }

    // Binary commands and the timer (AutoOperation.cpp).
    void RunAtOnce(UINT code);
    template <UINT Code>
    void OnBinary() {
        RunBinaryCommand(Code);
    }
    void OnBinaryAssign();
    template <UINT Code>
    void OnUpdateBinary(CCmdUI* ui) {
        ui->SetCheck(m_nCommand == Code ? 1 : 0);
    }
    template <UINT Code>
    void OnUpdateDivision(CCmdUI* ui) {
        ui->SetCheck(m_nCommand == Code ? 1 : 0);
        ui->Enable(m_dataType == DT_FLOAT || m_dataType == DT_INT64 ? TRUE : FALSE);
    }
    template <UINT Command>
    void OnUpdateAnimated(CCmdUI* ui) {
        ui->SetCheck(m_nCommand == Command ? 1 : 0);
    }
    void OnAutoRepeat() { StartAutoOperation(m_nLastCommand); }
    void OnUpdateAutoStop(CCmdUI* ui) { ui->Enable(m_bAutoActive ? TRUE : FALSE); }
    void OnUpdateAutoRepeat(CCmdUI* ui) { ui->Enable(m_bAutoActive ? FALSE : TRUE); }
    void OnToolbarDropDown(NMHDR* notify, LRESULT* result);
};
