// The board window: the MDI child frame around one board view. It holds the window's data
// type, which the view reads when it draws and computes.
#pragma once

#include "engine/types.h"
#include "framework/FrameWnd.h"

class CChildFrame : public CMDIChildWnd {
public:
    DataType m_dataType = DT_INT64;

    // Sets the data type and repaints the frame with its view.
    void SetDataType(DataType type);

protected:
    const MessageMap* GetMessageMap() const override;

private:
    template <DataType T>
    void OnType() { SetDataType(T); }
    template <DataType T>
    void OnUpdateType(CCmdUI* ui) { ui->SetCheck(m_dataType == T ? 1 : 0); }
};
