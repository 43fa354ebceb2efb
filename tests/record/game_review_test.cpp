// The review of a recorded game: the positions its stones were placed in
// (after a pass too), what a stone near the end is worth against what solving
// says, which records can be reviewed, and each side's totals and worst moves.
#include "record/game_review.h"

#include <gtest/gtest.h>

#include "engine/fast/engine.h"
#include "record/document.h"
#include "record/record_replay.h"
#include "record_test_support.h"

namespace {

using namespace record_test;

// A random whole game in which somebody passes.
void PlayGameWithPass(CLarkstonefoldDoc& game) {
    for (unsigned seed = 1;; ++seed) {
        game.DeleteContents();
        PlayRecordedGame(seed, Black, game);
        if (HasPass(game)) {
            return;
        }
    }
}

TEST(GameReviewTest, StonesNearTheEndAreWorthWhatSolvingSays) {
    CLarkstonefoldDoc game;
    PlayGameWithPass(game);
    std::string why;
    ASSERT_TRUE(CheckReviewable(game, why)) << why;
    const std::vector<ReviewPosition> positions = ReviewPositions(game);
    ASSERT_EQ(static_cast<int>(positions.size()), game.m_moveCount);

    Board board;
    board.m_computerColor = game.m_firstPlayer;
    fast::Engine engine(std::size_t{1} << 20);
    for (int i = 0; i < game.m_moveCount; ++i) {
        SCOPED_TRACE(i + 1);
        const ReviewPosition& position = positions[static_cast<std::size_t>(i)];
        EXPECT_EQ(position.number, i + 1);
        // The stone's own colour is to move there, after a pass too.
        EXPECT_EQ(position.before.m_sideToMove, game.m_moveColor[static_cast<std::size_t>(i)]);
        Board after = position.before;
        ASSERT_TRUE(after.PlayMove(position.played));
        ASSERT_TRUE(ApplyRecordEntry(board, game, i));
        EXPECT_EQ(after.ToText(), board.ToText());
        // With few empty squares left a stone is solved whatever the budget.
        if (position.before.m_discCounts[Empty + 1] > 11) {
            continue;
        }
        const ReviewedStone stone = ReviewStone(engine, position, std::chrono::milliseconds(0));
        EXPECT_TRUE(stone.exact);
        EXPECT_EQ(stone.number, i + 1);
        EXPECT_EQ(stone.colour, position.before.m_sideToMove);
        EXPECT_EQ(stone.played, position.played);
        EXPECT_EQ(stone.bestValue, engine.Solve(position.before).score);
        EXPECT_EQ(stone.playedValue, -engine.Solve(after).score);
        Board afterBest = position.before;
        ASSERT_TRUE(afterBest.PlayMove(stone.best));
        EXPECT_EQ(-engine.Solve(afterBest).score, stone.bestValue);
        EXPECT_GE(stone.Loss(), 0);
        EXPECT_EQ(stone.ValueForBlack(),
                  stone.colour == Black ? stone.playedValue : -stone.playedValue);
    }
}

TEST(GameReviewTest, OnlyAWholeGameIsReviewable) {
    const struct {
        std::vector<std::array<int, 4>> entries;
        int firstBad;
        const char* why;
    } cases[] = {
        {{}, -1, ""},
        {{{0, Black, 4, 3}, {1, White, 3, 3}}, -1, ""},
        {{{0, Black, 4, 3}, {1, Black, 4, 3}}, 1, "entry 2: d3 is not a legal move there"},
        {{{0, Black, 9, 3}}, 0, "entry 1: column 9, row 3 is off the board"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CLarkstonefoldDoc game;
        for (const auto& [index, colour, x, y] : c.entries) {
            game.AddMove(White, index, colour, x, y);
        }
        std::string why;
        EXPECT_EQ(CheckReviewable(game, why), c.firstBad < 0);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(FirstUnreviewableEntry(game), c.firstBad);
    }
}

ReviewedStone Stone(int number, int colour, int played, int best) {
    ReviewedStone stone;
    stone.number = number;
    stone.colour = colour;
    stone.played = {1 + number % 8, 1 + number / 8};
    stone.best = {1, 1};
    stone.playedValue = played;
    stone.bestValue = best;
    return stone;
}

TEST(GameReviewTest, TotalsAndWorstMovesOfEachSide) {
    const std::vector<ReviewedStone> stones = {
        Stone(1, Black, 0, 0),  Stone(2, White, 0, 4), Stone(3, Black, 2, 8),
        Stone(4, White, -2, 2), Stone(5, Black, 1, 9), Stone(6, White, 3, 3),
        Stone(7, Black, 6, 12), Stone(8, Black, 5, 7), Stone(9, Black, 0, 8),
    };
    const SideReview black = ReviewSide(stones, Black);
    EXPECT_EQ(black.loss, 6 + 8 + 6 + 2 + 8);
    ASSERT_TRUE(black.worst);
    EXPECT_EQ(black.worst->number, 5);  // the earlier of two losing 8

    // Largest first, the earlier of equals first, at most count.
    const auto numbers = [](const std::vector<ReviewedStone>& list) {
        std::vector<int> result;
        for (const ReviewedStone& stone : list) {
            result.push_back(stone.number);
        }
        return result;
    };
    EXPECT_EQ(numbers(WorstStones(stones, Black)), (std::vector<int>{5, 9, 3}));
    EXPECT_EQ(numbers(WorstStones(stones, Black, 5)), (std::vector<int>{5, 9, 3, 7, 8}));
    // A stone that lost nothing is no worst move.
    EXPECT_EQ(numbers(WorstStones(stones, White)), (std::vector<int>{2, 4}));

    const std::vector<ReviewedStone> perfect = {Stone(1, Black, 4, 4), Stone(2, White, -4, -4)};
    EXPECT_TRUE(WorstStones(perfect, Black).empty());
    const SideReview none = ReviewSide(perfect, White);
    EXPECT_EQ(none.loss, 0);
    ASSERT_TRUE(none.worst);
    EXPECT_EQ(none.worst->number, 2);
    EXPECT_FALSE(ReviewSide({}, White).worst);
}

}  // namespace
