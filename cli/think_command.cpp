// think: the computer's decision for each position read from standard input,
// made exactly as in a game (the stage follows from the disc count).
#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "cli/commands.h"
#include "engine/computer_player.h"

namespace {

constexpr const char* kUsage =
    "usage: larkstonefold-cli think < LINES   (each line: POSITION SIDE [COMPUTER])\n";

// Parses "POSITION SIDE [COMPUTER]"; false with a reason on anything else.
bool SetUpFromLine(const std::string& line, Board& board, std::string& error) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) {
        words.push_back(word);
    }
    if (words.size() != 2 && words.size() != 3) {
        error =
            "expected POSITION SIDE [COMPUTER], found " + std::to_string(words.size()) + " fields";
        return false;
    }
    if (!board.SetUpFromText(words[0] + " " + words[1], error)) {
        return false;
    }
    board.m_computerColor = board.m_sideToMove;
    if (words.size() == 3) {
        if (words[2] != "X" && words[2] != "O") {
            error = "the computer's colour is '" + words[2] + "', not X or O";
            return false;
        }
        board.m_computerColor = words[2] == "X" ? Black : White;
    }
    return true;
}

}  // namespace

int RunThink(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << "larkstonefold-cli think: takes no arguments, reads positions from standard "
               "input\n"
            << kUsage;
        return kUsageError;
    }
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') {
            continue;
        }
        Board board;
        std::string error;
        if (!SetUpFromLine(line, board, error)) {
            err << "larkstonefold-cli think: line " << lineNumber << ": " << error << "\n"
                << kUsage;
            return kUsageError;
        }

        ComputerPlayer computer;
        const auto start = std::chrono::steady_clock::now();
        const bool placed = computer.Think(board);
        const auto elapsed = std::chrono::steady_clock::now() - start;

        out << (placed ? MoveToText(computer.m_chosenMove) : "pass") << '\t';
        if (computer.m_searchRan) {
            out << computer.m_rootValue;
        } else {
            out << '-';
        }
        out << '\t' << computer.m_searchCalls << '\t'
            << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << std::endl;
    }
    return 0;
}
