// think: the computer's decision for each position read from standard input,
// made exactly as in a game (the stage follows from the disc count), at the
// standard strength or another.
#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "cli/commands.h"
#include "cli/learned_weights_notice.h"
#include "cli/number_argument.h"
#include "cli/position_lines.h"
#include "engine/computer_player.h"
#include "engine/fast/engine.h"
#include "engine/strength.h"

namespace {

constexpr const char* kUsage =
    "usage: larkstonefold-cli think [--level N] [--seed S] [--threads T] < LINES\n"
    "       (each line: POSITION SIDE [COMPUTER]; N 1..6, default 4)\n";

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
    int level = kStandardLevel;
    // The levels that pick among near-best moves do so the same way on every
    // run unless told otherwise.
    std::uint32_t seed = 1;
    long long threads = fast::HardwareThreads();
    for (std::size_t i = 0; i < args.size(); ++i) {
        long long value = 0;
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--level") {
            if (!hasValue ||
                !ParseNumberArgument(args[i + 1], kWeakestLevel, kStrongestLevel, value)) {
                err << "larkstonefold-cli think: --level takes a number from " << kWeakestLevel
                    << " to " << kStrongestLevel << "\n"
                    << kUsage;
                return kUsageError;
            }
            level = static_cast<int>(value);
        } else if (args[i] == "--seed") {
            if (!hasValue || !ParseNumberArgument(args[i + 1], 0, 4294967295LL, value)) {
                err << "larkstonefold-cli think: --seed takes a number from 0 to 4294967295\n"
                    << kUsage;
                return kUsageError;
            }
            seed = static_cast<std::uint32_t>(value);
        } else if (args[i] == "--threads") {
            if (!hasValue || !ParseNumberArgument(args[i + 1], 1, kMostThreads, threads)) {
                err << "larkstonefold-cli think: --threads takes a number from 1 to "
                    << kMostThreads << "\n"
                    << kUsage;
                return kUsageError;
            }
        } else {
            err << "larkstonefold-cli think: unknown argument '" << args[i]
                << "'; positions are read from standard input\n"
                << kUsage;
            return kUsageError;
        }
        ++i;
    }
    if (level > kStandardLevel) {
        NoteMissingLearnedWeights(
            err, "think",
            "levels 5 and 6 value positions by the midgame features instead (weaker play)");
    }
    std::mt19937 random(seed);
    fast::Engine engine(fast::Engine::kDefaultTableBytes, static_cast<int>(threads));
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

        // Printed as solve prints it: "pass" when the side to move has no move
        // but the game goes on, "none" when it is over.
        const bool over = board.IsGameOver();
        ComputerPlayer computer;
        computer.m_engine = &engine;
        const auto start = std::chrono::steady_clock::now();
        const Decision decision = DecideAtLevel(computer, board, level, random);
        const auto elapsed = std::chrono::steady_clock::now() - start;

        out << (decision.placed ? MoveToText(decision.move) : over ? "none" : "pass") << '\t';
        if (decision.searched) {
            out << decision.value;
        } else {
            out << '-';
        }
        out << '\t' << decision.nodes << '\t'
            << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << std::endl;
    }
    return 0;
}
