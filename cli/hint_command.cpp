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

namespace {

constexpr const char* kUsage =
    "usage: larkstonefold-cli hint [--budget MS] < LINES   (each line: POSITION SIDE)\n";

// What the window's hint may take.
constexpr long long kDefaultBudget = 1000;

}  // namespace

int RunHint(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err) {
    long long budget = kDefaultBudget;
    if (!args.empty() && (args.size() != 2 || args[0] != "--budget" ||
                          !ParseNumberArgument(args[1], 0, 86'400'000, budget))) {
        err << "larkstonefold-cli hint: the only option is --budget MS (milliseconds a position "
               "may take); positions are read from standard input\n"
            << kUsage;
        return kUsageError;
    }
    NoteMissingLearnedWeights(err, "hint", kEstimatesFromMidgameFeatures);
    PositionLineReader reader(in);
    for (PositionLine line; reader.Next(line, err, "hint", kUsage);) {
        for (const MoveValue& m : EvaluateMoves(line.board, std::chrono::milliseconds(budget))) {
            out << MoveToText(m.move) << '\t' << m.value << '\t' << (m.exact ? "exact" : "estimate")
                << '\n';
        }
        out << std::endl;
    }
    return reader.Failed() ? kUsageError : 0;
}
