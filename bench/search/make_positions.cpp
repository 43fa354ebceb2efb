// Writes the search benchmark's position set to standard output: for each
// move number of the set, positions from random play and from games the
// computer plays against itself after a few random opening moves (its moves
// chosen by Think, as in a game). Random positions at moves 42, 43, 46 and
// 49 are taken from the think benchmark's set when its file is given.
//
//   make_search_positions [bench/engine/positions.txt] > bench/search/positions.txt
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/random_play.h"
#include "engine/computer_player.h"

namespace {

constexpr int kMoveNumbers[] = {30, 36, 42, 43, 46, 49};
constexpr int kRandomPerMoveNumber = 6;
constexpr int kSelfPlayPerMoveNumber = 6;

bool Wanted(const Board& board, int moveNumber) {
    return board.m_moveNumber == moveNumber && board.m_legalMoves[moveNumber].size() >= 2;
}

// The positions of the think benchmark's file, by move number.
std::map<int, std::vector<std::string>> ReadEnginePositions(const char* path) {
    std::map<int, std::vector<std::string>> positions;
    std::ifstream in(path);
    if (!in) {
        std::cerr << "make_search_positions: cannot read " << path << "\n";
        return positions;
    }
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        Board board;
        std::string error;
        if (board.SetUpFromText(line, error)) {
            positions[board.m_moveNumber].push_back(line);
        } else {
            std::cerr << "make_search_positions: " << path << ": " << error << "\n";
        }
    }
    return positions;
}

}  // namespace

int main(int argc, char** argv) {
    std::mt19937 random(20240611);
    std::map<int, std::vector<std::string>> randomPlay;
    if (argc > 1) {
        randomPlay = ReadEnginePositions(argv[1]);
    }
    std::map<int, std::string> randomOrigin;
    for (int moveNumber : kMoveNumbers) {
        randomOrigin[moveNumber] = randomPlay[moveNumber].empty() ? "random" : "random-think-set";
        // One position per game, so the positions are unrelated.
        while (static_cast<int>(randomPlay[moveNumber].size()) < kRandomPerMoveNumber) {
            Board board;
            PlayRandomlyUntil(board, random, moveNumber);
            if (Wanted(board, moveNumber)) {
                randomPlay[moveNumber].push_back(board.ToText());
            }
        }
    }

    // Each self-play game gives a position at every move number of the set
    // it passes with a real choice, until every number has enough.
    std::map<int, std::vector<std::string>> selfPlay;
    auto needMore = [&] {
        for (int moveNumber : kMoveNumbers) {
            if (static_cast<int>(selfPlay[moveNumber].size()) < kSelfPlayPerMoveNumber) {
                return true;
            }
        }
        return false;
    };
    ComputerPlayer computer;
    while (needMore()) {
        Board board;
        const int openingMoves = 6 + static_cast<int>(random() % 5);
        PlayRandomlyUntil(board, random, openingMoves);
        while (!board.IsGameOver()) {
            for (int moveNumber : kMoveNumbers) {
                if (Wanted(board, moveNumber) &&
                    static_cast<int>(selfPlay[moveNumber].size()) < kSelfPlayPerMoveNumber) {
                    selfPlay[moveNumber].push_back(board.ToText());
                }
            }
            board.m_computerColor = board.m_sideToMove;
            computer.Think(board);
        }
    }

    std::cout << "# The search benchmark's positions: move number, position (A1..H1, A2..H8;\n"
                 "# X black, O white, - empty), the side to move (the computer), and where\n"
                 "# the position comes from: random play (random-think-set: the think\n"
                 "# benchmark's random positions), or self-play, a game of the computer\n"
                 "# against itself after a few random opening moves. Made by\n"
                 "# make_search_positions.\n";
    for (int moveNumber : kMoveNumbers) {
        for (const std::string& text : randomPlay[moveNumber]) {
            std::cout << moveNumber << ' ' << text << ' ' << randomOrigin[moveNumber] << '\n';
        }
        for (const std::string& text : selfPlay[moveNumber]) {
            std::cout << moveNumber << ' ' << text << " self-play\n";
        }
    }
    return 0;
}
