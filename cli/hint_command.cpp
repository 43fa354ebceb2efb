// hint: what every legal move of each position read from standard input is
// worth to the side to move, exact when the game can be solved to its end
// within the budget, else estimated.
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "cli/commands.h"
#include "cli/learned_weights_notice.h"
#include "cli/number_argument.h"
#include "cli/position_lines.h"
#include "engine/analysis.h"
#include "engine/fast/engine.h"

namespace {

constexpr const char* kUsage =
    "usage: larkstonefold-cli hint [--budget MS] [--threads N] < LINES   (each line: POSITION "
    "SIDE)\n";

// What the window's hint may take.
constexpr long long kDefaultBudget = 1000;

}  // namespace

int RunHint(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err) {
    long long budget = kDefaultBudget;
    long long threads = fast::HardwareThreads();
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const bool hasValue = i + 1 < args.size();
        if (!hasValue ||
            !(args[i] == "--budget"    ? ParseNumberArgument(args[i + 1], 0, 86'400'000, budget)
              : args[i] == "--threads" ? ParseNumberArgument(args[i + 1], 1, kMostThreads, threads)
                                       : false)) {
            err << "larkstonefold-cli hint: the options are --budget MS (milliseconds a "
                   "position may take) and --threads N (1 to "
                << kMostThreads << "); positions are read from standard input\n"
                << kUsage;
            return kUsageError;
        }
    }
    NoteMissingLearnedWeights(err, "hint", kEstimatesFromMidgameFeatures);
    fast::Engine engine(fast::Engine::kDefaultTableBytes, static_cast<int>(threads));
    PositionLineReader reader(in);
    for (PositionLine line; reader.Next(line, err, "hint", kUsage);) {
        for (const MoveValue& m :
             EvaluateMoves(engine, line.board, std::chrono::milliseconds(budget))) {
            out << MoveToText(m.move) << '\t' << m.value << '\t' << (m.exact ? "exact" : "estimate")
                << '\n';
        }
        out << std::endl;
    }
    return reader.Failed() ? kUsageError : 0;
}
