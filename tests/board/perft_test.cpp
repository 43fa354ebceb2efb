#include "board/perft.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "board/random_play.h"

namespace {

// An independent count on a plain 8x8 array, sharing no code with Board.
struct Plain {
    std::array<std::array<int, 8>, 8> cell{};  // [x][y], 0-based
    int side = 1;

    int Flips(int x, int y, int color, bool apply) {
        if (cell[x][y] != 0)
            return 0;
        int total = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0)
                    continue;
                int n = 0;
                int cx = x + dx, cy = y + dy;
                while (cx >= 0 && cx < 8 && cy >= 0 && cy < 8 && cell[cx][cy] == -color) {
                    cx += dx;
                    cy += dy;
                    ++n;
                }
                if (n > 0 && cx >= 0 && cx < 8 && cy >= 0 && cy < 8 && cell[cx][cy] == color) {
                    total += n;
                    if (apply) {
                        for (int k = 1; k <= n; ++k)
                            cell[x + k * dx][y + k * dy] = color;
                    }
                }
            }
        }
        if (apply && total > 0)
            cell[x][y] = color;
        return total;
    }

    bool HasMove(int color) {
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                if (Flips(x, y, color, false) > 0)
                    return true;
        return false;
    }

    std::uint64_t Count(int depth) {
        if (depth == 0)
            return 1;
        const bool mine = HasMove(side);
        if (!mine && !HasMove(-side))
            return 1;
        if (!mine) {
            side = -side;
            const std::uint64_t n = Count(depth - 1);
            side = -side;
            return n;
        }
        std::uint64_t total = 0;
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                if (Flips(x, y, side, false) == 0)
                    continue;
                const Plain saved = *this;
                Flips(x, y, side, true);
                side = -side;
                total += Count(depth - 1);
                *this = saved;
            }
        }
        return total;
    }
};

Plain FromBoard(const Board& board) {
    Plain plain;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            plain.cell[x - 1][y - 1] = board.m_cells[SquareIndex(x, y)];
    plain.side = board.m_sideToMove;
    return plain;
}

TEST(Perft, PublishedCountsFromTheStart) {
    const std::uint64_t expected[] = {1, 4, 12, 56, 244, 1396, 8200, 55092, 390216};
    for (int depth = 0; depth <= 8; ++depth) {
        Board board;
        EXPECT_EQ(Perft(board, depth), expected[depth]) << "depth " << depth;
        EXPECT_EQ(board.m_moveNumber, 0);
        EXPECT_TRUE(board.m_history.empty());
    }
}

// Late positions from random games, where passes and finished games are
// common, counted by both implementations.
TEST(Perft, AgreesWithIndependentCountWhenPassesAreForced) {
    std::mt19937 rng(42);
    int positions_with_pass = 0;
    for (int game = 0; game < 40; ++game) {
        Board board;
        const int stop = 44 + static_cast<int>(rng() % 12);
        PlayRandomlyUntil(board, rng, stop);
        Board fresh;
        std::string error;
        ASSERT_TRUE(fresh.SetUpFromText(board.ToText(), error)) << error;
        Plain plain = FromBoard(fresh);
        const std::uint64_t mine = Perft(fresh, 6);
        EXPECT_EQ(mine, plain.Count(6)) << fresh.ToText();
        // Count the positions whose tree holds a pass, to be sure the case is
        // exercised.
        Board probe = fresh;
        if (probe.m_legalMoves[probe.m_moveNumber].empty())
            ++positions_with_pass;
        for (Move m : fresh.m_legalMoves[fresh.m_moveNumber]) {
            probe.PlayMove(m);
            if (probe.m_legalMoves[probe.m_moveNumber].empty())
                ++positions_with_pass;
            probe.TakeBack();
        }
    }
    EXPECT_GT(positions_with_pass, 0);
}

}  // namespace
