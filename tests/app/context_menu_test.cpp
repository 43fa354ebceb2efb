// The context menu of the board and the move list, the options it keeps, the
// game as text on the clipboard, and a record file dropped on the window.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <memory>
#include <utility>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "flow/board_geometry.h"
#include "flow/shared_state.h"
#include "game_test_support.h"
#include "record/transcript.h"
#include "ui/command_ids.h"

namespace {

class ContextMenuTest : public GameWindowTest {
  protected:
    // The menu as it would show now.
    std::unique_ptr<QMenu> Menu() {
        return std::unique_ptr<QMenu>(View().CreateContextMenu(nullptr));
    }

    static QAction* Item(QMenu& menu, const char* name) {
        return menu.findChild<QAction*>(QString::fromLatin1(name));
    }
    static bool Enabled(QMenu& menu, const char* name) { return Item(menu, name)->isEnabled(); }
};

TEST_F(ContextMenuTest, ItemsInTheirOrderWithTheirTexts) {
    const std::unique_ptr<QMenu> menu = Menu();
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(texts, QStringList({"待った(&U)", "ヒント(&H)", "-", "合法手を表示(&L)", "強さ(&T)",
                                  "石が返る動きを表示(&A)", "効果音(&S)", "-", "棋譜をコピー(&C)",
                                  "棋譜を貼り付け(&V)", "-", "対局の検討(&R)"}));
    QStringList levels;
    for (QAction* action : menu->findChild<QMenu*>(QStringLiteral("strength"))->actions()) {
        levels.append(action->text());
        EXPECT_TRUE(action->isCheckable());
        EXPECT_EQ(action->isChecked(), action->objectName() == QStringLiteral("level4"));
    }
    EXPECT_EQ(levels, QStringList({"入門(&1)", "初級(&2)", "中級(&3)", "標準(&4)", "上級(&5)",
                                   "最強(&6)"}));
    EXPECT_TRUE(Item(*menu, "legalMoves")->isCheckable());
    EXPECT_FALSE(Item(*menu, "legalMoves")->isChecked());
    EXPECT_TRUE(Item(*menu, "animation")->isCheckable());
    EXPECT_FALSE(Item(*menu, "animation")->isChecked());
    EXPECT_TRUE(Item(*menu, "sound")->isCheckable());
    EXPECT_TRUE(Item(*menu, "sound")->isChecked());
}

// The menu that a context menu event on where opened, and where it opened.
std::pair<QMenu*, QPoint> OpenedMenu(QWidget* where, QContextMenuEvent::Reason reason,
                                     QPoint point) {
    QContextMenuEvent event(reason, point, where->mapToGlobal(point));
    QApplication::sendEvent(where, &event);
    QApplication::processEvents();
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (shown == nullptr) {
        return {nullptr, {}};
    }
    const QPoint at = shown->pos();
    shown->close();
    QApplication::processEvents();
    return {shown, at};
}

TEST_F(ContextMenuTest, RightClicksOnTheBoardAndTheListOpenItAtThePointer) {
    for (QWidget* where : {static_cast<QWidget*>(&View()), View().m_listMoves->viewport()}) {
        SCOPED_TRACE(where->metaObject()->className());
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(60, 60),
                                where->mapToGlobal(QPoint(60, 60)));
        QApplication::sendEvent(where, &event);
        QApplication::processEvents();
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(Item(*shown, "takeBack"), nullptr);
        EXPECT_EQ(shown->pos(), where->mapToGlobal(QPoint(60, 60)));
        shown->close();
        QApplication::processEvents();
    }
}

// From the keyboard the menu opens beside the selected row when the list has
// the focus, even when the list has scrolled away from that row, else on the
// board.
TEST_F(ContextMenuTest, TheMenuKeyOpensItBesideTheSelectedRowOrOnTheBoard) {
    QTreeWidget* list = View().m_listMoves;
    for (int i = 0; i < 40; ++i) {
        View().AddMoveRow(i, i % 2 == 0 ? Black : White, Move{1 + i % 8, 1 + i / 8});
    }
    View().SelectMoveRow(2);
    list->scrollToBottom();
    QApplication::processEvents();
    const QRect row = list->visualItemRect(list->topLevelItem(2));
    ASSERT_LT(row.bottom(), 0) << "the selected row has scrolled out of view";

    // Where the toolkit asks for it: the focused row's place.
    const auto [fromList, listAt] = OpenedMenu(list, QContextMenuEvent::Keyboard,
                                               row.center() + QPoint(0, list->header()->height()));
    ASSERT_NE(fromList, nullptr);
    const QRect shownRows(list->viewport()->mapToGlobal(QPoint(0, 0)), list->viewport()->size());
    EXPECT_TRUE(shownRows.contains(listAt)) << listAt.x() << "," << listAt.y();
    EXPECT_GE(list->visualItemRect(list->topLevelItem(2)).top(), 0) << "brought into view";

    View().setFocus();
    const auto [fromBoard, boardAt] = OpenedMenu(&View(), QContextMenuEvent::Keyboard, QPoint());
    ASSERT_NE(fromBoard, nullptr);
    const QRect board(View().mapToGlobal(QPoint(0, 0)),
                      QSize(board_geometry::kPictureSize, board_geometry::kPictureSize));
    EXPECT_TRUE(board.contains(boardAt)) << boardAt.x() << "," << boardAt.y();
}

TEST_F(ContextMenuTest, TakeBackInThePlayersTurnByTheMenu) {
    UseQuickComputer();
    NewGame("PLAYER");
    EXPECT_FALSE(Enabled(*Menu(), "takeBack"));
    EXPECT_TRUE(Enabled(*Menu(), "hint"));
    EXPECT_FALSE(Enabled(*Menu(), "pasteRecord")) << "not during a game";
    Click({4, 3});
    ASSERT_TRUE(WaitForTurnEnd());
    ASSERT_EQ(ListRows(), 2);
    Item(*Menu(), "takeBack")->trigger();
    EXPECT_EQ(ListRows(), 0);
    EXPECT_EQ(Counts(), QStringList({"0 ", "2 ", "2 "}));
    EXPECT_EQ(View().LastComposedImage(), View().ComposeBoardImage());
    EXPECT_EQ(g_statusText.Get(), "あなたの手番...");
}

TEST_F(ContextMenuTest, LegalMoveMarksAndStrengthAreKeptAcrossRestarts) {
    NewGame("PLAYER");
    const QPoint d3 = SquareCenter({4, 3});
    const QRgb before = View().grab().toImage().pixel(d3);
    Item(*Menu(), "legalMoves")->trigger();
    EXPECT_TRUE(Controller().Options().showLegalMoves);
    EXPECT_NE(View().grab().toImage().pixel(d3), before) << "d3 is marked";
    const QPoint a1 = SquareCenter({1, 1});
    EXPECT_EQ(View().grab().toImage().pixel(a1), View().ComposeBoardImage().pixel(a1));
    // The picture the game draws is the board alone.
    EXPECT_EQ(View().LastComposedImage().pixel(d3), before);

    Item(*Menu(), "level2")->trigger();
    EXPECT_EQ(Controller().Game().m_level, 2);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Controller().Options().showLegalMoves);
    EXPECT_EQ(Controller().Game().m_level, 2);
    EXPECT_TRUE(Item(*Menu(), "level2")->isChecked());
}

TEST_F(ContextMenuTest, TurningStonesRunOnTheViewsTimerOnlyWhenChosen) {
    QGuiApplication::clipboard()->setText(QStringLiteral("d3c3"));
    Item(*Menu(), "pasteRecord")->trigger();
    ASSERT_TRUE(Controller().Game().m_recordMode);
    // As a new player has it: D4 turns at once, and no timer runs.
    View().m_btnNext->click();
    EXPECT_FALSE(View().FlipTimerRunning());
    const QImage plain = View().LastComposedImage();
    View().m_btnBack->click();

    Item(*Menu(), "animation")->trigger();
    Item(*Menu(), "sound")->trigger();
    EXPECT_TRUE(Item(*Menu(), "animation")->isChecked());
    EXPECT_FALSE(Item(*Menu(), "sound")->isChecked());
    View().m_btnNext->click();
    ASSERT_TRUE(View().FlipTimerRunning());
    // The first frame: D4 still white, squeezed, with the field at its sides
    // where the black stone will reach; nothing else differs.
    const QImage first = View().LastComposedImage();
    const QPoint d4 = SquareCenter({4, 4});
    const QPoint d4Side = d4 + QPoint(-19, 0);
    const QPoint emptySide = SquareCenter({1, 1}) + QPoint(-19, 0);
    EXPECT_GT(qGray(first.pixel(d4)), 150) << "white";
    EXPECT_LT(qGray(plain.pixel(d4)), 100) << "black";
    EXPECT_EQ(first.pixel(d4Side), plain.pixel(emptySide)) << "the field";
    const QRect d4Square(board_geometry::SquareStart(4), board_geometry::SquareStart(4),
                         board_geometry::kPitch, board_geometry::kPitch);
    int differing = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            differing += !d4Square.contains(x, y) && first.pixel(x, y) != plain.pixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    // The frames run on by themselves and end as the board lies.
    ASSERT_TRUE(ProcessEventsUntil([this] { return !View().FlipTimerRunning(); }, 10));
    EXPECT_EQ(View().LastComposedImage(), plain);

    // Anything the player does ends a turning at once.
    View().m_btnNext->click();
    ASSERT_TRUE(View().FlipTimerRunning());
    View().m_btnBack->click();
    EXPECT_FALSE(View().FlipTimerRunning());
    EXPECT_EQ(View().LastComposedImage(), plain);

    ASSERT_TRUE(Start());
    EXPECT_TRUE(Controller().Options().animateFlips);
    EXPECT_FALSE(Controller().Options().soundOn);
}

// A pipe where a settings file belongs (or anything else that is not a
// regular file) would block the start for ever: it means the defaults, and
// it is left as it was.
TEST_F(ContextMenuTest, SettingsFilesThatAreNotRegularFilesMeanTheDefaults) {
#if defined(_WIN32)
    GTEST_SKIP() << "no named pipes in the file system";
#else
    Item(*Menu(), "level2")->trigger();
    Item(*Menu(), "legalMoves")->trigger();
    m_app.reset();
    const QDir folder(m_settings.Path());
    const QString options = folder.filePath(QStringLiteral("Larkstonefold/options.ini"));
    const QString recent = folder.filePath(QString::fromUtf8(CLarkstonefoldApp::kSettingsKey) +
                                           QStringLiteral("/Larkstonefold.ini"));
    for (const QString& path : {options, recent}) {
        folder.mkpath(QFileInfo(path).path());
        QFile::remove(path);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
    }

    ASSERT_TRUE(Start());
    EXPECT_EQ(Controller().Game().m_level, 4);
    EXPECT_FALSE(Controller().Options().showLegalMoves);
    EXPECT_TRUE(m_app->RecentFiles().Files().empty());
    Item(*Menu(), "level5")->trigger();
    m_app.reset();
    for (const QString& path : {options, recent}) {
        EXPECT_FALSE(QFileInfo(path).isFile()) << path.toStdString() << " is still the pipe";
    }
#endif
}

TEST_F(ContextMenuTest, AHintShowsOverThePictureUntilTheMove) {
    NewGame("PLAYER");
    const QPoint d3 = SquareCenter({4, 3});
    const QImage before = View().grab().toImage();
    Item(*Menu(), "hint")->trigger();
    EXPECT_FALSE(Enabled(*Menu(), "hint")) << "one at a time";
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Controller().Play().HintRunning(); }, 30000));
    ASSERT_EQ(Controller().Hints().size(), 4u);
    const QImage shown = View().grab().toImage();
    for (const MoveValue& hint : Controller().Hints()) {
        const QPoint centre = SquareCenter(hint.move);
        EXPECT_NE(shown.copy(centre.x() - 15, centre.y() - 8, 30, 16),
                  before.copy(centre.x() - 15, centre.y() - 8, 30, 16))
            << "no value on " << hint.move.x << "," << hint.move.y;
    }
    EXPECT_EQ(View().LastComposedImage().pixel(d3), before.pixel(d3))
        << "the picture the game draws is the board alone";

    Click({4, 3});
    EXPECT_TRUE(Controller().Hints().empty());
    ASSERT_TRUE(WaitForTurnEnd());
}

TEST_F(ContextMenuTest, CopyAndPasteTheGameAsAMoveList) {
    UseQuickComputer();
    NewGame("PLAYER");
    PlayToTheEnd();
    ASSERT_FALSE(HasFatalFailure());
    const std::string whole = TranscriptOf(Document(), Document().m_moveCount);
    Item(*Menu(), "copyRecord")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), whole);

    // In record mode, up to the position shown.
    Frame().OnCommand(ID_GAME_RECORD);
    for (int i = 0; i < 5; ++i) {
        View().OnNextClicked();
    }
    Item(*Menu(), "copyRecord")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), whole.substr(0, 10));

    // Pasted back with other letters and line breaks: a new, untitled record
    // at its start.
    QGuiApplication::clipboard()->setText(QStringLiteral(" F5 d6\nC3 d3 c4 "));
    Item(*Menu(), "pasteRecord")->trigger();
    EXPECT_TRUE(m_messages.m_texts.empty() || m_messages.m_texts.back() == "ゲーム終了    ");
    EXPECT_EQ(Document().m_moveCount, 5);
    EXPECT_EQ(Document().GetTitle(), "棋譜");
    EXPECT_TRUE(Document().GetPathName().empty());
    EXPECT_EQ(ListRows(), 5);
    EXPECT_EQ(Controller().Game().m_replayPos, 0);
    EXPECT_EQ(Controller().Game().m_board.ToText(), Board().ToText());
    EXPECT_EQ(g_modeText.Get(), "棋譜モード");

    // A text that is not a game names its first bad move and changes nothing.
    m_messages.m_texts.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("f5d6c3a1"));
    Item(*Menu(), "pasteRecord")->trigger();
    ASSERT_EQ(m_messages.m_texts.size(), 1u);
    EXPECT_EQ(m_messages.m_texts[0], "貼り付けた棋譜の 4 手目「a1」はその局面では打てません。");
    // A move in other letters is named whole.
    QGuiApplication::clipboard()->setText(QStringLiteral("f5d6あい"));
    Item(*Menu(), "pasteRecord")->trigger();
    ASSERT_EQ(m_messages.m_texts.size(), 2u);
    EXPECT_EQ(m_messages.m_texts[1], "貼り付けた棋譜の 3 手目「あい」はマスの名前ではありません。");
    EXPECT_EQ(Document().m_moveCount, 5);
    EXPECT_EQ(ListRows(), 5);
}

TEST_F(ContextMenuTest, ARecordDroppedOnTheWindowOpensUnlessAGameRuns) {
    const QString path = QDir(m_settings.Path()).filePath(QStringLiteral("dropped.dat"));
    {
        CLarkstonefoldDoc written;
        TranscriptProblem problem;
        ASSERT_TRUE(RecordTranscript("f5d6c3", Black, written, problem));
        ASSERT_TRUE(written.OnSaveDocument(path.toStdString()));
    }
    UseQuickComputer();
    NewGame("PLAYER");
    Drop(Frame(), QUrl::fromLocalFile(path));
    EXPECT_EQ(Document().m_moveCount, 0) << "refused during a game";

    Frame().OnCommand(ID_GAME_STOP);
    Drop(Frame(), QUrl::fromLocalFile(path));
    EXPECT_EQ(Document().m_moveCount, 3);
    EXPECT_EQ(Document().GetPathName(), path.toStdString());
    EXPECT_EQ(View().m_comboFirstPlayer->currentText(), QStringLiteral("COMPUTER"));
    EXPECT_EQ(ListRows(), 3);
}

}  // namespace
