/*
 * Drives the complete application through its main window and checks what a user would notice:
 * titles, menus, check marks, window positions, repaints, stored settings and written files. Most
 * steps go through command(), which sends WM_COMMAND and then pumps the queues; where a test has
 * to see a pending repaint, it sends the message directly, because pumping could paint and empty
 * the region. Modal dialogs and popups block the command that opens them, so a zero timer set
 * beforehand inspects and closes them. Printing and file dialogs are steered by static variables
 * that outlive a single test. Restarts are played by Stop and Start on the same settings.
 */
#include "app_fixture.h"

#include "frames/AboutDlg.h"
#include "framework/Accelerators.h"
#include "framework/MDIChildWnd.h"
#include "framework/Menu.h"
#include "framework/Printing.h"
#include "framework/ToolBar.h"

#include <QDialog>

#include <QFile>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <csignal>

#include <sys/stat.h>

namespace {

std::vector<std::string> menuBarTexts(CMainFrame* frame) {
    std::vector<std::string> texts;
    for (QAction* a : frame->MainWindow()->menuBar()->actions())
        texts.push_back(a->text().toStdString());
    return texts;
}

std::string subWindowTitle(CMDIChildWnd* child) {
    return child->SubWindow()->windowTitle().toStdString();
}

TEST_F(AppTest, StartsWithOneEmptyBoardNamedWenk1AndTheDocumentMenu) {
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(documents()[0]->GetTitle(), "Wenk1");
    EXPECT_EQ(documents()[0]->m_bitboard, 0u);
    EXPECT_EQ(subWindowTitle(activeChild()), "Wenk1");
    EXPECT_EQ(main()->GetWindowText(), "Tavik - Wenk1");
    EXPECT_EQ(menuBarTexts(main()), (std::vector<std::string>{"&Bitboard", "&Edit", "O&perators",
                                                              "&Window", "&Mapping", "&Help"}));
    EXPECT_EQ(activeChild()->m_dataType, DT_INT64);
}

TEST_F(AppTest, NewDocumentsAndNewWindowsAreNamedInTurn) {
    command(ID_FILE_NEW);
    ASSERT_EQ(documents().size(), 2u);
    EXPECT_EQ(documents()[1]->GetTitle(), "Wenk2");
    EXPECT_EQ(subWindowTitle(activeChild()), "Wenk2");
    // Sent without Pump so that the new view has not painted yet and its invalid region can still
    // be inspected below.
    main()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WINDOW_NEW, 0));
    // The new window shows the whole board at its first paint: every cell and text area.
    CTavikView* fresh = activeView();
    std::vector<CRect> parts(3);
    fresh->GetTopLineRect(&parts[0]);
    fresh->GetLanePanelRect(&parts[1]);
    fresh->GetFenLineRect(&parts[2]);
    // emplace_back returns a reference to the new element, which is filled before the next growth
    // of the vector can move it. The result is 3 text areas plus 64 squares, 67 rectangles.
    for (int s = 0; s < 64; ++s)
        fresh->GetSquareRect(s, &parts.emplace_back());
    // Subtracting the pending region from a rectangle leaves nothing exactly when the whole
    // rectangle is due for painting.
    for (const CRect& r : parts)
        EXPECT_TRUE((QRegion(r.left, r.top, r.Width(), r.Height()) - fresh->PendingInvalidRegion())
                        .isEmpty());
    Pump();
    EXPECT_EQ(documents().size(), 2u);
    ASSERT_EQ(documents()[1]->Views().size(), 2u);
    std::vector<std::string> titles;
    for (CMDIChildWnd* child : main()->Children())
        titles.push_back(subWindowTitle(child));
    // The suffix appears once a document has two windows: Wenk2 is split into :1 and :2, while
    // Wenk1 with its one window keeps the plain name.
    EXPECT_EQ(titles, (std::vector<std::string>{"Wenk1", "Wenk2:1", "Wenk2:2"}));
}

TEST_F(AppTest, CloseAllClosesEveryBoardAndShowsTheFrameMenu) {
    command(ID_FILE_NEW);
    command(ID_WINDOW_NEW);
    ASSERT_EQ(main()->Children().size(), 3u);
    command(ID_WINDOW_CLOSE_ALL);
    EXPECT_TRUE(main()->Children().empty());
    EXPECT_TRUE(documents().empty());
    EXPECT_EQ(menuBarTexts(main()), (std::vector<std::string>{"&Bitboard", "&Help"}));
    EXPECT_EQ(main()->GetWindowText(), "Tavik");
    command(ID_WINDOW_CLOSE_ALL); // nothing open: nothing happens
    command(ID_FILE_NEW);
    // Numbers of closed boards are not used again: Wenk1 and Wenk2 are gone, yet the next board is
    // Wenk3.
    EXPECT_EQ(documents().at(0)->GetTitle(), "Wenk3");
}

TEST_F(AppTest, ClosingTheLastWindowOfADocumentDeletesItWithoutAQuestion) {
    command(ID_WINDOW_NEW);
    ASSERT_EQ(documents()[0]->Views().size(), 2u);
    // The first close takes away one of two views, so the document stays and its title loses the
    // suffix. The second close removes the last view and the document with it.
    activeChild()->SendMessage(WM_CLOSE);
    Pump();
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(subWindowTitle(activeChild()), "Wenk1");
    activeChild()->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_TRUE(documents().empty());
}

// Runs the update handlers of the Mapping menu and returns which items are checked.
std::vector<bool> mappingChecks(CMainFrame* frame) {
    // The popup is found by its name without the ampersand of "&Mapping". Its check marks are
    // current only after the update handlers have run, so these come before the reading.
    QMenu* mapping = frame->ShownMenu()->FindPopup("Mapping");
    CMenu::UpdateMenuItems(mapping, frame);
    std::vector<bool> checks;
    for (QAction* a : mapping->actions())
        checks.push_back(a->isChecked());
    return checks;
}

TEST_F(AppTest, MappingMovesTheSquaresOfEveryBoardAndSurvivesARestart) {
    command(ID_FILE_NEW);
    EXPECT_EQ(mappingChecks(main()),
              (std::vector<bool>{true, false, false, false, false, false, false, false}));
    for (CTavikDoc* doc : documents())
        for (CView* v : doc->Views()) {
            // A fixed size makes the expected region and square position below plain numbers.
            // Validating afterwards discards the repaint caused by the resize, so whatever is
            // pending later stems from the mapping command.
            v->Widget()->resize(500, 420);
            v->ValidateAll();
        }
    // No Pump here, since a paint would empty the regions checked below.
    main()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MAPPING_BERF, 0));
    EXPECT_EQ(main()->m_mappingMode, MAP_BERF);
    // Menu order LERF LERBEF BERF BERLEF LEFR LEFBER BEFR BEFLER: BERF is the third item.
    EXPECT_EQ(mappingChecks(main()),
              (std::vector<bool>{false, false, true, false, false, false, false, false}));
    for (CTavikDoc* doc : documents())
        for (CView* v : doc->Views()) {
            EXPECT_EQ(v->PendingInvalidRegion(), QRegion(0, 0, 500, 420)) << "every board repaints";
            CRect r;
            static_cast<CTavikView*>(v)->GetSquareRect(0, &r);
            // The square spans 358 to 408 across and 18 to 66 down, so it is 50 wide and 48 high.
            EXPECT_EQ(r, CRect(358, 18, 408, 66)) << "square 0 is drawn top-right";
        }
    Stop();
    // The stored number is the mode and not the menu position: BERF is the third item but is
    // stored as 1.
    EXPECT_EQ(QSettings("Tavik", "Morvalen").value("Mapping/mode").toInt(), 1);
    Start();
    EXPECT_EQ(main()->m_mappingMode, MAP_BERF);
}

// An end that never destroys the main window (a lost display) must still find the choice.
TEST_F(AppTest, ChoosingAMappingStoresItBeforeTheWindowCloses) {
    // LERBEF comes twice to show that choosing the current mapping again keeps the stored value
    // right. LERF comes last for the text check after the loop.
    for (const UINT id : {ID_MAPPING_BEFR, ID_MAPPING_LERBEF, ID_MAPPING_LERBEF, ID_MAPPING_LERF}) {
        SCOPED_TRACE(id);
        command(id);
        ASSERT_NE(main(), nullptr);
        EXPECT_EQ(QSettings("Tavik", "Morvalen").value("Mapping/mode").toInt(),
                  main()->m_mappingMode);
    }
    // Read as text because toInt would also give 0 for an absent key; "0" proves that the value
    // was really written.
    EXPECT_EQ(QSettings("Tavik", "Morvalen").value("Mapping/mode").toString(), "0");
}

TEST_F(AppTest, ATerminationSignalClosesTheMainWindowAndKeepsTheMapping) {
    // Must come before the raise: the default action of SIGTERM would end the whole test process.
    CloseMainWindowOnTerminationSignals();
    command(ID_MAPPING_LEFBER);
    std::raise(SIGTERM);
    // The close may take several rounds of events to arrive. The limit of 20 turns a window that
    // stays open into a failed check instead of an endless loop.
    for (int i = 0; i < 20 && main(); ++i)
        Pump();
    EXPECT_EQ(main(), nullptr);
    EXPECT_EQ(QSettings("Tavik", "Morvalen").value("Mapping/mode").toInt(), MAP_LEFBER);
}

TEST_F(AppTest, StoredMappingIsMaskedAndANonNumberReadsAsZero) {
    const struct {
        QVariant stored;
        // The low three bits count: 12 is 1100 in binary and gives 4, 7 stays 7, and -1 has all
        // bits set and gives 7. Text that is no number reads as 0.
        int mode;
    } cases[] = {{12, MAP_LERBEF}, {7, MAP_BEFLER}, {QString("abc"), MAP_LERF}, {-1, MAP_BEFLER}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Stop comes before the new value is stored, because closing writes the current mapping
        // and would overwrite it.
        Stop();
        QSettings("Tavik", "Morvalen").setValue("Mapping/mode", c.stored);
        Start();
        EXPECT_EQ(main()->m_mappingMode, c.mode);
    }
}

// Returns the inode and the modification time of the settings file: an atomic save makes
// a new inode, so an unchanged pair means that nothing wrote the file.
std::pair<ino_t, std::int64_t> settingsFileStamp() {
    struct stat st {};
    // A file that cannot be examined counts as 0, 0, so creating it later shows up as a change.
    if (::stat(QSettings("Tavik", "Morvalen").fileName().toLocal8Bit().constData(), &st) != 0)
        return {0, 0};
    // Seconds are scaled to nanoseconds and added to the fraction, so two saves within one second
    // can still be told apart.
    return {st.st_ino, std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec};
}

TEST_F(AppTest, ClosingRewritesTheSettingsOnlyWhenTheStoredMappingDiffers) {
    // What counts is the stored text, not just the number it gives. "03" reads as mode 3 but
    // differs from "3" and is rewritten; "11" is masked to 3 and "abc" reads as 0, so both are
    // replaced. An invalid QVariant stands for no stored value, which ends as "0".
    const struct {
        QVariant stored;
        UINT command; // 0: the mapping stays as read
        bool rewritten;
        QString after;
    } cases[] = {
        {QString("3"), 0, false, "3"},  {QString("3"), ID_MAPPING_BERF, true, "1"},
        {QString("03"), 0, true, "3"},  {QString("11"), 0, true, "3"},
        {QString("abc"), 0, true, "0"}, {QVariant(), 0, true, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString() + " " + std::to_string(c.command));
        Stop();
        QSettings("Tavik", "Morvalen").clear();
        // The temporary QSettings writes its change out when it is destroyed at the end of the
        // statement, so the stamp taken next already includes this preparation.
        if (c.stored.isValid()) QSettings("Tavik", "Morvalen").setValue("Mapping/mode", c.stored);
        const auto before = settingsFileStamp();
        // The stamps enclose the complete run, from reading the value at the start to closing, so
        // a write at either end would be noticed.
        Start();
        if (c.command) command(c.command);
        Stop();
        EXPECT_EQ(settingsFileStamp() != before, c.rewritten);
        EXPECT_EQ(QSettings("Tavik", "Morvalen").value("Mapping/mode"), QVariant(c.after));
    }
}

TEST_F(AppTest, ExitRewritesTheRecentFileListOnlyWhenItDiffers) {
    m_app->AddToRecentFileList("/tmp/a.bb");
    m_app->AddToRecentFileList("/tmp/b.bb");
    Stop();
    // A new QSettings object is opened for each call, so the lambda reports the state at that
    // moment. It joins key and value, which lets one comparison check the numbering, the order and
    // the absence of extra entries.
    const auto listed = [] {
        QSettings s("Tavik", "Morvalen");
        s.beginGroup("Recent File List");
        QStringList entries;
        for (const QString& k : s.allKeys())
            entries << k + "=" + s.value(k).toString();
        return entries;
    };
    // The latest addition comes first: a was added before b, so b is File1.
    EXPECT_EQ(listed(), (QStringList{"File1=/tmp/b.bb", "File2=/tmp/a.bb"}));
    const auto written = settingsFileStamp();
    Start();
    Stop();
    // The stamp covers the whole settings file, so this also requires that the unchanged mapping
    // is not written again.
    EXPECT_EQ(settingsFileStamp(), written);
    // An extra entry is not part of the list: the exit writes the list anew without it.
    QSettings("Tavik", "Morvalen").setValue("Recent File List/File9", "/tmp/c.bb");
    Start();
    Stop();
    EXPECT_EQ(listed(), (QStringList{"File1=/tmp/b.bb", "File2=/tmp/a.bb"}));
    Start();
    // Adding a path that is already listed moves it to the front instead of listing it twice: b, a
    // becomes a, b.
    m_app->AddToRecentFileList("/tmp/a.bb");
    Stop();
    EXPECT_EQ(listed(), (QStringList{"File1=/tmp/a.bb", "File2=/tmp/b.bb"}));
}

TEST_F(AppTest, DataTypeCommandsCheckTheirItemAndRepaintTheBoard) {
    activeView()->Widget()->resize(300, 300);
    // Clears the repaint left by the resize, so a pending region after the command can be put down
    // to the change of type.
    activeView()->ValidateAll();
    main()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TYPE_SIMD8, 0));
    EXPECT_EQ(activeChild()->m_dataType, DT_SIMD8);
    EXPECT_FALSE(activeView()->PendingInvalidRegion().isEmpty());
    for (const auto& [id, checked] : std::vector<std::pair<UINT, int>>{
             {ID_TYPE_SIMD8, 1}, {ID_TYPE_INT64, 0}, {ID_TYPE_FLOAT, 0}}) {
        // The update is asked of the main frame although the type belongs to the child window, so
        // this also checks that the request is routed on to the active child.
        CCmdUI ui(id);
        ui.DoUpdate(main());
        EXPECT_TRUE(ui.Enabled());
        EXPECT_EQ(ui.Checked(), checked) << id;
    }
}

TEST_F(AppTest, CommandsWithoutAHandlerAreDisabledAndTheOthersFollowTheRoute) {
    const struct {
        UINT id;
        bool enabled;
    } cases[] = {
        {ID_EDIT_UNDO, false}, {ID_FILE_NEW, true},       {ID_APP_ABOUT, true},
        {ID_WINDOW_NEW, true}, {ID_MAPPING_LEFBER, true}, {ID_TYPE_FLOAT, true},
        {ID_FILE_PRINT, true}, {ID_NEXT_PANE, false},
    };
    for (const auto& c : cases) {
        CCmdUI ui(c.id);
        ui.DoUpdate(main());
        EXPECT_EQ(ui.Enabled(), c.enabled) << c.id;
    }
    // With the boards gone, the route from the main frame ends before it reaches a handler for
    // these three commands, so items that were enabled above are now disabled.
    command(ID_WINDOW_CLOSE_ALL);
    for (const UINT id : {ID_TYPE_FLOAT, ID_FILE_PRINT, ID_WINDOW_NEW}) {
        CCmdUI ui(id);
        ui.DoUpdate(main());
        EXPECT_FALSE(ui.Enabled()) << "no board window: " << id;
    }
}

TEST_F(AppTest, AboutBoxShowsItsTextReadOnly) {
    std::string shown;
    bool readOnly = false;
    // Set before the command because the modal dialog holds command() until it is closed; the
    // timer fires inside the dialog's own event loop. The results are copied out, as the dialog is
    // gone when the checks run.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) {
                if (auto* edit = dialog->findChild<QPlainTextEdit*>()) {
                    shown = edit->toPlainText().toStdString();
                    readOnly = edit->isReadOnly();
                }
                // Outside the inner condition, so that a dialog without a text field is closed too
                // and the test cannot hang.
                dialog->reject();
            }
    });
    command(ID_APP_ABOUT);
    std::string expected;
    // The last line gets a line break as well, so the shown text has to end with one.
    for (const char* line : CAboutDlg::AboutLines)
        expected += std::string(line) + "\n";
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(readOnly);
    CAboutDlg dlg;
    EXPECT_EQ(std::size(CAboutDlg::AboutLines), 23u);
    EXPECT_STREQ(CAboutDlg::AboutLines[20], "Double click on a square toggles its state.");
}

TEST_F(AppTest, PrintPreviewAndPrintingToAFileGiveOnePage) {
    QTemporaryDir dir;
    PrintTestHooks::enabled = true;
    PrintTestHooks::previewPagesRendered = 0;
    PrintTestHooks::pdfPath = (dir.path() + "/board.pdf").toStdString();
    activeView()->GetDocument()->m_bitboard = 0xFF00FF;
    command(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(PrintTestHooks::previewPagesRendered, 1);
    command(ID_FILE_PRINT_DIRECT); // no dialog at all
    command(ID_FILE_PRINT);
    // The hooks are static and would otherwise stay switched on for the tests that follow in the
    // same process.
    PrintTestHooks::enabled = false;
    QFile pdf(QString::fromStdString(PrintTestHooks::pdfPath));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after "/Page" is part of the search, so the "/Type /Pages" node of the page
    // tree is not counted as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1) << "one page";
}

TEST_F(AppTest, SaveNeverDestroysAnExistingFile) {
    QTemporaryDir dir;
    const QString existing = dir.path() + "/position.txt";
    {
        // The block closes the file, which flushes "keep me" to disk before the application opens
        // it.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // Takes the place of the user's choice in the file dialog, so the open command gets this path
    // without showing anything.
    CWinApp::s_fileDialogAnswers = {existing.toStdString()};
    command(ID_FILE_OPEN);
    ASSERT_EQ(documents().size(), 2u);
    EXPECT_EQ(documents()[1]->GetTitle(), "position.txt");
    // The content "keep me" does not reach the board: the document takes the file's name but its
    // bitboard stays 0.
    EXPECT_EQ(documents()[1]->m_bitboard, 0u);
    command(ID_FILE_SAVE);
    // Save As onto the same existing file, and onto a new name.
    const QString fresh = dir.path() + "/new.wenk";
    // One answer for each of the two Save As commands, used in order: the existing file first,
    // then the new name.
    CWinApp::s_fileDialogAnswers = {existing.toStdString(), fresh.toStdString()};
    command(ID_FILE_SAVE_AS);
    command(ID_FILE_SAVE_AS);
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
    EXPECT_TRUE(QFile::exists(fresh));
    // Saving under a new name creates the file but puts nothing into it, hence the size 0.
    EXPECT_EQ(QFile(fresh).size(), 0);
}

TEST_F(AppTest, TheWindowMenuListsTheBoardsAndActivatesTheChosenOne) {
    command(ID_FILE_NEW);
    QMenu* window = main()->ShownMenu()->FindPopup("Window");
    ASSERT_NE(window, nullptr);
    // Imitates the opening of the menu, since the board entries and the check mark are examined as
    // they stand after this signal.
    emit window->aboutToShow();
    QStringList listed;
    QAction* first = nullptr;
    for (QAction* a : window->actions())
        if (a->text().startsWith('&') && a->text().at(1).isDigit()) {
            listed << a->text() + (a->isChecked() ? " *" : "");
            if (!first) first = a;
        }
    EXPECT_EQ(listed, (QStringList{"&1 Wenk1", "&2 Wenk2 *"}));
    ASSERT_NE(first, nullptr);
    // Triggering the action has the same effect as clicking it, and the pump lets the activation
    // reach the view and the main window title.
    first->trigger();
    Pump();
    EXPECT_EQ(activeView()->GetDocument()->GetTitle(), "Wenk1");
    EXPECT_EQ(main()->GetWindowText(), "Tavik - Wenk1");
}

TEST_F(AppTest, TileAndCascadeArrangeTheBoardWindows) {
    command(ID_FILE_NEW);
    // The viewport is the space inside the MDI area that the tiles have to fill exactly.
    const QRect area = main()->MdiArea()->viewport()->rect();
    auto geometries = [&] {
        std::vector<QRect> g;
        for (CMDIChildWnd* child : main()->Children())
            g.push_back(child->SubWindow()->geometry());
        return g;
    };
    command(ID_WINDOW_TILE_VERT);
    // The second window takes the remainder instead of another half, so no column is lost at an
    // odd width: 801 gives 400 and 401. The rows below follow the same rule for the height.
    EXPECT_EQ(geometries(),
              (std::vector<QRect>{
                  QRect(0, 0, area.width() / 2, area.height()),
                  QRect(area.width() / 2, 0, area.width() - area.width() / 2, area.height())}));
    command(ID_WINDOW_TILE_HORZ);
    EXPECT_EQ(geometries(), (std::vector<QRect>{QRect(0, 0, area.width(), area.height() / 2),
                                                QRect(0, area.height() / 2, area.width(),
                                                      area.height() - area.height() / 2)}));
    command(ID_WINDOW_CASCADE);
    const auto cascaded = geometries();
    // Just the direction of the cascade is checked, each window being further right and lower than
    // the one before; the size of the step is left open.
    EXPECT_LT(cascaded[0].topLeft().x(), cascaded[1].topLeft().x());
    EXPECT_LT(cascaded[0].topLeft().y(), cascaded[1].topLeft().y());
}

TEST_F(AppTest, ConstantsPopupOpensUnderTheSetAllButton) {
    QPoint shownAt;
    QStringList items;
    // The popup blocks the command while it is open, so the position and the items are collected
    // from inside its event loop. Closing it there lets the command return.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shownAt = menu->pos();
            for (QAction* a : menu->actions())
                items << a->text();
            menu->close();
        }
    });
    command(ID_SHOW_CONSTANTS_MENU);
    EXPECT_EQ(items, (QStringList{"Pi", "e"}));
    CRect rect;
    // TB_GETRECT takes the command id and fills the rectangle in toolbar coordinates. It has to be
    // converted to the screen, because the position of a popup menu is global.
    main()->m_wndUnaryBar.SendMessage(TB_GETRECT, ID_BOARD_SET_ALL,
                                      reinterpret_cast<LPARAM>(&rect));
    main()->m_wndUnaryBar.ClientToScreen(&rect);
    // The top left corner of the popup meets the bottom left corner of the button.
    EXPECT_EQ(shownAt, QPoint(rect.left, rect.bottom));
}

TEST_F(AppTest, ToolbarsDockInTheirOwnRowsWithTheirDropDownArrows) {
    // Tops that grow strictly from bar to bar prove separate rows: two bars sharing a row would
    // have equal tops.
    const int main_ = main()->m_wndToolBar.Widget()->geometry().top();
    const int unary = main()->m_wndUnaryBar.Widget()->geometry().top();
    const int binary = main()->m_wndBinaryBar.Widget()->geometry().top();
    EXPECT_LT(main_, unary);
    EXPECT_LT(unary, binary);
    // GetButtonStyle expects a position in the bar, so the command id is translated first.
    auto styleOf = [](CToolBar& bar, UINT id) {
        return bar.GetButtonStyle(bar.CommandToIndex(id));
    };
    EXPECT_TRUE(styleOf(main()->m_wndBinaryBar, ID_BINARY_ASSIGN) & TBSTYLE_DROPDOWN);
    EXPECT_FALSE(styleOf(main()->m_wndUnaryBar, ID_UNARY_INVERT) & TBSTYLE_DROPDOWN);
    int dropDowns = 0;
    for (CToolBar* bar : {&main()->m_wndToolBar, &main()->m_wndBinaryBar, &main()->m_wndUnaryBar})
        for (int i = 0; i < bar->GetCount(); ++i)
            dropDowns += (bar->GetButtonStyle(i) & TBSTYLE_DROPDOWN) ? 1 : 0;
    // A total of 19 over the three bars; an arrow lost on one bar and gained on another would not
    // show in this sum, which is why two single buttons are checked above.
    EXPECT_EQ(dropDowns, 11 + 8);
    EXPECT_EQ(main()->m_wndBinaryBar.GetWindowText(), "Binary Operands");
    for (CToolBar* bar : {&main()->m_wndToolBar, &main()->m_wndBinaryBar, &main()->m_wndUnaryBar}) {
        EXPECT_TRUE(bar->Bar()->isMovable());
        EXPECT_TRUE(bar->Bar()->isFloatable());
        EXPECT_EQ(bar->Bar()->allowedAreas(), Qt::AllToolBarAreas);
    }
    ASSERT_EQ(main()->m_wndStatusBar.GetCount(), 4);
    // Pane 0 carries ID_SEPARATOR because it is the message area and not a key indicator; its text
    // is checked last.
    EXPECT_EQ(main()->m_wndStatusBar.GetItemID(0), ID_SEPARATOR);
    EXPECT_EQ(main()->m_wndStatusBar.GetItemID(1), ID_INDICATOR_CAPS);
    EXPECT_EQ(main()->m_wndStatusBar.GetItemID(3), ID_INDICATOR_SCRL);
    EXPECT_EQ(main()->m_wndStatusBar.GetPaneText(0), "ready");
}

} // namespace

namespace {

TEST_F(AppTest, CtrlNFromTheKeyboardOpensWenk2) {
    // Comes before the key press, as this test has to open the board from the keyboard alone,
    // without sending a command.
    InstallKeyPath();
    activeView()->Widget()->setFocus();
    // Without an active window focusWidget() may be null even after setFocus; the key then goes to
    // the main window instead.
    QApplication::setActiveWindow(main()->Widget());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main()->Widget(),
                    Qt::Key_N, Qt::ControlModifier);
    Pump();
    ASSERT_EQ(documents().size(), 2u);
    EXPECT_EQ(documents()[1]->GetTitle(), "Wenk2");
}

} // namespace
