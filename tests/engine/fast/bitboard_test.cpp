// The bitboard moves and flips against the Board's own rules, on positions
// from games and on random fillings (crowded edges, long runs, lone colours).
#include "engine/fast/bitboard.h"

#include <gtest/gtest.h>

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

}  // namespace
