// bench: a fixed set of searches on one thread, each on an engine of its own,
// and the nodes they visited. The total is a signature of the engine's search:
// a change that alters any decision, value, move order or cut shows as a new
// number, and the tests compare it with the expected one. The time and the
// node rate say how fast this machine searched them.
#include <chrono>
#include <iostream>
#include <random>
#include <string>

#include "board/board.h"
#include "cli/commands.h"
#include "engine/computer_player.h"
#include "engine/fast/engine.h"
#include "engine/strength.h"

namespace {

constexpr const char* kUsage = "usage: larkstonefold-cli bench\n";

// Level 1 to 5: the computer's decision at that level (4: the game's own
// computer); kSolve: the exact score.
constexpr int kSolve = 0;

struct BenchPosition {
    int task;
    // A position as the tool writes them, or the moves from the start.
    const char* position;
};

bool SetUp(Board& board, const std::string& text, std::string& error) {
    if (text.find(' ') != std::string::npos) {
        return board.SetUpFromText(text, error);
    }
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        Move m;
        if (!ParseMove(text.substr(i, 2), m) || !board.PlayMove(m)) {
            error = "not a game from the start: " + text;
            return false;
        }
    }
    return true;
}

// Random and self-played games at the stages where each search decides:
// the midgame (the game's evaluation eight moves deep, the learned one ten),
// the win/loss/draw and exact searches of the game's computer, and solves.
constexpr BenchPosition kPositions[] = {
    {4, "c4c3c2d6f6d3e2d2"},
    {5, "f5d6c3d3c4f4f6f3e6e7"},
    {4, "---------X-OO-----XOOXO--OOOOXX-OOXXOX-X--XXX-X-OOXXOX----X--XX- X"},
    {5, "-OX-X---X-OXX---OXXOXXX--OOXO-----XOOO---XXOOO---OOOOO--O-X----- X"},
    {4, "-X-XXX---XXX-O-OXXXXXOO-XXOOOXO-X-XXXXX--X-OOO--X-O-OOO------OX- X"},
    {5, "---X-OX----XXX---X-XOXX---XOXXXO--OXXXOO-OOOOOOO-XXXXOOO----XXO- X"},
    {3, "-O-XXXXO--XXX-X--X-XXXX--OXOOXOO-OOOXO--O-XOOOOO---OOX-X--O--X-- X"},
    {2, "----------OO-O--X-OOO---OOOXOO---OOXXO---OOOOX---X-OOXXXXO-O--OO X"},
    {1, "-O-------O-O-O---OXOOO-X--OXOOXX-XOOXXXX-OOXOX---OOXX---O--X---- X"},
    {4, "-O-OXXX--OOXXX---OXOXXXX-X-XOOXO--XXOO---OXXXOOXO--OOOOO--OOOOOO X"},
    {4, "-XXX---X--O---XXOOOOOXXXOOXOXXX-XOOXOXX---OOXX-X--XOOXOO-XXXOXXX O"},
    {4, "-X-O-XO-O-XOOO-O-OOXXXXXOOOOXXX--OOXOXXOXXOXOO-X-X-OOXX-O-X-OO-- O"},
    {4, "OOOO----OOOO-XXXOOOOOXX-OXOXXOO-OOOXX--O-XOXOXOXXXXXXOXXXOXXXX-X O"},
    {5, "OOO-OX--OOXOXXX-OOXXX-X--OOXOOX--OOOOXO--OOOXO-O-OOOOOO--O--XXX- X"},
    {kSolve, "---OOOO---OOOXX-XXOOXXXO-OXXOXO-OOXOOOXO-OXXOXXX--X-OOX--OX-O-X- X"},
    {kSolve, "X--OX-O--XXOXOOX--XXXXO-XXXXXOXOXXXOOO-XO-XOXOX---OOOO-X-O-OOXX- O"},
    {kSolve, "O--OOOOX-OOOOOOXOOXXOOOXOOXOOOXXOOOOOOXX---OOOOX----O--X-------- X"},
};

}  // namespace

int RunBench(const Arguments& args, std::istream&, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << "larkstonefold-cli bench: takes no arguments\n" << kUsage;
        return kUsageError;
    }
    std::uint64_t total = 0;
    const auto start = std::chrono::steady_clock::now();
    int number = 0;
    for (const BenchPosition& bench : kPositions) {
        ++number;
        Board board;
        std::string error;
        if (!SetUp(board, bench.position, error)) {
            err << "larkstonefold-cli bench: position " << number << ": " << error << "\n";
            return 1;
        }
        board.m_computerColor = board.m_sideToMove;
        fast::Engine engine;
        std::string move;
        std::string value;
        std::uint64_t nodes = 0;
        if (bench.task == kSolve) {
            const fast::SolveResult result = engine.Solve(board);
            move = result.kind == fast::SolveResult::Kind::kMove ? MoveToText(result.move) : "pass";
            value = std::to_string(result.score);
            nodes = engine.Nodes();
        } else {
            ComputerPlayer computer;
            computer.m_engine = &engine;
            // The levels that pick among near-best moves pick the same way
            // every time.
            std::mt19937 random(1);
            const Decision decision = DecideAtLevel(computer, board, bench.task, random);
            move = decision.placed ? MoveToText(decision.move) : "pass";
            value = decision.searched ? std::to_string(decision.value) : "-";
            nodes = decision.nodes;
        }
        total += nodes;
        out << number << '\t'
            << (bench.task == kSolve ? "solve" : "level " + std::to_string(bench.task)) << '\t'
            << move << '\t' << value << '\t' << nodes << '\n';
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out << "time\t" << static_cast<long long>(seconds * 1000) << " ms\t"
        << static_cast<long long>(static_cast<double>(total) / seconds) << " nodes/s\n";
    out << "nodes\t" << total << std::endl;
    return 0;
}
