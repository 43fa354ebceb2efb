// solve: each position read from standard input played out perfectly to the
// end: a best move, the final disc difference, and what it cost.
#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "board/board.h"
#include "cli/commands.h"
#include "cli/learned_weights_notice.h"
#include "cli/number_argument.h"
#include "cli/position_lines.h"
#include "engine/fast/engine.h"

namespace {

constexpr const char* kUsage =
    "usage: larkstonefold-cli solve [--threads N] [--table MB] < LINES   (each line: POSITION "
    "SIDE)\n";

// The table of positions a solve keeps, in MiB, unless --table says otherwise.
constexpr long long kDefaultTableMiB = 64;
constexpr long long kMostTableMiB = 16384;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int RunSolve(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err) {
    int threads = fast::HardwareThreads();
    long long tableMiB = kDefaultTableMiB;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--threads" && i + 1 < args.size()) {
            const std::string& value = args[++i];
            std::size_t used = 0;
            int parsed = 0;
            try {
                parsed = std::stoi(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != value.size() || parsed < 1 || parsed > kMostThreads) {
                err << "larkstonefold-cli solve: --threads wants a number from 1 to "
                    << kMostThreads << ", not '" << value << "'\n"
                    << kUsage;
                return kUsageError;
            }
            threads = parsed;
        } else if (args[i] == "--table" && i + 1 < args.size()) {
            const std::string& value = args[++i];
            if (!ParseNumberArgument(value, 1, kMostTableMiB, tableMiB)) {
                err << "larkstonefold-cli solve: --table wants a size in MiB from 1 to "
                    << kMostTableMiB << ", not '" << value << "'\n"
                    << kUsage;
                return kUsageError;
            }
        } else {
            err << "larkstonefold-cli solve: unexpected argument '" << args[i]
                << "'; positions are read from standard input\n"
                << kUsage;
            return kUsageError;
        }
    }
    // Every line is checked before the first (possibly long) solve starts.
    std::vector<PositionLine> lines;
    PositionLineReader reader(in);
    for (PositionLine line; reader.Next(line, err, "solve", kUsage);) {
        lines.push_back(std::move(line));
    }
    if (reader.Failed()) {
        return kUsageError;
    }

    std::unique_ptr<fast::Engine> engine;
    try {
        engine = std::make_unique<fast::Engine>(static_cast<std::size_t>(tableMiB) << 20, threads);
    } catch (const std::bad_alloc&) {
        err << "larkstonefold-cli solve: no memory for a table of " << tableMiB << " MiB\n";
        return 1;
    }
    fast::Engine& search = *engine;
    NoteMissingLearnedWeights(err, "solve",
                              "moves are ordered without them (slower, the same answers)");
    for (const PositionLine& line : lines) {
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t nodesBefore = search.Nodes();
        auto lastReport = start;
        SearchControl control;
        control.nodes = [&](std::uint64_t nodes) {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastReport >= std::chrono::seconds(1)) {
                lastReport = now;
                err << "solve: line " << line.number << ": " << nodes - nodesBefore << " nodes, "
                    << static_cast<long long>(SecondsSince(start)) << " s\n"
                    << std::flush;
            }
        };
        const fast::SolveResult result = search.Solve(line.board, control);
        const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);

        switch (result.kind) {
            case fast::SolveResult::Kind::kMove:
                out << MoveToText(result.move);
                break;
            case fast::SolveResult::Kind::kPass:
                out << "pass";
                break;
            case fast::SolveResult::Kind::kGameOver:
                out << "none";
                break;
        }
        out << '\t' << result.score << '\t' << search.Nodes() - nodesBefore << '\t'
            << milliseconds.count() << "\n"
            << std::flush;
    }
    return 0;
}
