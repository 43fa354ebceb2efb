// How good the evaluations are, on solved positions of games the training
// never saw (heldout.tsv, written by larkstonefold-train heldout): per number
// of empty squares, the learned evaluation's mean absolute error against the
// exact final disc difference, and for both the learned and the game's own
// midgame evaluation how often the move it values best (each move's
// position evaluated as it stands, ties to the first in A1, A2 .. H8 order)
// is an exact best move. Also the evaluation's speed.
//
// With --probcut instead: per number of empty squares and search depth, how
// far the learned evaluation searched that deep lies from the exact score
// (mean, standard deviation and mean absolute value of exact minus searched),
// the figures the solve's probable cuts are set from.
//
// --weights reads the learned evaluation from a weights file instead of the
// built-in one; --deepest sets the deepest search of --probcut (6).
//
//   eval_bench [--positions FILE] [--weights FILE] [--probcut [--deepest D]]
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "engine/fast/bitboard.h"
#include "engine/fast/engine.h"
#include "engine/fast/learned_value.h"
#include "engine/fast/middle_value.h"

namespace {

using fast::Bitboard;
using fast::Position;

struct Row {
    int positions = 0;
    double absoluteError = 0;
    int learnedBest = 0;
    int ownBest = 0;
    // How often a move drawn at random would be best, summed over positions.
    double guessChance = 0;
};

// The move whose position the evaluation likes least for the opponent; the
// first in column order among equals.
template <class Evaluate>
int ChosenBit(const Position& p, Evaluate evaluate) {
    int chosen = -1;
    int best = 0;
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            const int bit = fast::BitOf(x, y);
            const Bitboard flips = fast::Flips(p.own, p.opponent, bit);
            if ((p.EmptySquares() & fast::BitMask(bit)) == 0 || flips == 0) {
                continue;
            }
            const int value = -evaluate(fast::Play(p, bit, flips));
            if (chosen < 0 || value > best) {
                best = value;
                chosen = bit;
            }
        }
    }
    return chosen;
}

// ",e6," for the move at bit, to look up in a comma-separated list.
std::string Listed(int bit) {
    const Move move = fast::MoveOf(bit);
    std::string text = ",";
    text.push_back(static_cast<char>('a' + move.x - 1));
    text.push_back(static_cast<char>('0' + move.y));
    text.push_back(',');
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path = LARKSTONEFOLD_HELDOUT_POSITIONS;
    std::string weightsPath;
    int deepest = 6;
    bool probCut = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--positions" && i + 1 < argc) {
            path = argv[++i];
        } else if (arg == "--weights" && i + 1 < argc) {
            weightsPath = argv[++i];
        } else if (arg == "--deepest" && i + 1 < argc) {
            deepest = std::clamp(std::atoi(argv[++i]), 0, 20);
        } else if (arg == "--probcut") {
            probCut = true;
        } else if (arg.rfind("--benchmark", 0) != 0) {
            std::fprintf(stderr,
                         "usage: eval_bench [--positions FILE] [--weights FILE] [--probcut "
                         "[--deepest D]]\n");
            return 2;
        }
    }
    const fast::LearnedValue* learned = fast::TheLearnedValue();
    std::unique_ptr<fast::LearnedValue> fromFile;
    if (!weightsPath.empty()) {
        fast::DecodedWeights decoded = fast::ReadWeightsFile(weightsPath);
        if (!decoded.weights) {
            std::fprintf(stderr, "eval_bench: %s\n", decoded.error.c_str());
            return 1;
        }
        fromFile = std::make_unique<fast::LearnedValue>(std::move(decoded.weights));
        learned = fromFile.get();
    }
    if (learned == nullptr) {
        std::fprintf(stderr, "eval_bench: %s\n", fast::LearnedValueStatus().c_str());
        return 1;
    }
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "eval_bench: cannot read %s\n", path.c_str());
        return 2;
    }
    const fast::MiddleValue own{fast::MiddleWeights{}};
    std::map<int, Row> rows;
    // [empties][depth]: count, sum, sum of squares and sum of absolute values of
    // exact minus searched.
    const int kDepths = deepest + 1;
    std::map<int, std::vector<std::array<double, 4>>> gaps;
    fast::Engine engine;
    if (fromFile) {
        engine.SetLearnedValue(learned);
    }
    std::vector<Position> all;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        int empties = 0;
        int score = 0;
        std::string squares;
        std::string side;
        std::string bestMoves;
        fields >> empties >> squares >> side >> score >> bestMoves;
        Board board;
        std::string error;
        if (!fields || !board.SetUpFromText(squares + " " + side, error)) {
            std::fprintf(stderr, "eval_bench: %s:%d: not a solved position %s\n", path.c_str(),
                         lineNumber, error.c_str());
            return 2;
        }
        const Position p = fast::PositionOf(board);
        all.push_back(p);
        if (probCut) {
            for (int depth = 0; depth < kDepths; ++depth) {
                const double gap = score - engine.Estimate(p, depth);
                auto& byDepth = gaps[empties];
                byDepth.resize(static_cast<std::size_t>(kDepths));
                auto& sums = byDepth[static_cast<std::size_t>(depth)];
                sums[0] += 1;
                sums[1] += gap;
                sums[2] += gap * gap;
                sums[3] += std::abs(gap);
            }
            continue;
        }
        Row& row = rows[empties];
        ++row.positions;
        row.absoluteError +=
            std::abs(learned->Evaluate(p) / double{fast::LearnedWeights::kScale} - score);
        std::string best = ",";
        best += bestMoves;
        best += ',';
        auto isBest = [&](int bit) { return best.find(Listed(bit)) != std::string::npos; };
        row.learnedBest +=
            isBest(ChosenBit(p, [&](const Position& q) { return learned->Evaluate(q); }));
        // The game's own evaluation as the computer uses it: the wipe-out term
        // off, the side to move's mobility counted.
        row.ownBest += isBest(ChosenBit(p, [&](const Position& q) { return own.Evaluate(q, 0); }));
        const int moves = fast::Count(fast::Moves(p.own, p.opponent));
        const int bestCount =
            static_cast<int>(std::count(bestMoves.begin(), bestMoves.end(), ',')) + 1;
        row.guessChance += static_cast<double>(bestCount) / moves;
    }

    if (probCut) {
        std::printf(
            "| empty squares | depth | positions | mean (discs) | deviation (discs) | mean "
            "absolute error (discs) |\n"
            "|---:|---:|---:|---:|---:|---:|\n");
        for (const auto& [empties, byDepth] : gaps) {
            for (int depth = 0; depth < kDepths; ++depth) {
                const auto& sums = byDepth[static_cast<std::size_t>(depth)];
                const double mean = sums[1] / sums[0];
                std::printf("| %d | %d | %.0f | %.2f | %.2f | %.2f |\n", empties, depth, sums[0],
                            mean, std::sqrt(std::max(0.0, sums[2] / sums[0] - mean * mean)),
                            sums[3] / sums[0]);
            }
        }
        return 0;
    }
    std::printf(
        "| empty squares | positions | learned: mean absolute error (discs) | learned: best move "
        "exact | game's own: best move exact | random move exact |\n"
        "|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& [empties, row] : rows) {
        std::printf("| %d | %d | %.2f | %.0f %% | %.0f %% | %.0f %% |\n", empties, row.positions,
                    row.absoluteError / row.positions, 100.0 * row.learnedBest / row.positions,
                    100.0 * row.ownBest / row.positions, 100.0 * row.guessChance / row.positions);
    }

    // Speed: every position evaluated many times over.
    const auto start = std::chrono::steady_clock::now();
    long long sum = 0;
    long long evaluations = 0;
    for (int round = 0; round < 2000; ++round) {
        for (const Position& p : all) {
            sum += learned->Evaluate(p);
            ++evaluations;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Every child of those positions as the search values it: from its
    // parent's pattern indices (made once for all of a parent's children, and
    // counted), with both sides' moves found together; against the child read
    // from the board. The moves and flips are found beforehand.
    struct Child {
        int parent;
        int bit;
        Bitboard flips;
        Position position;
    };
    std::vector<Child> children;
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const Position& p = all[i];
        for (Bitboard moves = fast::Moves(p.own, p.opponent); moves != 0; moves &= moves - 1) {
            const int bit = fast::LowestBit(moves);
            const Bitboard flips = fast::Flips(p.own, p.opponent, bit);
            children.push_back({i, bit, flips, fast::Play(p, bit, flips)});
        }
    }
    constexpr int kChildRounds = 500;
    const auto childStart = std::chrono::steady_clock::now();
    for (int round = 0; round < kChildRounds; ++round) {
        int parent = children.front().parent;
        fast::PatternIndices indices(all[parent]);
        for (const Child& c : children) {
            if (c.parent != parent) {
                parent = c.parent;
                indices = fast::PatternIndices(all[parent]);
            }
            const fast::BothMoves both = fast::MovesOfBoth(c.position.own, c.position.opponent);
            sum += learned->Evaluate(c.position, indices.After(c.bit, c.flips),
                                     fast::Count(both.own), fast::Count(both.opponent));
        }
    }
    const double childSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - childStart).count();
    const auto boardStart = std::chrono::steady_clock::now();
    for (int round = 0; round < kChildRounds; ++round) {
        for (const Child& c : children) {
            sum += learned->Evaluate(c.position);
        }
    }
    const double boardSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - boardStart).count();
    const double childEvaluations = static_cast<double>(kChildRounds) * children.size();
    const auto ownStart = std::chrono::steady_clock::now();
    for (int round = 0; round < 2000; ++round) {
        for (const Position& p : all) {
            sum += own.Evaluate(p, 0);
        }
    }
    const double ownSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - ownStart).count();
    std::printf("\nlearned evaluation: %.0f ns each; game's own evaluation: %.0f ns each (%lld)\n",
                1e9 * seconds / evaluations, 1e9 * ownSeconds / evaluations, sum % 2);
    std::printf(
        "learned evaluation of every child, the move played on the parent's indices: %.0f ns "
        "each, read from the board: %.0f ns each\n",
        1e9 * childSeconds / childEvaluations, 1e9 * boardSeconds / childEvaluations);
    return 0;
}
