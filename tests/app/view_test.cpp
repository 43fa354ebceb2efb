// The form view: its controls after the first initial update, the move list
// and count boxes, and the board picture DrawBoard composes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/larkstonefold_view.h"
#include "app_test_support.h"
#include "flow/shared_state.h"
#include "record/document.h"

namespace {

const QRgb kMarkYellow = qRgb(192, 192, 0);

QImage StoneFrame(int frame) {
    return QImage(":/larkstonefold/stones.png")
        .convertToFormat(QImage::Format_RGB32)
        .copy(0, 46 * frame, 46, 46);
}

class ViewTest : public testing::Test {
  protected:
    void SetUp() override {
        m_view.OnInitialUpdate();
        g_modeText.Set("");
    }

    // The 46 x 46 block of the picture at (left, top).
    QImage Block(const QImage& picture, int left, int top) {
        return picture.convertToFormat(QImage::Format_RGB32).copy(left, top, 46, 46);
    }

    MessageRecorder m_messages;
    CLarkstonefoldDoc m_document;
    ViewWithoutFrame m_frameless{m_document};
    CLarkstonefoldView& m_view = m_frameless.View();
};

}  // namespace

TEST_F(ViewTest, ControlsStartAsTheFormDescribesThem) {
    ASSERT_NE(m_view.m_comboFirstPlayer, nullptr);
    EXPECT_EQ(m_view.size(), QSize(604, 432));
    EXPECT_FALSE(m_view.Controller().ControlsReady() == false);
    EXPECT_FALSE(m_view.Controller().Game().m_gameRunning);
    EXPECT_FALSE(m_view.Controller().Game().m_recordMode);
    EXPECT_EQ(m_view.Controller().Game().m_firstPlayer, -1);
    EXPECT_EQ(m_view.Controller().Game().m_replayPos, 0);

    QComboBox* combo = m_view.m_comboFirstPlayer;
    EXPECT_TRUE(combo->isEditable());
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("COMPUTER"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("PLAYER"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("PLAYER"));
    EXPECT_TRUE(combo->isEnabled());

    const std::pair<QLineEdit*, const char*> boxes[] = {{m_view.m_editMoveCount, "0 "},
                                                        {m_view.m_editBlackCount, "2 "},
                                                        {m_view.m_editWhiteCount, "2 "}};
    for (const auto& [box, text] : boxes) {
        EXPECT_EQ(box->text(), QString::fromLatin1(text));
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_TRUE(box->alignment() & Qt::AlignRight);
        EXPECT_FALSE(box->focusPolicy() & Qt::TabFocus);
    }

    QTreeWidget* list = m_view.m_listMoves;
    EXPECT_EQ(list->topLevelItemCount(), 0);
    ASSERT_EQ(list->columnCount(), 4);
    const char* titles[] = {"手", "色", "横", "縦"};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(list->headerItem()->text(column), QString::fromUtf8(titles[column]));
        EXPECT_EQ(list->columnWidth(column), 30);
    }
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);

    EXPECT_EQ(m_view.m_btnBack->text(), QStringLiteral("BACK"));
    EXPECT_EQ(m_view.m_btnNext->text(), QStringLiteral("NEXT"));
    EXPECT_FALSE(m_view.m_btnBack->isEnabled());
    EXPECT_FALSE(m_view.m_btnNext->isEnabled());

    // Every control lies right of the board picture and inside the form.
    for (QWidget* control : m_view.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The review's window is the view's child but a window of its own.
        if (control->isWindow()) {
            continue;
        }
        EXPECT_GE(control->x(), 432) << control->metaObject()->className();
        EXPECT_LE(control->geometry().right(), 603) << control->metaObject()->className();
        EXPECT_LE(control->geometry().bottom(), 431) << control->metaObject()->className();
    }
    // Labels above their boxes; the first-player label left of the box.
    const auto labelled = [this](const char* text) {
        for (QLabel* label : m_view.findChildren<QLabel*>()) {
            if (label->text() == QString::fromUtf8(text)) {
                return label->geometry();
            }
        }
        return QRect();
    };
    EXPECT_LT(labelled("手数").bottom(), m_view.m_editMoveCount->y());
    EXPECT_LT(labelled("黒").bottom(), m_view.m_editBlackCount->y());
    EXPECT_LT(labelled("白").bottom(), m_view.m_editWhiteCount->y());
    EXPECT_LT(labelled("先手・黒").right(), combo->x());
    // Each label's text fits in the width the layout gives it, whatever the
    // face: none is cut by the control beside it.
    for (QLabel* label : m_view.findChildren<QLabel*>()) {
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
    }
}

TEST_F(ViewTest, TabOrderFollowsTheTemplate) {
    QWidget* order[] = {m_view.m_listMoves, m_view.m_btnBack, m_view.m_btnNext,
                        m_view.m_comboFirstPlayer};
    for (int i = 0; i + 1 < 4; ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        // A combo box's editor sits between it and the next control.
        while (next != nullptr && next->parentWidget() != &m_view) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, order[i + 1]) << i;
    }
}

TEST_F(ViewTest, InitialUpdateSetsUpTheControlsOnceOnly) {
    m_view.m_editMoveCount->setText(QStringLiteral("7 "));
    m_view.m_comboFirstPlayer->setEditText(QStringLiteral("COMPUTER"));
    QLineEdit* boxBefore = m_view.m_editMoveCount;
    m_view.OnInitialUpdate();
    EXPECT_EQ(m_view.m_editMoveCount, boxBefore);
    EXPECT_EQ(m_view.m_editMoveCount->text(), QStringLiteral("7 "));
    EXPECT_EQ(m_view.m_comboFirstPlayer->currentText(), QStringLiteral("COMPUTER"));
    EXPECT_EQ(m_view.m_listMoves->columnCount(), 4);
    // The mode text was written by the first update alone.
    EXPECT_EQ(g_modeText.Get(), "");
}

TEST_F(ViewTest, FirstInitialUpdateBlanksTheModeText) {
    CLarkstonefoldDoc document;
    ViewWithoutFrame frameless(document);
    CLarkstonefoldView& view = frameless.View();
    EXPECT_EQ(view.m_editMoveCount, nullptr);
    g_modeText.Set("x");
    view.OnInitialUpdate();
    EXPECT_EQ(g_modeText.Get(), " ");
    EXPECT_NE(view.m_btnNext, nullptr);
}

TEST_F(ViewTest, MoveRowsAndCountBoxes) {
    struct Row {
        int index, color, x, y;
        const char* texts[4];
    };
    const Row rows[] = {
        {0, 1, 4, 3, {"1", "黒", "D", "3"}},
        {3, -1, 6, 5, {"4", "白", "F", "5"}},
        {59, 1, 8, 8, {"60", "黒", "H", "8"}},
        // Anything but black reads as white.
        {10, 0, 1, 1, {"11", "白", "A", "1"}},
        // What only a damaged record holds: the largest index, a column off
        // the board.
        {2147483647, 1, 9, -3, {"2147483648", "黒", "?", "-3"}},
    };
    for (const Row& row : rows) {
        m_view.AddMoveRow(row.index, row.color, Move{row.x, row.y});
    }
    ASSERT_EQ(m_view.m_listMoves->topLevelItemCount(), std::ssize(rows));
    for (int i = 0; i < std::ssize(rows); ++i) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(m_view.m_listMoves->topLevelItem(i)->text(column),
                      QString::fromUtf8(rows[i].texts[column]))
                << i << "," << column;
        }
    }

    std::string error;
    ASSERT_TRUE(m_view.Controller().Game().m_board.SetUpFromText(
        std::string(8, 'X') + std::string(8, 'O') + std::string(48, '-') + " X", error))
        << error;
    m_view.ShowCounts();
    EXPECT_EQ(m_view.m_editMoveCount->text(), QStringLiteral("12 "));
    EXPECT_EQ(m_view.m_editBlackCount->text(), QStringLiteral("8 "));
    EXPECT_EQ(m_view.m_editWhiteCount->text(), QStringLiteral("8 "));
}

TEST_F(ViewTest, WorkPostedFromAWorkerRunsOnTheUserInterfaceThread) {
    std::atomic<bool> ran = false;
    std::thread worker([&] {
        m_view.Post([&] {
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            m_view.AddMoveRow(0, 1, Move{4, 3});
            ran = true;
        });
    });
    worker.join();
    while (!ran) {
        QApplication::processEvents();
    }
    EXPECT_EQ(m_view.m_listMoves->topLevelItemCount(), 1);
}

TEST_F(ViewTest, StartingStonesAreDrawnWithoutMark) {
    m_view.DrawBoard();
    const QImage picture = m_view.LastComposedImage();
    ASSERT_EQ(picture.size(), QSize(432, 432));
    // White D4 and E5, black E4 and D5.
    EXPECT_EQ(Block(picture, 169, 169), StoneFrame(1));
    EXPECT_EQ(Block(picture, 217, 217), StoneFrame(1));
    EXPECT_EQ(Block(picture, 217, 169), StoneFrame(2));
    EXPECT_EQ(Block(picture, 169, 217), StoneFrame(2));
    EXPECT_EQ(CountPixels(picture, kMarkYellow), 0);
    // Elsewhere the field shows.
    EXPECT_EQ(picture.pixel(24 + 100, 24 + 10) & 0xFFFFFF, qRgb(0, 107, 66) & 0xFFFFFF);
}

TEST_F(ViewTest, OnAnOrdinaryScreenTheBoardIsOnePixelPerPixel) {
    m_view.DrawBoard();
    const QImage picture = m_view.LastComposedImage();
    EXPECT_EQ(picture.size(), QSize(432, 432));
    EXPECT_EQ(picture.devicePixelRatio(), 1.0);
    EXPECT_LT(WhiteStoneEdgeWidth(Block(picture, 169, 169)), 0.75);
}

TEST_F(ViewTest, MarkFollowsTheStonePlacedLast) {
    Board& board = m_view.Controller().Game().m_board;
    ASSERT_TRUE(board.PlayMove(Move{6, 5}));  // black F5 flips E5
    m_view.DrawBoard();
    QImage picture = m_view.LastComposedImage();
    EXPECT_EQ(Block(picture, 265, 217), StoneFrame(4));
    EXPECT_EQ(Block(picture, 217, 217), StoneFrame(2));
    EXPECT_EQ(CountPixels(picture, kMarkYellow), 21);

    ASSERT_TRUE(board.PlayMove(Move{6, 6}));  // white F6
    m_view.DrawBoard();
    picture = m_view.LastComposedImage();
    EXPECT_EQ(Block(picture, 265, 265), StoneFrame(3));
    EXPECT_EQ(Block(picture, 265, 217), StoneFrame(2));
    EXPECT_EQ(CountPixels(picture, kMarkYellow), 21);

    ASSERT_TRUE(board.TakeBack());
    m_view.DrawBoard();
    picture = m_view.LastComposedImage();
    EXPECT_EQ(Block(picture, 265, 217), StoneFrame(4));
    EXPECT_EQ(Block(picture, 265, 265), Block(QImage(":/larkstonefold/board.png"), 265, 265));

    ASSERT_TRUE(board.TakeBack());
    m_view.DrawBoard();
    EXPECT_EQ(CountPixels(m_view.LastComposedImage(), kMarkYellow), 0);
}

TEST_F(ViewTest, CornerStoneEndsOnTheLastPixelOfTheField) {
    std::string error;
    const std::string empty(8, '-');
    const std::string position =
        empty + empty + empty + "---OX---" + "---XO---" + empty + empty + "------OX" + " X";
    ASSERT_TRUE(m_view.Controller().Game().m_board.SetUpFromText(position, error)) << error;
    m_view.DrawBoard();
    const QImage picture = m_view.LastComposedImage();
    EXPECT_EQ(Block(picture, 361, 361), StoneFrame(2));
    EXPECT_EQ(Block(picture, 313, 361), StoneFrame(1));
    // The border line follows at 407; a set-up position has no stone to mark.
    EXPECT_EQ(picture.pixel(407, 384) & 0xFFFFFF, qRgb(64, 64, 64) & 0xFFFFFF);
    EXPECT_EQ(CountPixels(picture, kMarkYellow), 0);
}

TEST_F(ViewTest, StoneSoundIsHarmlessWithoutAnAudioDevice) {
    m_view.PlayStoneSound();
    m_view.PlayStoneSound();
    for (int i = 0; i < 20; ++i) {
        ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    SUCCEED();
}
