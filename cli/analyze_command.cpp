// analyze: a finished (or unfinished) game from a .dat record reviewed stone
// by stone: the best move beside the one played, what each is worth to the
// mover, and what the played one lost.
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "cli/commands.h"
#include "cli/learned_weights_notice.h"
#include "cli/number_argument.h"
#include "cli/record_input.h"
#include "engine/fast/engine.h"
#include "record/document.h"
#include "record/game_review.h"

namespace {

constexpr const char* kUsage =
    "usage: larkstonefold-cli analyze FILE [--budget MS] [--threads N]\n";

// Enough to solve about the last twenty empty squares exactly; the review
// window's budget too.
constexpr long long kDefaultBudget = kReviewBudget.count();

int Failure(std::ostream& err, const std::string& path, const std::string& why) {
    err << "larkstonefold-cli analyze: " << path << ": " << why << "\n";
    return 1;
}

bool ParseArguments(const Arguments& args, std::string& path, long long& budget,
                    long long& threads) {
    std::size_t files = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--budget") {
            if (i + 1 >= args.size() || !ParseNumberArgument(args[i + 1], 0, 86'400'000, budget)) {
                return false;
            }
            ++i;
        } else if (args[i] == "--threads") {
            if (i + 1 >= args.size() ||
                !ParseNumberArgument(args[i + 1], 1, kMostThreads, threads)) {
                return false;
            }
            ++i;
        } else if (files++ == 0) {
            path = args[i];
        }
    }
    return files == 1;
}

}  // namespace

int RunAnalyze(const Arguments& args, std::istream&, std::ostream& out, std::ostream& err) {
    std::string path;
    long long budget = kDefaultBudget;
    long long threads = fast::HardwareThreads();
    if (!ParseArguments(args, path, budget, threads)) {
        err << "larkstonefold-cli analyze: expected one record file and perhaps --budget MS "
               "(milliseconds a position may take) and --threads N (1 to "
            << kMostThreads << ")\n"
            << kUsage;
        return kUsageError;
    }
    CLarkstonefoldDoc document;
    std::string why;
    if (!ReadRecordFile(path, document, why)) {
        return Failure(err, path, why);
    }

    // Every entry is checked before the first (possibly long) analysis.
    if (!CheckReviewable(document, why)) {
        return Failure(err, path, why + "; a game must be whole to be analysed");
    }

    NoteMissingLearnedWeights(err, "analyze", kEstimatesFromMidgameFeatures);
    fast::Engine engine(fast::Engine::kDefaultTableBytes, static_cast<int>(threads));
    // Each stone's line as soon as it is known: a long analysis shows its way.
    std::vector<ReviewedStone> stones;
    for (const ReviewPosition& position : ReviewPositions(document)) {
        const ReviewedStone& stone =
            stones.emplace_back(ReviewStone(engine, position, std::chrono::milliseconds(budget)));
        out << stone.number << '\t' << (stone.colour == Black ? "black" : "white") << '\t'
            << MoveToText(stone.played) << '\t' << MoveToText(stone.best) << '\t'
            << stone.playedValue << '\t' << stone.bestValue << '\t' << stone.Loss() << '\t'
            << (stone.exact ? "exact" : "estimate") << std::endl;
    }
    for (const auto& [name, colour] : {std::pair{"black:", Black}, std::pair{"white:", White}}) {
        const SideReview side = ReviewSide(stones, colour);
        out << name << '\t' << side.loss;
        if (side.worst) {
            out << '\t' << side.worst->number << '\t' << MoveToText(side.worst->played) << '\t'
                << side.worst->Loss();
        } else {
            out << "\t-\t-\t-";
        }
        out << '\n';
    }
    return 0;
}
