// The turning stones without a window: which stones a drawn move turns, how a
// turning stone is drawn frame by frame, and when a turning starts and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "flow/board_geometry.h"
#include "ui/flip_animation.h"

namespace {

Board FromText(const std::string& text) {
    Board board;
    std::string error;
    EXPECT_TRUE(board.SetUpFromText(text, error)) << error;
    return board;
}

std::vector<FlippedStone> Sorted(std::vector<FlippedStone> stones) {
    std::sort(stones.begin(), stones.end(), [](const FlippedStone& a, const FlippedStone& b) {
        return SquareIndex(a.square) < SquareIndex(b.square);
    });
    return stones;
}

TEST(FlipAnimation, TheTurnedStonesOfEveryMoveOfGamesAreTheBoardsOwn) {
    // Whole games of random moves, both colours, passes among them: for every
    // stone put, the model finds exactly the stones the board turned.
    std::mt19937 random(7);
    int moves = 0;
    for (int game = 0; game < 20; ++game) {
        Board board;
        while (!board.IsGameOver()) {
            const std::vector<Move>& legal = board.m_legalMoves[board.m_moveNumber];
            if (legal.empty()) {
                ASSERT_TRUE(board.Pass());
                continue;
            }
            const Board before = board;
            ASSERT_TRUE(board.PlayMove(legal[random() % legal.size()]));
            const FlipList& changed = board.m_history.back();
            std::vector<FlippedStone> expected;
            for (std::size_t i = 1; i < changed.size(); ++i) {
                expected.push_back(
                    {{changed[i].x, changed[i].y}, -changed[i].color, changed[i].color});
            }
            const std::optional<std::vector<FlippedStone>> found = FlippedStones(before, board);
            ASSERT_TRUE(found.has_value()) << before.ToText();
            EXPECT_EQ(Sorted(*found), Sorted(expected)) << before.ToText();
            // Backwards it is no move: a take-back or a step back in a record
            // shows no turning.
            EXPECT_FALSE(FlippedStones(board, before).has_value());
            ++moves;
        }
    }
    EXPECT_GT(moves, 1000);
}

TEST(FlipAnimation, OnlyOneStonePutWithItsTurnedStonesIsAMove) {
    const std::string start = "---------------------------OX------XO--------------------------- X";
    const Board before = FromText(start);
    struct Case {
        const char* after;
        bool move;
    };
    const Case cases[] = {
        // d3 by black, d4 turned.
        {"-------------------X-------XX------XO--------------------------- O", true},
        // The same board.
        {"---------------------------OX------XO--------------------------- X", false},
        // A stone put, nothing turned.
        {"-------------------X-------OX------XO--------------------------- O", false},
        // A stone turned to the other colour than the one put.
        {"-------------------O-------XX------XO--------------------------- O", false},
        // Two stones put.
        {"-------------------X-------XX------XO-----X--------------------- O", false},
        // A stone put and another gone.
        {"-------------------X--------X------XO--------------------------- O", false},
        // A new game after a game: no stone put at all.
        {start.c_str(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlippedStones(before, FromText(c.after)).has_value(), c.move) << c.after;
    }
}

TEST(FlipAnimation, AStoneNarrowsToALineAndOpensInItsNewColour) {
    const FlippedStone stone{{4, 4}, White, Black};
    const std::vector<StoneShape> expected = {
        {White, 30}, {White, 16}, {Black, kFlipLineWidth}, {Black, 16}, {Black, 30}, {Black, 46},
    };
    ASSERT_EQ(static_cast<int>(expected.size()), kFlipFrames);
    for (int frame = 0; frame < kFlipFrames; ++frame) {
        const StoneShape shape = FlipShape(stone, frame);
        EXPECT_EQ(shape, expected[static_cast<std::size_t>(frame)]) << frame;
        // Centred on its place: as much of the field shows left as right.
        EXPECT_EQ((board_geometry::kStoneSize - shape.width) % 2, 0) << frame;
    }
    // The last frame is the stone as it lies, so the end of a turning is the
    // drawing without one.
    EXPECT_EQ(FlipShape(stone, kFlipFrames - 1), (StoneShape{Black, board_geometry::kStoneSize}));
    EXPECT_EQ(FlipShape({{1, 1}, Black, White}, 2).color, White);
}

TEST(FlipAnimation, ARunStartsAtADrawnMoveAndEndsAfterItsFramesOrAtOnce) {
    Board board;
    FlipAnimation flips;
    flips.BoardDrawn(board, true);
    EXPECT_FALSE(flips.Running()) << "the first board drawn is no move";

    ASSERT_TRUE(board.PlayMove({4, 3}));
    flips.BoardDrawn(board, true);
    ASSERT_TRUE(flips.Running());
    EXPECT_EQ(flips.Frame(), 0);
    EXPECT_EQ(flips.ShapeAt({4, 4}), FlipShape({{4, 4}, White, Black}, 0));
    EXPECT_FALSE(flips.ShapeAt({4, 3})) << "the stone put is drawn as it lies";
    EXPECT_FALSE(flips.ShapeAt({5, 5}));

    // Drawn again unchanged (a hint cleared, say): the run goes on.
    ASSERT_TRUE(flips.Advance());
    flips.BoardDrawn(board, true);
    EXPECT_EQ(flips.Frame(), 1);
    for (int frame = 2; frame < kFlipFrames; ++frame) {
        ASSERT_TRUE(flips.Advance());
        EXPECT_EQ(flips.Frame(), frame);
    }
    EXPECT_FALSE(flips.Advance());
    EXPECT_FALSE(flips.Running());
    EXPECT_FALSE(flips.ShapeAt({4, 4}));
    EXPECT_FALSE(flips.Advance());

    // The next move starts a new run; Finish ends it at once, once.
    ASSERT_TRUE(board.PlayMove({3, 3}));
    flips.BoardDrawn(board, true);
    EXPECT_TRUE(flips.Running());
    EXPECT_TRUE(flips.Finish());
    EXPECT_FALSE(flips.Finish());

    // A move drawn while the last still turns replaces it at frame 0.
    ASSERT_TRUE(board.PlayMove({3, 4}));
    flips.BoardDrawn(board, true);
    flips.Advance();
    ASSERT_TRUE(board.PlayMove({5, 3}));
    flips.BoardDrawn(board, true);
    EXPECT_EQ(flips.Frame(), 0);
    EXPECT_FALSE(flips.ShapeAt({4, 4}));

    // Taken back: no move, and the run under way ends.
    ASSERT_TRUE(board.TakeBack());
    flips.BoardDrawn(board, true);
    EXPECT_FALSE(flips.Running());

    // Without the option nothing ever runs, and turning it off mid-run ends
    // the run at the next drawing.
    ASSERT_TRUE(board.PlayMove({5, 3}));
    flips.BoardDrawn(board, false);
    EXPECT_FALSE(flips.Running());
    ASSERT_TRUE(board.TakeBack());
    flips.BoardDrawn(board, true);
    ASSERT_TRUE(board.PlayMove({5, 3}));
    flips.BoardDrawn(board, true);
    ASSERT_TRUE(flips.Running());
    flips.BoardDrawn(board, false);
    EXPECT_FALSE(flips.Running());
}

}  // namespace
