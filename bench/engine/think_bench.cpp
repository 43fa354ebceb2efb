// Time of the computer's whole decision (Think) at the move numbers where the
// stages meet: 42 (midgame, depth 8), 43 and 46 (win/loss/draw to the end)
// and 49 (exact disc count to the end), over a fixed set of positions from
// random games. Prints each decision, so a faster search can show it decides
// the same, and per move number the median and maximum time and the Search
// calls per second.
//
//   think_bench [--positions FILE] [--move N]... [--generate]
//
// --generate prints a fresh position set (the checked-in positions.txt was
// made this way) instead of timing.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/random_play.h"
#include "engine/computer_player.h"
#include "engine/fast/engine.h"

namespace {

constexpr int kMoveNumbers[] = {42, 43, 46, 49};
constexpr int kPerMoveNumber = 12;

// Random legal play from the start; std::mt19937's output is fixed by the
// standard, so the same seed gives the same games everywhere.
void Generate() {
    std::mt19937 rng(20240607);
    std::cout << "# Positions from random games, made by think_bench --generate: POSITION SIDE,\n"
                 "# the side to move always with at least two moves. Also input for\n"
                 "# larkstonefold-cli think.\n";
    for (int target : kMoveNumbers) {
        std::cout << "# move " << target << "\n";
        for (int found = 0; found < kPerMoveNumber;) {
            Board board;
            PlayRandomlyUntil(board, rng, target);
            // Only positions where the computer has a choice, so a search runs.
            if (board.m_moveNumber == target && board.m_legalMoves[target].size() >= 2) {
                std::cout << board.ToText() << "\n";
                ++found;
            }
        }
    }
}

struct Timing {
    double milliseconds;
    std::uint64_t calls;
};

}  // namespace

int main(int argc, char** argv) {
    std::string path = LARKSTONEFOLD_THINK_POSITIONS;
    std::set<int> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--generate") {
            Generate();
            return 0;
        } else if (arg == "--positions" && i + 1 < argc) {
            path = argv[++i];
        } else if (arg == "--move" && i + 1 < argc) {
            only.insert(std::atoi(argv[++i]));
        } else if (arg.rfind("--benchmark", 0) == 0) {
            // Options meant for Google Benchmark programs run by the same script.
        } else {
            std::cerr << "usage: think_bench [--positions FILE] [--move N]... [--generate]\n";
            return 2;
        }
    }

    std::ifstream file(path);
    if (!file) {
        std::cerr << "think_bench: cannot open " << path << "\n";
        return 1;
    }
    std::map<int, std::vector<Timing>> byMoveNumber;
    // One engine for every decision, as a game has.
    fast::Engine engine(fast::Engine::kDefaultTableBytes, fast::HardwareThreads());
    std::string line;
    for (int lineNumber = 1; std::getline(file, line); ++lineNumber) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        Board board;
        std::string error;
        if (!board.SetUpFromText(line, error)) {
            std::cerr << "think_bench: " << path << " line " << lineNumber << ": " << error << "\n";
            return 1;
        }
        const int moveNumber = board.m_moveNumber;
        if (!only.empty() && only.count(moveNumber) == 0) {
            continue;
        }
        board.m_computerColor = board.m_sideToMove;
        ComputerPlayer computer;
        computer.m_engine = &engine;
        const auto start = std::chrono::steady_clock::now();
        const Decision decision = computer.Decide(board);
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        byMoveNumber[moveNumber].push_back({elapsed.count(), decision.nodes});
        std::printf("%2d  %s  %s %6d %12llu %10.1f ms\n", moveNumber, line.c_str(),
                    MoveToText(decision.move).c_str(), decision.value,
                    static_cast<unsigned long long>(decision.nodes), elapsed.count());
        std::fflush(stdout);
    }

    std::printf("\nmove  positions   median ms      max ms     Search calls/s\n");
    for (auto& [moveNumber, timings] : byMoveNumber) {
        std::vector<double> ms;
        double totalMs = 0;
        double totalCalls = 0;
        for (const Timing& t : timings) {
            ms.push_back(t.milliseconds);
            totalMs += t.milliseconds;
            totalCalls += static_cast<double>(t.calls);
        }
        std::sort(ms.begin(), ms.end());
        const std::size_t n = ms.size();
        const double median = n % 2 == 1 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
        std::printf("%4d %10zu %11.1f %11.1f %18.0f\n", moveNumber, n, median, ms.back(),
                    totalMs > 0 ? totalCalls / (totalMs / 1000.0) : 0.0);
    }
    return 0;
}
