// The bitboard moves and flips against the Board's own rules, on positions
// from games and on random fillings (crowded edges, long runs, lone colours).
#include "engine/fast/bitboard.h"

#include <gtest/gtest.h>

#include "engine/fast/last_flips.h"

#include <random>
#include <string>
#include <vector>

#include "search_test_support.h"

namespace {

std::vector<std::string> Positions() {
    std::vector<std::string> positions = search_test::RandomGamePositions(17, 40);
    std::mt19937 random(23);
    for (int i = 0; i < 3000; ++i) {
        positions.push_back(search_test::RandomFilling(random));
    }
    return positions;
}

TEST(Bitboard, MovesAndFlipsAreTheBoardsOwn) {
    for (const std::string& text : Positions()) {
        const Board board = search_test::FromText(text);
        const fast::Position p = fast::PositionOf(board);
        fast::Bitboard legal = 0;
        for (const Move m : board.m_legalMoves[board.m_moveNumber]) {
            legal |= fast::BitMask(fast::BitOf(m));
        }
        ASSERT_EQ(fast::Moves(p.own, p.opponent), legal) << text;
        const fast::BothMoves both = fast::MovesOfBoth(p.own, p.opponent);
        ASSERT_EQ(both.own, legal) << text;
        ASSERT_EQ(both.opponent, fast::Moves(p.opponent, p.own)) << text;
        for (int bit = 0; bit < 64; ++bit) {
            if ((p.own | p.opponent) & fast::BitMask(bit)) {
                continue;
            }
            const fast::Bitboard flips = fast::Flips(p.own, p.opponent, bit);
            if ((legal & fast::BitMask(bit)) == 0) {
                ASSERT_EQ(flips, 0u) << text << " " << bit;
                continue;
            }
            Board after = board;
            ASSERT_TRUE(after.PlayMove(fast::MoveOf(bit)));
            // After the move the mover is the opponent of the side to move.
            const fast::Position played = fast::PositionOf(after);
            ASSERT_EQ(played, fast::Play(p, bit, flips)) << text << " " << bit;
        }
    }
}

// The last square's flip count comes from its own tables, read as if every
// other square were taken: it must agree with the flips themselves, for both
// sides, on every square and on crowded and sparse boards.
TEST(Bitboard, LastSquareFlipCountsAreTheFlips) {
    std::mt19937_64 random(41);
    for (int i = 0; i < 20000; ++i) {
        const int bit = static_cast<int>(random() % 64);
        // Mostly one colour or the other, so that long runs occur.
        const fast::Bitboard bias = random() & random();
        const fast::Bitboard own = (i % 2 == 0 ? bias : ~bias) & ~fast::BitMask(bit);
        const fast::Bitboard opponent = ~own & ~fast::BitMask(bit);
        ASSERT_EQ(fast::LastFlipCount(own, bit), fast::Count(fast::Flips(own, opponent, bit)))
            << own << " " << bit;
        ASSERT_EQ(fast::LastFlipCount(opponent, bit), fast::Count(fast::Flips(opponent, own, bit)))
            << own << " " << bit;
    }
}

// The stable discs by their definition, square by square: a disc is safe
// along a line when the line is full, when it lies on the border across the
// line, or when its neighbour on the line is stable and of its colour;
// stable when safe along all four lines.
fast::Bitboard StableByDefinition(fast::Bitboard own, fast::Bitboard opponent) {
    const fast::Bitboard filled = own | opponent;
    auto taken = [&](int x, int y) { return (filled >> (8 * y + x)) & 1; };
    auto onBoard = [](int x, int y) { return x >= 0 && x < 8 && y >= 0 && y < 8; };
    constexpr int kLines[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    fast::Bitboard stable = 0;
    for (bool grew = true; grew;) {
        grew = false;
        for (int bit = 0; bit < 64; ++bit) {
            if (((own >> bit) & 1) == 0 || ((stable >> bit) & 1) != 0) {
                continue;
            }
            const int x = bit % 8;
            const int y = bit / 8;
            bool safe = true;
            for (const auto& line : kLines) {
                const int dx = line[0];
                const int dy = line[1];
                bool full = true;
                for (int sign : {-1, 1}) {
                    for (int cx = x + sign * dx, cy = y + sign * dy; onBoard(cx, cy);
                         cx += sign * dx, cy += sign * dy) {
                        full = full && taken(cx, cy);
                    }
                }
                const bool border =
                    (dx != 0 && (x == 0 || x == 7)) || (dy != 0 && (y == 0 || y == 7));
                bool byNeighbour = false;
                for (int sign : {-1, 1}) {
                    const int cx = x + sign * dx;
                    const int cy = y + sign * dy;
                    byNeighbour =
                        byNeighbour || (onBoard(cx, cy) && ((stable >> (8 * cy + cx)) & 1));
                }
                safe = safe && (full || border || byNeighbour);
            }
            if (safe) {
                stable |= fast::BitMask(bit);
                grew = true;
            }
        }
    }
    return stable;
}

TEST(Bitboard, StableDiscsAreThoseOfTheDefinition) {
    for (const std::string& text : Positions()) {
        const fast::Position p = fast::PositionOf(search_test::FromText(text));
        ASSERT_EQ(fast::StableDiscs(p.own, p.opponent), StableByDefinition(p.own, p.opponent))
            << text;
        ASSERT_EQ(fast::StableDiscs(p.opponent, p.own), StableByDefinition(p.opponent, p.own))
            << text;
    }
}

}  // namespace
