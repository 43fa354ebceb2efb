// The review window over the shared review: opened from the context menu after
// a game, filled in as the stones are reviewed, a listed move and a point of
// the graph taking the main window to their positions, the cancel button, and
// the window going when the record changes.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/review_window.h"
#include "game_test_support.h"
#include "record/record_replay.h"
#include "ui/command_ids.h"
#include "ui/review_graph.h"

namespace {

class ReviewWindowTest : public GameWindowTest {
  protected:
    CReviewWindow& Review() const { return *View().ReviewWindowWidget(); }
    void OpenReview() {
        std::unique_ptr<QMenu> menu(View().CreateContextMenu(nullptr));
        QAction* item = menu->findChild<QAction*>(QStringLiteral("review"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }
    // The board after the record's first stones.
    std::string BoardAfter(int stones) const {
        Board board;
        for (int i = 0; i < stones; ++i) {
            ApplyRecordEntry(board, Document(), i);
        }
        return board.ToText();
    }
};

TEST_F(ReviewWindowTest, ReviewsTheGameAndTakesTheMainWindowToAChosenPosition) {
    UseQuickComputer();
    // Estimates at once where the end is not near, so the test is quick.
    Controller().SetReviewWindow(&Review(), std::chrono::milliseconds(0));
    NewGame(QStringLiteral("PLAYER"));
    PlayToTheEnd();
    ASSERT_FALSE(HasFatalFailure());
    const int total = Document().m_moveCount;

    OpenReview();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Review().isVisible());
    EXPECT_TRUE(Review().CancelButton()->isEnabled());
    ASSERT_TRUE(ProcessEventsUntil([this] { return !Controller().Review()->Running(); }));
    EXPECT_EQ(Review().Progress()->text().toStdString(),
              "検討済み " + std::to_string(total) + " 手");
    EXPECT_FALSE(Review().CancelButton()->isEnabled());
    const std::vector<ReviewedStone>& stones = Controller().Review()->Stones();
    for (int side = 0; side < 2; ++side) {
        const int colour = side == 0 ? Black : White;
        EXPECT_EQ(Review().SideLoss(side)->text().toStdString(),
                  SideLossText(colour, ReviewSide(stones, colour).loss));
        const std::vector<ReviewedStone> worst = WorstStones(stones, colour);
        QListWidget* list = Review().WorstMoves(side);
        if (worst.empty()) {
            continue;
        }
        ASSERT_EQ(list->count(), static_cast<int>(worst.size()));
        EXPECT_EQ(list->item(0)->text().toStdString(), WorstStoneText(worst[0]));
    }

    // A listed move: the position it was played in, its row selected.
    const int side = WorstStones(stones, Black).empty() ? 1 : 0;
    const ReviewedStone worst = WorstStones(stones, side == 0 ? Black : White).front();
    QListWidget* list = Review().WorstMoves(side);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_TRUE(Controller().Game().m_recordMode);
    EXPECT_EQ(Controller().Game().m_replayPos, worst.number - 1);
    EXPECT_EQ(Controller().Game().m_board.ToText(), BoardAfter(worst.number - 1));
    EXPECT_EQ(SelectedRow(), worst.number - 2);

    // A point of the graph.
    const ReviewGraph graph = Review().Graph()->Layout();
    const GraphPoint& point = graph.points[10];
    QTest::mouseClick(Review().Graph(), Qt::LeftButton, {}, QPoint(point.x, graph.bottom - 1));
    EXPECT_EQ(Controller().Game().m_replayPos, 10);
    EXPECT_EQ(Controller().Game().m_board.ToText(), BoardAfter(10));
    EXPECT_EQ(SelectedRow(), 9);
    EXPECT_EQ(Review().Graph()->Layout().current, 10);
    // Painted without trouble, the current point marked in red.
    const QImage picture = Review().Graph()->grab().toImage();
    EXPECT_EQ(picture.pixelColor(point.x, point.y), QColor(220, 40, 40));

    // Cancelled part-way, what is done stays.
    Controller().SetReviewWindow(&Review(), std::chrono::milliseconds(200));
    OpenReview();
    ASSERT_FALSE(HasFatalFailure());
    QTest::mouseClick(Review().CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(Controller().Review()->Running());
    EXPECT_TRUE(Review().isVisible());
    EXPECT_EQ(Review().Progress()->text().toStdString(),
              "中止 " + std::to_string(Controller().Review()->Done()) + "/" +
                  std::to_string(total) + " 手");

    // The record changes: the window goes.
    QGuiApplication::clipboard()->setText(QStringLiteral("f5d6c3"));
    Frame().OnCommand(ID_CONTEXT_PASTE_RECORD);
    EXPECT_FALSE(Review().isVisible());
    EXPECT_FALSE(Controller().Review()->Open());

    // Closed by the player: the review ends too.
    OpenReview();
    ASSERT_FALSE(HasFatalFailure());
    Review().close();
    EXPECT_FALSE(Controller().Review()->Open());
    EXPECT_FALSE(Controller().Review()->Running());
}

}  // namespace
