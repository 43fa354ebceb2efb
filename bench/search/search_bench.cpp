// The computer's decision with the plain search and with the fast one, on the
// same positions in the same run: per move number the median and slowest
// times and their ratios, every decision checked to be the same. Then the
// solver on the published FFO endgame positions 40 to 49.
//
//   search_bench [--positions FILE] [--suite FILE] [--move N]... [--no-suite]
//                [--no-reference]
//
// The plain search needs up to tens of seconds for some positions at move
// 43; the whole run takes several minutes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/computer_player.h"
#include "engine/fast/engine.h"

namespace {

struct Timed {
    double milliseconds;
    Move move;
    int rootValue;
    std::uint64_t nodes;
};

Timed TimedThink(ComputerPlayer& player, const Board& position) {
    Board board = position;
    const auto start = std::chrono::steady_clock::now();
    const Decision decision = player.Decide(board);
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    return {elapsed.count(), decision.move, decision.value, decision.nodes};
}

// The machine is shared, so a decision is timed up to three times (while the
// runs so far took under two seconds in all) and the quickest run counts.
// The fast search's table is emptied before each run, so no run profits from
// an earlier one.
Timed BestOfRuns(ComputerPlayer& player, const Board& position) {
    Timed best{};
    double total = 0;
    for (int run = 0; run < 3 && total < 2000; ++run) {
        if (player.m_engine != nullptr) {
            player.m_engine->ClearTable();
        }
        const Timed timed = TimedThink(player, position);
        total += timed.milliseconds;
        if (run == 0 || timed.milliseconds < best.milliseconds) {
            best = timed;
        }
    }
    return best;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Max(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

struct Row {
    std::vector<double> reference;
    std::vector<double> fast;
    std::vector<double> ratios;
};

int RunPositions(const std::string& path, const std::set<int>& moves, bool withReference) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "search_bench: cannot read %s\n", path.c_str());
        return 2;
    }
    fast::Engine engine(fast::Engine::kDefaultTableBytes, fast::HardwareThreads());
    ComputerPlayer fastPlayer;
    fastPlayer.m_engine = &engine;
    {
        // The fast search makes its table on the first decision; a game pays
        // that once, so it stays out of the timing.
        Board warmUp;
        fastPlayer.m_midgameDepth = 1;
        fastPlayer.Think(warmUp);
        fastPlayer.m_midgameDepth = ComputerPlayer().m_midgameDepth;
    }
    // No engine: the plain search alone.
    ComputerPlayer referencePlayer;

    std::map<int, Row> rows;
    int mismatches = 0;
    int lineNumber = 0;
    std::printf("%-4s %-66s %-16s %6s %12s %10s %10s %9s %8s\n", "move", "position", "origin",
                "choice", "plain ms", "fast ms", "ratio", "nodes", "value");
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        int moveNumber = 0;
        std::string squares;
        std::string side;
        std::string origin;
        fields >> moveNumber >> squares >> side >> origin;
        Board board;
        std::string error;
        if (!board.SetUpFromText(squares + " " + side, error)) {
            std::fprintf(stderr, "search_bench: %s:%d: %s\n", path.c_str(), lineNumber,
                         error.c_str());
            return 2;
        }
        if (!moves.empty() && moves.count(moveNumber) == 0) {
            continue;
        }
        board.m_computerColor = board.m_sideToMove;

        const Timed fast = BestOfRuns(fastPlayer, board);
        Row& row = rows[moveNumber];
        row.fast.push_back(fast.milliseconds);
        std::printf("%-4d %s %-16s %6s", moveNumber, board.ToText().c_str(), origin.c_str(),
                    MoveToText(fast.move).c_str());
        if (withReference) {
            const Timed reference = BestOfRuns(referencePlayer, board);
            row.reference.push_back(reference.milliseconds);
            row.ratios.push_back(reference.milliseconds / fast.milliseconds);
            std::printf(" %12.1f %10.2f %10.1f", reference.milliseconds, fast.milliseconds,
                        reference.milliseconds / fast.milliseconds);
            if (reference.move != fast.move || reference.rootValue != fast.rootValue) {
                ++mismatches;
                std::printf("  DIFFERENT: plain %s %d, fast %s %d",
                            MoveToText(reference.move).c_str(), reference.rootValue,
                            MoveToText(fast.move).c_str(), fast.rootValue);
            }
        } else {
            std::printf(" %12s %10.2f %10s", "-", fast.milliseconds, "-");
        }
        std::printf(" %9llu %8d\n", static_cast<unsigned long long>(fast.nodes), fast.rootValue);
        std::fflush(stdout);
    }

    std::printf(
        "\n| move | positions | plain median ms | plain max ms | fast median ms | fast max ms | "
        "median ratio | max ratio | least ratio |\n"
        "|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& [moveNumber, row] : rows) {
        std::printf("| %d | %zu |", moveNumber, row.fast.size());
        if (withReference) {
            std::printf(" %.1f | %.1f | %.2f | %.2f | %.0fx | %.0fx | %.0fx |\n",
                        Median(row.reference), Max(row.reference), Median(row.fast), Max(row.fast),
                        Median(row.reference) / Median(row.fast),
                        Max(row.reference) / Max(row.fast),
                        *std::min_element(row.ratios.begin(), row.ratios.end()));
        } else {
            std::printf(" - | - | %.2f | %.2f | - | - | - |\n", Median(row.fast), Max(row.fast));
        }
    }
    std::printf(
        "\nTimes: the quickest of up to three runs (while under 2 s in all), the fast search's "
        "table emptied before each.\nmedian ratio: plain median / fast median; max ratio: plain "
        "slowest / fast slowest; least ratio: the smallest ratio of any one position.\n");
    if (mismatches > 0) {
        std::printf("%d decisions differ\n", mismatches);
        return 1;
    }
    if (withReference) {
        std::printf("every decision and root value is the same\n");
    }
    return 0;
}

int RunSuite(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "search_bench: cannot read %s\n", path.c_str());
        return 2;
    }
    fast::Engine search;
    std::printf(
        "\n| FFO | empties | move | score | published | nodes | ms | nodes/s |\n"
        "|---|---:|---|---:|---|---:|---:|---:|\n");
    int wrong = 0;
    double totalMilliseconds = 0;
    std::uint64_t totalNodes = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string id, squares, side, bestMoves;
        int score = 0;
        fields >> id >> squares >> side >> bestMoves >> score;
        if (id > "ffo49") {
            continue;
        }
        Board board;
        std::string error;
        if (!board.SetUpFromText(squares + " " + side, error)) {
            std::fprintf(stderr, "search_bench: %s: %s: %s\n", path.c_str(), id.c_str(),
                         error.c_str());
            return 2;
        }
        const std::uint64_t nodesBefore = search.Nodes();
        const auto start = std::chrono::steady_clock::now();
        const fast::SolveResult result = search.Solve(board);
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        const std::uint64_t nodes = search.Nodes() - nodesBefore;
        std::string move = MoveToText(result.move);
        std::string upper = move;
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const bool right = result.score == score &&
                           ("," + bestMoves + ",").find("," + upper + ",") != std::string::npos;
        wrong += !right;
        totalMilliseconds += elapsed.count();
        totalNodes += nodes;
        std::printf("| %s | %d | %s | %d | %s %d%s | %llu | %.0f | %.1fM |\n", id.c_str(),
                    board.m_discCounts[1], move.c_str(), result.score, bestMoves.c_str(), score,
                    right ? "" : " WRONG", static_cast<unsigned long long>(nodes), elapsed.count(),
                    static_cast<double>(nodes) / elapsed.count() / 1000);
        std::fflush(stdout);
    }
    std::printf("| all | | | | | %llu | %.0f | %.1fM |\n",
                static_cast<unsigned long long>(totalNodes), totalMilliseconds,
                static_cast<double>(totalNodes) / totalMilliseconds / 1000);
    return wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string positions = LARKSTONEFOLD_SEARCH_POSITIONS;
    std::string suite = LARKSTONEFOLD_FFO_SUITE;
    std::set<int> moves;
    bool withSuite = true;
    bool withReference = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--positions" && i + 1 < argc) {
            positions = argv[++i];
        } else if (arg == "--suite" && i + 1 < argc) {
            suite = argv[++i];
        } else if (arg == "--move" && i + 1 < argc) {
            moves.insert(std::atoi(argv[++i]));
        } else if (arg == "--no-suite") {
            withSuite = false;
        } else if (arg == "--no-reference") {
            withReference = false;
        } else if (arg.rfind("--benchmark", 0) == 0) {
            // Meant for the Google Benchmark programs run alongside.
        } else {
            std::fprintf(stderr,
                         "usage: search_bench [--positions FILE] [--suite FILE] [--move N]... "
                         "[--no-suite] [--no-reference]\n");
            return 2;
        }
    }
    int status = RunPositions(positions, moves, withReference);
    if (withSuite && status != 2) {
        status = std::max(status, RunSuite(suite));
    }
    return status;
}
