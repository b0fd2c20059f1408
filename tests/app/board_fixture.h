// A board whose frame and views log what reaches them: the stop broadcast each view
// receives, the commands posted or sent to the frame window, and the updates each view
// gets, each with the word and focus square of that moment.
#pragma once

#include "app_fixture.h"

#include "framework/Accelerators.h"
#include "framework/DocTemplate.h"

#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

inline std::vector<std::string> g_boardLog;

inline std::string hexWord(Bitboard w) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(w));
    return buf;
}

class RecordingView : public CTavikView {
public:
    std::string Name() const {
        const auto& views = GetDocument()->Views();
        for (std::size_t i = 0; i < views.size(); ++i)
            if (views[i] == this) return "view" + std::to_string(i);
        return "view?";
    }
    std::string State() const {
        return "word=" + hexWord(GetDocument()->m_bitboard) +
               " focus=" + std::to_string(m_nFocusSquare);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && LOWORD(wParam) == ID_AUTO_STOP_VIEW)
            g_boardLog.push_back(Name() + " stop " + State());
        return CTavikView::WindowProc(message, wParam, lParam);
    }
    // The Cut accelerator asks Cut's state on the route first: this shows the word Cut finds.
    bool OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra) override {
        if (nID == ID_EDIT_CUT && nCode == CN_UPDATE_COMMAND_UI)
            g_boardLog.push_back(Name() + " cut " + State());
        return CTavikView::OnCmdMsg(nID, nCode, extra);
    }
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override {
        if (const auto* h = dynamic_cast<const UpdateHint*>(hintObject))
            g_boardLog.push_back(Name() + " update " + hexWord(h->m_changed));
        CTavikView::OnUpdate(sender, hint, hintObject);
    }
};

class RecordingFrame : public CChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && lParam == 0) {
            const auto* view = dynamic_cast<const RecordingView*>(GetActiveView());
            g_boardLog.push_back("frame " + std::to_string(LOWORD(wParam)) +
                                 (view ? " " + view->State() : ""));
        }
        return CChildFrame::WindowProc(message, wParam, lParam);
    }
};

class BoardTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        InstallKeyPath();
        m_template = new CMultiDocTemplate(IDR_BOARDTYPE, RuntimeClassOf<CTavikDoc>("CTavikDoc"),
                                           RuntimeClassOf<RecordingFrame>("RecordingFrame"),
                                           RuntimeClassOf<RecordingView>("RecordingView"));
        m_app->AddDocTemplate(m_template);
        m_doc = OpenBoard();
        Pump();
    }
    CTavikDoc* OpenBoard() { return static_cast<CTavikDoc*>(m_template->OpenDocumentFile("")); }
    RecordingView* view(std::size_t i = 0) const {
        return static_cast<RecordingView*>(m_doc->Views().at(i));
    }

    // Activates the main window and gives the view the keyboard focus, as a click would.
    void FocusView(CView* v) {
        QApplication::setActiveWindow(main()->Widget());
        v->Widget()->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), v->Widget());
    }
    // Presses and releases a key at the focus widget and lets what it posted run.
    std::vector<std::string> Press(Qt::Key key, const char* text, Qt::KeyboardModifiers mods = {}) {
        g_boardLog.clear();
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key,
                            QString::fromLatin1(text), mods);
        MessageQueue::Instance().ProcessAll();
        return g_boardLog;
    }
    QPoint CellCentre(CTavikView* v, int s) const {
        CRect r;
        v->GetSquareRect(s, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static QRegion CellRegion(CTavikView* v, std::initializer_list<int> squares) {
        QRegion region;
        for (int s : squares) {
            CRect r;
            v->GetSquareRect(s, &r);
            region += QRect(r.left, r.top, r.Width(), r.Height());
        }
        return region;
    }

    CMultiDocTemplate* m_template = nullptr;
    CTavikDoc* m_doc = nullptr;
};
