// The review of a game, without a toolkit: the graph's layout and what a click
// on it chooses, the texts, the controller's work stone by stone on its own
// thread (progress, cancel, close) through the fake window's posted tasks,
// and the window logic's command: when it may run, what closes the review, and
// a chosen position shown in record mode.
#include <gtest/gtest.h>

#include "engine/fast/engine.h"
#include "record/game_review.h"
#include "record/record_replay.h"
#include "record/transcript.h"
#include "ui/review_controller.h"
#include "ui/review_graph.h"
#include "window_controller_support.h"

namespace {

class FakeReviewWindow : public ReviewWindow {
  public:
    void ShowReview() override { ++shows; }
    void UpdateReview() override { ++updates; }
    void CloseReview() override { ++closes; }

    int shows = 0;
    int updates = 0;
    int closes = 0;
};

ReviewedStone Stone(int number, int colour, int played, int best, bool exact) {
    ReviewedStone stone;
    stone.number = number;
    stone.colour = colour;
    stone.played = {3, 4};
    stone.best = {4, 3};
    stone.playedValue = played;
    stone.bestValue = best;
    stone.exact = exact;
    return stone;
}

TEST(ReviewGraphTest, PointsFollowBlacksValueAndClicksChooseTheNearestMove) {
    // Black's value: 2 at the start, then 0, 6, -12 (White's 12), of 8 stones.
    const std::vector<ReviewedStone> stones = {Stone(1, Black, 0, 2, false),
                                               Stone(2, White, -6, -6, false),
                                               Stone(3, Black, -12, -4, true)};
    const ReviewGraph graph = LayOutReviewGraph(stones, 8, 400 + 52 + 10, 200 + 10 + 10, 2);
    EXPECT_EQ(graph.left, 52);
    EXPECT_EQ(graph.right, 452);
    EXPECT_EQ(graph.top, 10);
    EXPECT_EQ(graph.bottom, 210);
    EXPECT_EQ(graph.zeroY, 110);
    EXPECT_EQ(graph.scale, 16);
    const std::vector<std::array<int, 3>> expected = {
        {52, 110 - 100 * 2 / 16, 0},
        {102, 110, 1},
        {152, 110 - 100 * 6 / 16, 2},
        {202, 110 + 100 * 12 / 16, 3},
    };
    ASSERT_EQ(graph.points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(
            (std::array<int, 3>{graph.points[i].x, graph.points[i].y, graph.points[i].stones}),
            expected[i])
            << i;
    }
    EXPECT_EQ(graph.exact, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(graph.current, 2);
    EXPECT_EQ(LayOutReviewGraph(stones, 8, 462, 220, 7).current, -1) << "not reviewed yet";
    // The scale takes in the largest value, a step of 8 at a time.
    EXPECT_EQ(LayOutReviewGraph({Stone(1, Black, 64, 64, true)}, 60, 462, 220, -1).scale, 64);

    const struct {
        int x, y, stones;
    } clicks[] = {
        {52, 110, 0},
        {76, 20, 0},
        {78, 200, 1},
        {186, 110, 3},
        // Half-way between two: the earlier.
        {77, 110, 0},
        // Past the last reviewed stone: the last one; outside the plot: none.
        {446, 110, 3},
        {51, 110, -1},
        {100, 9, -1},
        {100, 211, -1},
        {453, 110, -1},
    };
    for (const auto& click : clicks) {
        EXPECT_EQ(ReviewGraphHit(graph, click.x, click.y), click.stones)
            << click.x << "," << click.y;
    }
    const ReviewGraph empty = LayOutReviewGraph({}, 8, 462, 220, 0);
    EXPECT_TRUE(empty.points.empty());
    EXPECT_EQ(empty.current, -1);
    EXPECT_EQ(ReviewGraphHit(empty, 100, 100), -1);
}

TEST(ReviewGraphTest, Texts) {
    EXPECT_EQ(SideLossText(Black, 12), "黒の損失 12 石");
    EXPECT_EQ(SideLossText(White, 0), "白の損失 0 石");
    ReviewedStone stone = Stone(23, Black, -2, 6, true);
    EXPECT_EQ(WorstStoneText(stone), "23 手目 黒 c4 (最善 d3, -8 石)");
    stone.colour = White;
    EXPECT_EQ(WorstStoneText(stone), "23 手目 白 c4 (最善 d3, -8 石)");
    EXPECT_EQ(ReviewProgressText(12, 58, true), "検討中 12/58 手");
    EXPECT_EQ(ReviewProgressText(58, 58, false), "検討済み 58 手");
    EXPECT_EQ(ReviewProgressText(12, 58, false), "中止 12/58 手");
}

// Both windows list these rows: the worst moves going to the position each
// was played in, and a note that goes nowhere only for a side that lost
// nothing in a whole review.
TEST(ReviewGraphTest, WorstStoneRows) {
    const std::vector<ReviewedStone> stones = {Stone(1, Black, 0, 0, false),
                                               Stone(2, White, -4, 2, false)};
    const std::vector<WorstStoneRow> white = WorstStoneRows(stones, White, false);
    ASSERT_EQ(white.size(), 1U);
    EXPECT_EQ(white[0].text, WorstStoneText(stones[1]));
    EXPECT_EQ(white[0].position, 1);
    EXPECT_TRUE(WorstStoneRows(stones, Black, false).empty());
    const std::vector<WorstStoneRow> black = WorstStoneRows(stones, Black, true);
    ASSERT_EQ(black.size(), 1U);
    EXPECT_EQ(black[0].text, "損失のある手はありません");
    EXPECT_EQ(black[0].position, -1);
}

// A whole game, as the game flow records it: some legal move each time.
void RecordWholeGame(CLarkstonefoldDoc& document) {
    Board board;
    while (!board.IsGameOver()) {
        if (board.Pass()) {
            continue;
        }
        const std::vector<Move>& moves = board.m_legalMoves[board.m_moveNumber];
        const Move move = moves[static_cast<std::size_t>(board.m_moveNumber * 7) % moves.size()];
        ASSERT_TRUE(board.PlayMove(move));
        document.AddMove(White, board.m_moveNumber - 1, -board.m_sideToMove, move.x, move.y);
    }
    ASSERT_GT(document.m_moveCount, 40);
}

class ReviewControllerTest : public testing::Test {
  protected:
    GameState m_game;
    FakeWindow m_poster{m_game};
    FakeReviewWindow m_window;
    std::vector<int> m_chosen;
    CLarkstonefoldDoc m_document;
    // A budget of nothing: estimates at once where the end is not near.
    ReviewController m_review{m_poster, m_window,
                              [this](int stones) { m_chosen.push_back(stones); },
                              std::chrono::milliseconds(0)};
};

TEST_F(ReviewControllerTest, ReviewsStoneByStoneAndShowsEachResult) {
    RecordWholeGame(m_document);
    ASSERT_FALSE(HasFatalFailure());
    const int total = m_document.m_moveCount;
    std::string why;
    ASSERT_TRUE(m_review.Start(m_document, why));
    EXPECT_EQ(m_window.shows, 1);
    EXPECT_TRUE(m_review.Open());
    EXPECT_TRUE(m_review.Running());
    EXPECT_EQ(m_review.Total(), total);
    EXPECT_EQ(m_review.Done(), 0);

    // Every result arrives as a posted task and redraws the window.
    const int updates = m_window.updates;
    ASSERT_TRUE(m_poster.RunTasksUntil([&] { return !m_review.Running(); }));
    EXPECT_EQ(m_review.Done(), total);
    EXPECT_EQ(m_window.updates, updates + total);
    const std::vector<ReviewPosition> positions = ReviewPositions(m_document);
    fast::Engine engine(std::size_t{1} << 20);
    for (int i = 0; i < total; ++i) {
        const ReviewedStone& stone = m_review.Stones()[static_cast<std::size_t>(i)];
        EXPECT_EQ(stone.number, i + 1);
        if (positions[static_cast<std::size_t>(i)].before.m_discCounts[Empty + 1] <= 10) {
            // Solved: as the tool would say.
            const ReviewedStone again = ReviewStone(engine, positions[static_cast<std::size_t>(i)],
                                                    std::chrono::milliseconds(0));
            EXPECT_TRUE(stone.exact);
            EXPECT_EQ(stone.playedValue, again.playedValue);
            EXPECT_EQ(stone.bestValue, again.bestValue);
            EXPECT_EQ(stone.best, again.best);
        }
    }

    m_review.GoToPosition(17);
    m_review.GoToPosition(total + 1);
    m_review.GoToPosition(0);
    EXPECT_EQ(m_chosen, (std::vector<int>{17, 0}));

    // A record that is not a whole game is refused and the review stays.
    CLarkstonefoldDoc broken;
    broken.AddMove(White, 0, Black, 1, 1);
    EXPECT_FALSE(m_review.Start(broken, why));
    EXPECT_EQ(why, "entry 1: a1 is not a legal move there");
    EXPECT_EQ(m_review.Done(), total);
}

TEST_F(ReviewControllerTest, CancelKeepsWhatIsDoneAndCloseEndsAll) {
    RecordWholeGame(m_document);
    ASSERT_FALSE(HasFatalFailure());
    std::string why;
    ASSERT_TRUE(m_review.Start(m_document, why));
    ASSERT_TRUE(m_poster.RunTasksUntil([&] { return m_review.Done() == 2; }));
    m_review.Cancel();
    EXPECT_FALSE(m_review.Running());
    EXPECT_TRUE(m_review.Open());
    // What the cancelled stone may still have posted is dropped.
    m_poster.RunPostedTasks();
    EXPECT_EQ(m_review.Done(), 2);
    EXPECT_EQ(ReviewProgressText(m_review.Done(), m_review.Total(), m_review.Running()),
              "中止 2/" + std::to_string(m_review.Total()) + " 手");

    // Started again: from the first stone.
    ASSERT_TRUE(m_review.Start(m_document, why));
    EXPECT_EQ(m_review.Done(), 0);
    EXPECT_EQ(m_window.shows, 2);
    m_review.Close();
    EXPECT_FALSE(m_review.Open());
    EXPECT_FALSE(m_review.Running());
    EXPECT_EQ(m_window.closes, 1);
    m_poster.RunPostedTasks();
    EXPECT_EQ(m_review.Done(), 0);
    m_review.GoToPosition(3);
    EXPECT_TRUE(m_chosen.empty()) << "nothing to choose from once closed";
    m_review.Close();
    EXPECT_EQ(m_window.closes, 1);
}

class ReviewCommandTest : public WindowControllerTest {
  protected:
    void StartWithReview() {
        ASSERT_TRUE(Start());
        Controller().SetReviewWindow(&m_reviewWindow, std::chrono::milliseconds(0));
    }
    void Paste(const std::string& moves) {
        m_system.m_clipboard = moves;
        Controller().OnCommand(ID_CONTEXT_PASTE_RECORD);
    }
    bool ReviewOpen() { return Controller().Review()->Open(); }

    FakeReviewWindow m_reviewWindow;
};

TEST_F(ReviewCommandTest, TheCommandNeedsAWindowAStoneAndNoGame) {
    ASSERT_TRUE(Start());
    Paste("f5d6c3");
    EXPECT_FALSE(Enabled(ID_CONTEXT_REVIEW)) << "no review window";
    Controller().OnCommand(ID_CONTEXT_REVIEW);
    EXPECT_EQ(Controller().Review(), nullptr);

    Controller().SetReviewWindow(&m_reviewWindow, std::chrono::milliseconds(0));
    EXPECT_TRUE(Enabled(ID_CONTEXT_REVIEW));
    Controller().OnCommand(ID_FILE_NEW);
    EXPECT_FALSE(Enabled(ID_CONTEXT_REVIEW)) << "an empty record";
    NewGame("PLAYER");
    Click({4, 3});
    EXPECT_FALSE(Enabled(ID_CONTEXT_REVIEW)) << "a game runs";

    // A record opened with a stone that cannot be played there: named, and
    // no review.
    const std::string path = InFolder("broken.dat");
    {
        CLarkstonefoldDoc broken;
        broken.AddMove(White, 0, Black, 4, 3);
        broken.AddMove(White, 1, White, 4, 3);
        ASSERT_TRUE(broken.OnSaveDocument(path));
    }
    Controller().OnCommand(ID_GAME_STOP);
    ASSERT_TRUE(Controller().OpenDocumentFile(path));
    Window().m_messages.clear();
    Controller().OnCommand(ID_CONTEXT_REVIEW);
    EXPECT_EQ(Window().MessageTexts(),
              (std::vector<std::string>{
                  "棋譜の 2 手目「d3」はその局面では打てないため、この棋譜は検討できません。"}));
    EXPECT_FALSE(ReviewOpen());
    EXPECT_EQ(m_reviewWindow.shows, 0);
}

TEST_F(ReviewCommandTest, AChosenPositionShowsInRecordModeAndTheReviewGoesWithTheRecord) {
    StartWithReview();
    UseQuickComputer();
    NewGame("PLAYER");
    PlayToTheEnd();
    ASSERT_TRUE(Enabled(ID_CONTEXT_REVIEW));
    Controller().OnCommand(ID_CONTEXT_REVIEW);
    ASSERT_TRUE(ReviewOpen());
    EXPECT_EQ(m_reviewWindow.shows, 1);
    EXPECT_EQ(Controller().ShownPosition(), m_document.m_moveCount) << "the game's end";

    // After the game, not in record mode: a chosen position enters it.
    Board expected;
    for (int i = 0; i < 9; ++i) {
        ApplyRecordEntry(expected, m_document, i);
    }
    Controller().Review()->GoToPosition(9);
    EXPECT_TRUE(Game().m_recordMode);
    EXPECT_EQ(Game().m_board.ToText(), expected.ToText());
    EXPECT_EQ(Window().m_selectedRow, 8);
    EXPECT_EQ(Controller().ShownPosition(), 9);
    const int updates = m_reviewWindow.updates;
    Controller().OnNextClicked();
    EXPECT_EQ(Controller().ShownPosition(), 10);
    EXPECT_EQ(m_reviewWindow.updates, updates + 1) << "the mark follows NEXT";
    Controller().OnCommand(ID_GAME_RECORD);
    EXPECT_EQ(Controller().ShownPosition(), 0);
    EXPECT_EQ(m_reviewWindow.updates, updates + 2) << "and the record-mode command";

    // The record changes: the review goes, by whichever way it changed.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"paste", [&] { Paste("f5d6c3d3"); }},
        {"new record", [&] { Controller().OnCommand(ID_FILE_NEW); }},
        {"new game", [&] { NewGame("PLAYER"); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        if (!Enabled(ID_CONTEXT_REVIEW)) {
            Paste("f5d6c3d3");
        }
        Controller().OnCommand(ID_CONTEXT_REVIEW);
        ASSERT_TRUE(ReviewOpen());
        const int closes = m_reviewWindow.closes;
        change();
        EXPECT_FALSE(ReviewOpen());
        EXPECT_EQ(m_reviewWindow.closes, closes + 1);
        if (Game().m_gameRunning) {
            Controller().OnCommand(ID_GAME_STOP);
        }
    }

    // A take-back after a game takes the game up again: the review goes.
    NewGame("PLAYER");
    PlayToTheEnd();
    Controller().OnCommand(ID_CONTEXT_REVIEW);
    ASSERT_TRUE(ReviewOpen());
    Controller().OnCommand(ID_CONTEXT_TAKE_BACK);
    EXPECT_TRUE(Game().m_gameRunning);
    EXPECT_FALSE(ReviewOpen());
}

}  // namespace
