// Positions for comparing the fast search with the plain one: from random
// games (every stage, passes included), random fillings, and a few built by
// hand.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/random_play.h"

namespace search_test {

inline Board FromText(const std::string& text) {
    Board board;
    std::string error;
    EXPECT_TRUE(board.SetUpFromText(text, error)) << error << ": " << text;
    return board;
}

// Every position of random games from the start (the finished one included),
// as text. Passes are played where they are forced, so some positions have a
// side to move without a move.
inline std::vector<std::string> RandomGamePositions(unsigned seed, int games) {
    std::mt19937 random(seed);
    std::vector<std::string> positions;
    for (int g = 0; g < games; ++g) {
        Board board;
        do {
            positions.push_back(board.ToText());
        } while (PlayRandomHalfMove(board, random));
    }
    return positions;
}

// Positions of random games with a given number of empty squares.
inline std::vector<std::string> PositionsWithEmpties(unsigned seed, int empties, int count) {
    std::vector<std::string> found;
    std::mt19937 random(seed);
    while (static_cast<int>(found.size()) < count) {
        Board board;
        while (board.m_discCounts[1] > empties && PlayRandomHalfMove(board, random)) {
        }
        if (board.m_discCounts[1] == empties) {
            found.push_back(board.ToText());
        }
    }
    return found;
}

// Random cells, not necessarily reachable in a game: full edges, lone
// colours and crowded corners turn up far more often than in play.
inline std::string RandomFilling(std::mt19937& random) {
    std::uniform_int_distribution<int> percent(0, 100);
    const int emptyShare = percent(random);
    const int blackShare = percent(random);
    std::string text;
    int discs = 0;
    while (discs < 4) {
        text.clear();
        discs = 0;
        for (int i = 0; i < 64; ++i) {
            if (percent(random) < emptyShare) {
                text.push_back('-');
            } else {
                text.push_back(percent(random) < blackShare ? 'X' : 'O');
                ++discs;
            }
        }
    }
    text += random() % 2 ? " X" : " O";
    return text;
}

}  // namespace search_test
