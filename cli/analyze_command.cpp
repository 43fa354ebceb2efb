// analyze: a finished (or unfinished) game from a .dat record reviewed stone
// by stone: the best move beside the one played, what each is worth to the
// mover, and what the played one lost.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "cli/commands.h"
#include "cli/learned_weights_notice.h"
#include "cli/number_argument.h"
#include "cli/record_input.h"
#include "engine/analysis.h"
#include "engine/fast/engine.h"
#include "record/document.h"
#include "record/record_replay.h"

namespace {

constexpr const char* kUsage =
    "usage: larkstonefold-cli analyze FILE [--budget MS] [--threads N]\n";

// Enough to solve about the last twenty empty squares exactly.
constexpr long long kDefaultBudget = 2000;

struct Stone {
    int number;
    int colour;
    Move move;
    int loss;
};

struct SideTotal {
    int loss = 0;
    std::optional<Stone> worst;
};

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
    Board board;
    board.m_computerColor = document.m_firstPlayer;
    for (int i = 0; i < document.m_moveCount; ++i) {
        if (!ApplyRecordEntry(board, document, i)) {
            const Move square{document.m_moveX[i], document.m_moveY[i]};
            const bool onBoard = square.x >= 1 && square.x <= 8 && square.y >= 1 && square.y <= 8;
            return Failure(err, path,
                           "entry " + std::to_string(i + 1) + ": " +
                               (onBoard ? MoveToText(square) + " is not a legal move there"
                                        : "column " + std::to_string(square.x) + ", row " +
                                              std::to_string(square.y) + " is off the board") +
                               "; a game must be whole to be analysed");
        }
    }

    NoteMissingLearnedWeights(err, "analyze", kEstimatesFromMidgameFeatures);
    fast::Engine engine(fast::Engine::kDefaultTableBytes, static_cast<int>(threads));
    SideTotal black;
    SideTotal white;
    board.Reset();
    for (int i = 0; i < document.m_moveCount; ++i) {
        ApplyRecordEntry(board, document, i);
        // The position the stone was placed in, after any pass before it.
        Board before = board;
        before.TakeBack();
        const Move played{document.m_moveX[i], document.m_moveY[i]};
        const std::vector<MoveValue> values =
            EvaluateMoves(engine, before, std::chrono::milliseconds(budget));
        // The first of equals in A1 .. H8 order.
        const MoveValue best = *std::max_element(
            values.begin(), values.end(),
            [](const MoveValue& a, const MoveValue& b) { return a.value < b.value; });
        const MoveValue mine = *std::find_if(values.begin(), values.end(),
                                             [&](const MoveValue& m) { return m.move == played; });
        const Stone stone{i + 1, before.m_sideToMove, played, best.value - mine.value};
        SideTotal& side = stone.colour == Black ? black : white;
        side.loss += stone.loss;
        if (!side.worst || stone.loss > side.worst->loss) {
            side.worst = stone;
        }
        out << stone.number << '\t' << (stone.colour == Black ? "black" : "white") << '\t'
            << MoveToText(played) << '\t' << MoveToText(best.move) << '\t' << mine.value << '\t'
            << best.value << '\t' << stone.loss << '\t' << (mine.exact ? "exact" : "estimate")
            << std::endl;
    }
    for (const auto& [name, side] : {std::pair{"black:", &black}, std::pair{"white:", &white}}) {
        out << name << '\t' << side->loss;
        if (side->worst) {
            out << '\t' << side->worst->number << '\t' << MoveToText(side->worst->move) << '\t'
                << side->worst->loss;
        } else {
            out << "\t-\t-\t-";
        }
        out << '\n';
    }
    return 0;
}
