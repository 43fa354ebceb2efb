#include "board/board.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

Move M(const char* text) {
    Move move{};
    EXPECT_TRUE(ParseMove(text, move)) << text;
    return move;
}

std::vector<std::string> MovesText(const Board& board) {
    std::vector<std::string> out;
    for (Move m : board.m_legalMoves[board.m_moveNumber]) {
        out.push_back(MoveToText(m));
    }
    return out;
}

Board FromText(const std::string& text) {
    Board board;
    std::string error;
    EXPECT_TRUE(board.SetUpFromText(text, error)) << error;
    return board;
}

// Everything a recount from the cells alone can check.
void ExpectConsistent(const Board& board) {
    std::array<int, 3> counts{0, 0, 0};
    for (int x = 0; x <= 9; ++x) {
        for (int y = 0; y <= 9; ++y) {
            const int cell = board.m_cells[SquareIndex(x, y)];
            const bool border = x == 0 || x == 9 || y == 0 || y == 9;
            if (border) {
                ASSERT_EQ(cell, Wall);
                continue;
            }
            ASSERT_TRUE(cell == Empty || cell == Black || cell == White);
            counts[cell + 1] += 1;
            int empties = 0;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    if ((dx != 0 || dy != 0) &&
                        board.m_cells[SquareIndex(x + dx, y + dy)] == Empty) {
                        ++empties;
                    }
                }
            }
            ASSERT_EQ(board.m_emptyNeighbours[SquareIndex(x, y)], empties) << x << "," << y;
            ASSERT_EQ(board.m_flipMasks[board.m_moveNumber][SquareIndex(x, y)],
                      board.FlipMask({x, y}, board.m_sideToMove));
        }
    }
    ASSERT_EQ(board.m_discCounts, counts);
    ASSERT_EQ(board.m_moveNumber, 60 - counts[1]);
    std::vector<Move> expected;
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            if (board.FlipMask({x, y}, board.m_sideToMove) != 0) {
                expected.push_back({x, y});
            }
        }
    }
    ASSERT_EQ(board.m_legalMoves[board.m_moveNumber], expected);
}

TEST(Board, StartingPosition) {
    Board board;
    EXPECT_EQ(board.m_sideToMove, Black);
    EXPECT_EQ(board.m_moveNumber, 0);
    EXPECT_EQ(board.m_discCounts, (std::array<int, 3>{2, 60, 2}));
    EXPECT_EQ(MovesText(board), (std::vector<std::string>{"c4", "d3", "e6", "f5"}));
    const auto& masks = board.m_flipMasks[0];
    EXPECT_EQ(masks[SquareIndex(M("c4"))], 0x40);
    EXPECT_EQ(masks[SquareIndex(M("d3"))], 0x10);
    EXPECT_EQ(masks[SquareIndex(M("e6"))], 0x01);
    EXPECT_EQ(masks[SquareIndex(M("f5"))], 0x04);
    EXPECT_EQ(board.m_emptyNeighbours[SquareIndex(M("a1"))], 3);
    EXPECT_EQ(board.m_emptyNeighbours[SquareIndex(M("d3"))], 6);
    EXPECT_TRUE(board.m_history.empty());
    EXPECT_EQ(board.m_cells[SquareIndex(M("d4"))], White);
    EXPECT_EQ(board.m_cells[SquareIndex(M("e4"))], Black);
    ExpectConsistent(board);
}

TEST(Board, FlipMaskCases) {
    struct Case {
        const char* name;
        const char* position;
        const char* square;
        int color;
        int mask;
    };
    // Rows are written top to bottom, A..H within a row.
    const Case cases[] = {
        // A run of white ending at the border: no flip to the right of a1.
        {"run ends at wall",
         "-OOOOOOO"
         "--------"
         "--------"
         "---XO---"
         "---OX---"
         "--------"
         "--------"
         "-------- X",
         "a1", Black, 0},
        // A run of white ending at an empty square.
        {"run ends at empty",
         "-OO-X---"
         "--------"
         "--------"
         "---XO---"
         "---OX---"
         "--------"
         "--------"
         "-------- X",
         "a1", Black, 0},
        {"run closed by own disc",
         "-OOX----"
         "--------"
         "--------"
         "---XO---"
         "---OX---"
         "--------"
         "--------"
         "-------- X",
         "a1", Black, 0x40},
        // d4 is occupied and flanked both ways.
        {"occupied square",
         "--------"
         "--------"
         "--------"
         "--XOX---"
         "---OX---"
         "--------"
         "--------"
         "-------- X",
         "d4", Black, 0},
        // e5 surrounded by white discs, each closed by black.
        {"all eight directions",
         "--------"
         "--X-X-X-"
         "---OOO--"
         "--XO-OX-"
         "---OOO--"
         "--X-X-X-"
         "--------"
         "-------- X",
         "e4", Black, 0xFF},
        // Corner h8 looking into the border on three sides.
        {"corner into the wall",
         "--------"
         "--------"
         "--------"
         "---XO---"
         "---OX---"
         "-----X--"
         "------O-"
         "-------- X",
         "h8", Black, 0x02},
    };
    for (const Case& c : cases) {
        Board board = FromText(c.position);
        EXPECT_EQ(board.FlipMask(M(c.square), c.color), c.mask) << c.name;
    }
}

TEST(Board, PlayD3AndTakeBack) {
    Board board;
    const Board start = board;
    ASSERT_TRUE(board.PlayMove(M("d3")));
    ASSERT_EQ(board.m_history.size(), 1u);
    const std::vector<FlipRecord> expected{{4, 3, Black}, {4, 4, Black}};
    EXPECT_EQ(std::vector<FlipRecord>(board.m_history[0].begin(), board.m_history[0].end()),
              expected);
    EXPECT_EQ(board.m_discCounts, (std::array<int, 3>{1, 59, 4}));
    EXPECT_EQ(board.m_sideToMove, White);
    EXPECT_EQ(board.m_moveNumber, 1);
    EXPECT_EQ(MovesText(board), (std::vector<std::string>{"c3", "c5", "e3"}));
    ASSERT_TRUE(board.TakeBack());
    EXPECT_EQ(board.m_cells, start.m_cells);
    EXPECT_EQ(board.m_emptyNeighbours, start.m_emptyNeighbours);
    EXPECT_EQ(board.m_discCounts, (std::array<int, 3>{2, 60, 2}));
    EXPECT_EQ(MovesText(board), (std::vector<std::string>{"c4", "d3", "e6", "f5"}));
    EXPECT_FALSE(board.TakeBack());
}

TEST(Board, FlipListOrderFollowsDirectionOrder) {
    Board board;
    for (const char* m : {"d3", "c3", "c4"}) {
        ASSERT_TRUE(board.PlayMove(M(m))) << m;
    }
    ASSERT_TRUE(board.PlayMove(M("e3")));
    const FlipList& last = board.m_history.back();
    const std::vector<FlipRecord> expected{{5, 3, White}, {5, 4, White}, {4, 3, White}};
    EXPECT_EQ(std::vector<FlipRecord>(last.begin(), last.end()), expected);
    EXPECT_EQ(board.m_discCounts, (std::array<int, 3>{5, 56, 3}));
}

TEST(Board, RefusedMovesChangeNothing) {
    for (Move move :
         {Move{4, 4}, Move{1, 1}, Move{0, 3}, Move{9, 3}, Move{3, 0}, Move{3, 9}, Move{-5, 100}}) {
        Board board;
        const Board before = board;
        EXPECT_FALSE(board.PlayMove(move)) << move.x << "," << move.y;
        EXPECT_EQ(board.m_cells, before.m_cells);
        EXPECT_EQ(board.m_history.size(), 0u);
        EXPECT_EQ(board.m_sideToMove, before.m_sideToMove);
    }
}

TEST(Board, PassAndGameOver) {
    // White has no move (nothing white flanks a1, h7 or h8); Black can play
    // d1 over the two white discs.
    Board board = FromText(
        "XOO-----"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------"
        "-------X"
        "-------X O");
    EXPECT_TRUE(board.m_legalMoves[board.m_moveNumber].empty());
    EXPECT_FALSE(board.IsGameOver());
    const int before = board.m_moveNumber;
    ASSERT_TRUE(board.Pass());
    EXPECT_EQ(board.m_moveNumber, before);
    EXPECT_EQ(board.m_sideToMove, Black);
    ASSERT_EQ(board.m_history.size(), 1u);
    EXPECT_TRUE(board.m_history[0].empty());
    EXPECT_FALSE(board.m_legalMoves[board.m_moveNumber].empty());
    EXPECT_FALSE(board.Pass()) << "black can move";
    ASSERT_TRUE(board.TakeBack());
    EXPECT_EQ(board.m_sideToMove, White);
    EXPECT_TRUE(board.m_legalMoves[board.m_moveNumber].empty());
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            EXPECT_EQ(board.m_flipMasks[board.m_moveNumber][SquareIndex(x, y)], 0);
        }
    }
    EXPECT_FALSE(board.TakeBack()) << "nothing before the set-up position";

    // Neither side can move: the game is over and Pass refuses.
    Board over = FromText(
        "XXXX----"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------"
        "-------- O");
    EXPECT_TRUE(over.IsGameOver());
    EXPECT_FALSE(over.Pass());

    // A four-disc position where the side to move must pass: the pass can be
    // taken back although no stone has been placed since the set-up.
    Board early = FromText(
        "XOO-----"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------"
        "-------X O");
    ASSERT_EQ(early.m_moveNumber, 0);
    ASSERT_TRUE(early.Pass());
    ASSERT_TRUE(early.TakeBack());
    EXPECT_EQ(early.m_sideToMove, White);
    EXPECT_TRUE(early.m_history.empty());
    EXPECT_FALSE(early.TakeBack());

    // A full board is over whatever the rest.
    Board full = FromText(std::string(64, 'X') + " O");
    EXPECT_EQ(full.m_moveNumber, 60);
    EXPECT_TRUE(full.IsGameOver());
    EXPECT_TRUE(full.m_legalMoves[60].empty());
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            EXPECT_EQ(full.m_flipMasks[60][SquareIndex(x, y)], 0);
        }
    }
}

TEST(Board, SetUpFromTextRefusals) {
    const std::string start = "---------------------------OX------XO--------------------------- X";
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {start.substr(0, 65), "too short"},
        {start + " ", "too long"},
        {start.substr(0, 10) + "x" + start.substr(11), "other character"},
        {start.substr(0, 64) + "-X", "no blank"},
        {start.substr(0, 65) + "B", "bad side"},
        {std::string(64, '-') + " X", "too few discs"},
        {"XXX" + std::string(61, '-') + " X", "three discs"},
    };
    for (const Case& c : cases) {
        Board board;
        ASSERT_TRUE(board.PlayMove({4, 3}));
        const Board before = board;
        std::string error;
        EXPECT_FALSE(board.SetUpFromText(c.text, error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
        EXPECT_EQ(board.m_cells, before.m_cells) << c.why;
        EXPECT_EQ(board.m_moveNumber, 1) << c.why;
        EXPECT_EQ(board.m_history.size(), 1u) << c.why;
    }
    Board board = FromText(start);
    EXPECT_EQ(board.ToText(), start);
    EXPECT_EQ(board.m_moveNumber, 0);
    ExpectConsistent(board);
}

TEST(Board, SetUpPositionPlaysAndTakesBackToItself) {
    Board played;
    for (const char* m : {"d3", "c3", "c4", "e3", "f2"}) {
        ASSERT_TRUE(played.PlayMove(M(m))) << m;
    }
    const std::string text = played.ToText();
    Board board = FromText(text);
    EXPECT_EQ(board.m_moveNumber, 5);
    EXPECT_EQ(board.m_sideToMove, White);
    EXPECT_EQ(board.m_cells, played.m_cells);
    EXPECT_EQ(board.m_emptyNeighbours, played.m_emptyNeighbours);
    EXPECT_EQ(board.m_discCounts, played.m_discCounts);
    EXPECT_EQ(board.m_legalMoves[5], played.m_legalMoves[5]);
    ExpectConsistent(board);
    ASSERT_TRUE(board.PlayMove(board.m_legalMoves[board.m_moveNumber].front()));
    ExpectConsistent(board);
    ASSERT_TRUE(board.TakeBack());
    EXPECT_EQ(board.ToText(), text);
    EXPECT_EQ(board.m_emptyNeighbours, played.m_emptyNeighbours);
    EXPECT_FALSE(board.TakeBack()) << "the set-up position has no history";
}

// Long random games with passes, checked against a recount after every
// half-move, then taken back to the start one half-move at a time.
TEST(Board, RandomGamesStayConsistent) {
    std::mt19937 rng(20261216);
    int passes = 0;
    for (int game = 0; game < 300; ++game) {
        Board board;
        const Board start = board;
        std::vector<std::string> positions{board.ToText()};
        while (!board.IsGameOver()) {
            const auto& moves = board.m_legalMoves[board.m_moveNumber];
            if (moves.empty()) {
                ASSERT_TRUE(board.Pass());
                ++passes;
            } else {
                const Move m = moves[rng() % moves.size()];
                ASSERT_TRUE(board.PlayMove(m));
                const std::vector<FlipRecord> placed = board.PlacedStones();
                ASSERT_EQ(placed.size(), static_cast<std::size_t>(board.m_moveNumber));
                ASSERT_EQ(placed.back(), (FlipRecord{m.x, m.y, -board.m_sideToMove}));
            }
            if (!board.m_legalMoves[board.m_moveNumber].empty()) {
                ASSERT_FALSE(board.Pass()) << "a side with a move cannot pass";
            }
            ExpectConsistent(board);
            if (::testing::Test::HasFatalFailure())
                return;
            positions.push_back(board.ToText());
        }
        EXPECT_FALSE(board.Pass());
        positions.pop_back();
        while (board.TakeBack()) {
            ASSERT_EQ(board.ToText(), positions.back());
            positions.pop_back();
            ExpectConsistent(board);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        EXPECT_TRUE(positions.empty());
        EXPECT_EQ(board.m_cells, start.m_cells);
        EXPECT_EQ(board.m_emptyNeighbours, start.m_emptyNeighbours);
        EXPECT_EQ(board.m_discCounts, (std::array<int, 3>{2, 60, 2}));
        EXPECT_EQ(board.m_sideToMove, Black);
        EXPECT_TRUE(board.m_history.empty());
    }
    EXPECT_GT(passes, 0) << "the games should include passes";
}

TEST(Board, MoveNotation) {
    Move m{};
    EXPECT_TRUE(ParseMove("D3", m));
    EXPECT_EQ(m, (Move{4, 3}));
    EXPECT_TRUE(ParseMove("h8", m));
    EXPECT_EQ(m, (Move{8, 8}));
    for (const char* bad : {"", "d", "d9", "i1", "d0", "d33", "3d"}) {
        EXPECT_FALSE(ParseMove(bad, m)) << bad;
    }
    EXPECT_EQ(MoveToText({1, 1}), "a1");
}

}  // namespace
