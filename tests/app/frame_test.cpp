// The main window: geometry and caption, the menu, the accelerators, the
// status panes and the about box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "app/about_dialog.h"
#include "app/larkstonefold_view.h"
#include "app/main_frame.h"
#include "app_test_support.h"
#include "flow/shared_state.h"
#include "record/document.h"
#include "ui/command_ids.h"

namespace {

class FrameTest : public testing::Test {
  protected:
    void SetUp() override {
        m_app = StartApplication();
        ASSERT_NE(m_app, nullptr);
        m_frame = m_app->MainFrame();
    }

    // Sends keys to the window the way the player types them.
    void Type(QKeyCombination keys) {
        QApplication::setActiveWindow(m_frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
        QTest::keyClick(m_frame, keys.key(), keys.keyboardModifiers());
        ProcessEvents();
    }

    PrivateSettings m_settings;
    MessageRecorder m_messages;
    DialogRecorder m_dialogs;
    std::unique_ptr<CLarkstonefoldApp> m_app;
    CMainFrame* m_frame = nullptr;
};

struct MenuEntry {
    const char* text;  // nullptr for a separator
    int id;
};

void ExpectMenu(QAction* popup, const char* title, const std::vector<MenuEntry>& entries) {
    ASSERT_NE(popup->menu(), nullptr);
    EXPECT_EQ(popup->text(), QString::fromUtf8(title));
    const QList<QAction*> actions = popup->menu()->actions();
    std::vector<QAction*> shown;
    for (QAction* action : actions) {
        if (action->isVisible()) {
            shown.push_back(action);
        }
    }
    ASSERT_EQ(shown.size(), entries.size()) << title;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].text == nullptr) {
            EXPECT_TRUE(shown[i]->isSeparator()) << title << " item " << i;
            continue;
        }
        EXPECT_EQ(shown[i]->text(), QString::fromUtf8(entries[i].text)) << title << " item " << i;
        EXPECT_EQ(shown[i]->property("commandId").toInt(), entries[i].id);
        // The labels after the tab are labels: no item has a key of its own.
        EXPECT_TRUE(shown[i]->shortcut().isEmpty()) << entries[i].text;
    }
}

}  // namespace

TEST_F(FrameTest, WindowIsPlacedSizedAndCaptionedOnceAndForAll) {
    EXPECT_EQ(m_frame->pos(), QPoint(100, 100));
    const int barHeight = m_frame->menuBar()->sizeHint().height();
    EXPECT_EQ(m_frame->size(), QSize(604, barHeight + 432 + barHeight));
    EXPECT_EQ(m_frame->minimumSize(), m_frame->maximumSize());
    EXPECT_EQ(m_frame->View()->geometry().topLeft(), QPoint(0, barHeight));
    EXPECT_GE(m_frame->View()->width(), 604);
    EXPECT_GE(m_frame->View()->height(), 432);

    const Qt::WindowFlags flags = m_frame->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Larkstonefold"));

    // Neither a saved nor an opened record's name joins the caption.
    QTemporaryDir folder;
    m_dialogs.m_saveAnswer = folder.filePath(QStringLiteral("named"));
    m_frame->OnCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Larkstonefold"));
    m_dialogs.m_openAnswer = folder.filePath(QStringLiteral("named.dat"));
    m_frame->OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(m_app->Document()->GetTitle(), "named.dat");
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Larkstonefold"));
    EXPECT_TRUE(m_messages.m_texts.empty());
}

TEST_F(FrameTest, MenuHasEveryTextInItsPlace) {
    const QList<QAction*> popups = m_frame->menuBar()->actions();
    ASSERT_EQ(popups.size(), 4);
    ExpectMenu(popups[0], "ファイル(&F)",
               {{"開く(&O)...\tCtrl+O", ID_FILE_OPEN},
                {"上書き保存(&S)\tCtrl+S", ID_FILE_SAVE},
                {"名前を付けて保存(&A)...", ID_FILE_SAVE_AS},
                {nullptr, 0},
                {"最近使ったファイル", ID_FILE_MRU_FILE1},
                {nullptr, 0},
                {"アプリケーションの終了(&X)", ID_APP_EXIT}});
    ExpectMenu(popups[1], "ゲーム(&G)",
               {{"新規ゲームの開始(&S)\tCtrl+S", ID_GAME_NEW},
                {nullptr, 0},
                {"ゲームの中止(&P)\tCtrl+P", ID_GAME_STOP},
                {nullptr, 0},
                {"棋譜（ゲーム開始前の状態に設定）(&K)\tCtrl+K", ID_GAME_RECORD}});
    ExpectMenu(popups[2], "表示(&V)", {{"ステータス バー(&S)", ID_VIEW_STATUS_BAR}});
    ExpectMenu(popups[3], "ヘルプ(&H)", {{"バージョン情報 Larkstonefold(&A)...", ID_APP_ABOUT}});

    // After the idle pass: the empty recent-file list greyed, the bar
    // checked, a new game available and stopping not.
    m_frame->RunIdlePass();
    EXPECT_FALSE(m_frame->CommandAction(ID_FILE_MRU_FILE1)->isEnabled());
    EXPECT_TRUE(m_frame->CommandAction(ID_VIEW_STATUS_BAR)->isChecked());
    EXPECT_TRUE(m_frame->CommandAction(ID_GAME_NEW)->isEnabled());
    EXPECT_FALSE(m_frame->CommandAction(ID_GAME_STOP)->isEnabled());
    EXPECT_TRUE(m_frame->CommandAction(ID_FILE_OPEN)->isEnabled());
}

TEST_F(FrameTest, ExactlyTheThirteenAcceleratorsAndNoOthers) {
    std::vector<std::pair<QKeySequence, int>> table;
    for (QShortcut* shortcut : m_frame->findChildren<QShortcut*>()) {
        table.emplace_back(shortcut->key(), shortcut->property("commandId").toInt());
    }
    const std::vector<std::pair<QKeySequence, int>> expected = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
    };
    EXPECT_EQ(table, expected);
    for (QAction* action : m_frame->findChildren<QAction*>()) {
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    }
}

TEST_F(FrameTest, CtrlSSavesAndNeverStartsAGame) {
    Type(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(m_dialogs.m_saveCalls, 1);
    EXPECT_EQ(m_dialogs.m_proposedName, QStringLiteral("棋譜.dat"));
    EXPECT_FALSE(m_frame->Controller().Game().m_gameRunning);

    // The game menu's labels are no keys; the edit and pane keys reach
    // nothing.
    for (QKeyCombination keys : {Qt::CTRL | Qt::Key_P, Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_C,
                                 Qt::SHIFT | Qt::Key_Insert, QKeyCombination(Qt::Key_F6)}) {
        Type(keys);
    }
    EXPECT_EQ(m_dialogs.m_saveCalls, 1);
    EXPECT_EQ(m_dialogs.m_openCalls, 0);
    EXPECT_TRUE(m_messages.m_texts.empty());
    EXPECT_FALSE(m_frame->Controller().Game().m_gameRunning);

    Type(Qt::CTRL | Qt::Key_O);
    EXPECT_EQ(m_dialogs.m_openCalls, 1);
}

TEST_F(FrameTest, CtrlNRenewsTheRecordAlthoughNoItemSaysSo) {
    QTemporaryDir folder;
    m_dialogs.m_saveAnswer = folder.filePath(QStringLiteral("kept.dat"));
    m_frame->OnCommand(ID_FILE_SAVE_AS);
    ASSERT_FALSE(m_app->Document()->GetPathName().empty());

    Type(Qt::CTRL | Qt::Key_N);
    EXPECT_TRUE(m_app->Document()->GetPathName().empty());
    EXPECT_EQ(m_app->Document()->GetTitle(), "棋譜");
}

// While a game greys the File popup, New, Open and the recent files are out
// of reach by their keys too; Ctrl+S still saves.
TEST_F(FrameTest, OnlySavingIsReachableWhileTheFileMenuIsGreyed) {
    CLarkstonefoldView* view = m_frame->View();
    view->EnableGameSetUp(false);
    Type(Qt::CTRL | Qt::Key_O);
    Type(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(m_dialogs.m_openCalls, 0);
    Type(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(m_dialogs.m_saveCalls, 1);

    view->EnableGameSetUp(true);
    Type(Qt::CTRL | Qt::Key_O);
    EXPECT_EQ(m_dialogs.m_openCalls, 1);
}

TEST_F(FrameTest, StatusBarHasTwoBorderlessPanesShowingTheTexts) {
    QStatusBar* bar = m_frame->statusBar();
    EXPECT_FALSE(bar->isSizeGripEnabled());
    EXPECT_TRUE(bar->findChildren<QSizeGrip*>().isEmpty());
    const QList<QLabel*> panes = bar->findChildren<QLabel*>();
    ASSERT_EQ(panes.size(), 2);
    EXPECT_EQ(panes[0], m_frame->StatusPane());
    EXPECT_EQ(panes[1], m_frame->ModePane());

    g_statusText.Set("あなたの手番...");
    g_modeText.Set("プレイモード");
    // A worker's wake-up brings about an idle pass.
    WakeUserInterface();
    ProcessEvents();
    EXPECT_EQ(m_frame->StatusPane()->text(), QStringLiteral("あなたの手番..."));
    EXPECT_EQ(m_frame->ModePane()->text(), QStringLiteral("プレイモード"));
    EXPECT_EQ(m_frame->StatusPane()->width(), 450);
    EXPECT_EQ(m_frame->ModePane()->width(), 100);
    EXPECT_LT(m_frame->StatusPane()->x(), m_frame->ModePane()->x());
    for (QLabel* pane : panes) {
        EXPECT_EQ(pane->frameShape(), QFrame::NoFrame);
    }
    EXPECT_TRUE(bar->currentMessage().isEmpty());

    // A menu item's prompt never reaches the bar.
    QStatusTipEvent tip(QStringLiteral("レディ"));
    QApplication::sendEvent(m_frame, &tip);
    EXPECT_TRUE(bar->currentMessage().isEmpty());
}

TEST_F(FrameTest, StatusBarCommandHidesAndShowsTheBarWithItsCheckMark) {
    QAction* item = m_frame->CommandAction(ID_VIEW_STATUS_BAR);
    m_frame->OnCommand(ID_VIEW_STATUS_BAR);
    m_frame->RunIdlePass();
    EXPECT_TRUE(m_frame->statusBar()->isHidden());
    EXPECT_FALSE(item->isChecked());
    m_frame->OnCommand(ID_VIEW_STATUS_BAR);
    m_frame->RunIdlePass();
    EXPECT_FALSE(m_frame->statusBar()->isHidden());
    EXPECT_TRUE(item->isChecked());
}

TEST_F(FrameTest, CloseSetsTheStopFlagFirst) {
    ASSERT_FALSE(g_stopRequested);
    m_frame->OnCommand(ID_APP_EXIT);
    EXPECT_TRUE(g_stopRequested);
    EXPECT_FALSE(m_frame->isVisible());
    g_stopRequested = false;
}

TEST(AboutBox, ShowsNameAndVersionAndClosesEveryWay) {
    const auto check = [](const std::function<void(CAboutDlg&)>& close) {
        CAboutDlg box;
        EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報 Larkstonefold"));
        EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("version"))->text(),
                  QStringLiteral("Larkstonefold, Version 1.7"));
        // Both lines fit their labels, 114 dialog units wide.
        for (const char* name : {"version", "about"}) {
            const QLabel* line = box.findChild<QLabel*>(QString::fromLatin1(name));
            EXPECT_FALSE(line->text().isEmpty());
            EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width()) << name;
        }
        EXPECT_FALSE(box.findChild<QLabel*>(QStringLiteral("icon"))->pixmap().isNull());
        EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        close(box);
        EXPECT_FALSE(box.isVisible());
    };
    check([](CAboutDlg& box) { box.findChild<QPushButton*>(QStringLiteral("ok"))->click(); });
    check([](CAboutDlg& box) { QTest::keyClick(&box, Qt::Key_Return); });
    check([](CAboutDlg& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    check([](CAboutDlg& box) { box.close(); });
}

TEST_F(FrameTest, AboutCommandShowsTheBoxModally) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        shown = qobject_cast<CAboutDlg*>(box) != nullptr;
        if (box != nullptr) {
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    m_frame->OnCommand(ID_APP_ABOUT);
    EXPECT_TRUE(shown);
}
