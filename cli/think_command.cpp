// think: the computer's decision for each position read from standard input,
// made exactly as in a game (the stage follows from the disc count).
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "cli/commands.h"
#include "cli/position_lines.h"
#include "engine/computer_player.h"

namespace {

constexpr const char* kUsage =
    "usage: larkstonefold-cli think < LINES   (each line: POSITION SIDE [COMPUTER])\n";

// The computer plays the side to move unless the line names its colour.
bool TakeComputerColour(PositionLine& line, std::string& error) {
    line.board.m_computerColor = line.board.m_sideToMove;
    if (line.extra.empty()) {
        return true;
    }
    const std::string& colour = line.extra.front();
    if (colour != "X" && colour != "O") {
        error = "the computer's colour is '" + colour + "', not X or O";
        return false;
    }
    line.board.m_computerColor = colour == "X" ? Black : White;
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
    PositionLineReader reader(in, 1, "[COMPUTER]");
    for (PositionLine line;;) {
        const PositionLineReader::Status status = reader.Next(line);
        if (status == PositionLineReader::Status::End) {
            break;
        }
        std::string error = reader.Error();
        if (status == PositionLineReader::Status::Malformed || !TakeComputerColour(line, error)) {
            err << "larkstonefold-cli think: line " << line.number << ": " << error << "\n"
                << kUsage;
            return kUsageError;
        }
        Board& board = line.board;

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
