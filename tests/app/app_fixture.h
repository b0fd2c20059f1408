// Starts the whole application offscreen for one test and closes it afterwards.
#pragma once

#include "docview/TavikDoc.h"
#include "docview/TavikView.h"
#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "frames/TavikApp.h"
#include "framework/MessageQueue.h"
#include "resources/ids.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QSettings>
#include <QWidget>

#include <memory>
#include <vector>

// Owns the application object for one test. Settings are cleared in SetUp alone, so a test can
// call Stop and then Start to imitate a restart that still sees what the first run stored.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings("Tavik", "Morvalen").clear();
        Start();
    }
    void TearDown() override { Stop(); }

    void Start() {
        m_app = std::make_unique<CTavikApp>();
        ASSERT_TRUE(m_app->InitInstance());
        main()->Widget()->show();
        Pump();
    }
    // Closes the main window as the user would; the mapping is written on the way.
    void Stop() {
        if (!m_app) return;
        // A test may already have closed the main window, as the termination signal test does;
        // main() is then null and just the exit steps remain.
        if (main()) main()->SendMessage(WM_CLOSE);
        Pump();
        m_app->ExitInstance();
        m_app.reset();
    }
    void Pump() {
        // Handling an event can post a message or a deleteLater and the other way round, so
        // several rounds let such chains settle. Deferred deletions are sent explicitly because
        // processEvents does not deliver them outside a running event loop.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            MessageQueue::Instance().ProcessAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Null after Stop or once the main window is gone. The helpers below dereference it unchecked,
    // so call them while the window exists.
    CMainFrame* main() const {
        return m_app ? dynamic_cast<CMainFrame*>(m_app->m_pMainWnd) : nullptr;
    }
    CChildFrame* activeChild() const { return dynamic_cast<CChildFrame*>(main()->MDIGetActive()); }
    CTavikView* activeView() const { return dynamic_cast<CTavikView*>(main()->GetActiveView()); }
    std::vector<CTavikDoc*> documents() const {
        std::vector<CTavikDoc*> docs;
        for (CDocument* d : m_app->m_pDocTemplate->Documents())
            docs.push_back(static_cast<CTavikDoc*>(d));
        return docs;
    }
    void command(UINT id) {
        // A high word of 0 marks the command as coming from a menu.
        main()->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0));
        Pump();
    }

    std::unique_ptr<CTavikApp> m_app;
};
