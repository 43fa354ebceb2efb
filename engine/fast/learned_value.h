// The learned evaluation: for each stage of the game (by the number of empty
// squares) a weight for every configuration of every board pattern, for
// each side's number of moves, and a constant; their sum predicts the final
// disc difference for the side to move. The weights come from the training
// tool (tools/train) and are kept in a small binary file with a version and
// a checksum; a copy is built into the program.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/fast/bitboard.h"
#include "engine/fast/pattern_indices.h"
#include "engine/fast/patterns.h"

namespace fast {

// The weights of every stage. Each stage's table is written out in full
// (both configurations of a symmetric pair hold the shared weight), so
// evaluating needs no symmetry; it is made from the file's codes the first
// time the stage is used, so loading costs little more than checking.
class LearnedWeights {
  public:
    // Weights are in 1/kScale of a disc.
    static constexpr int kScale = 128;
    // The stage of each number of empty squares, 0 to 60.
    std::array<std::uint8_t, 61> stageOf{};
    int stages = 0;

    // The full table of stage s (kStageWeights weights); safe from any
    // thread.
    const std::int16_t* Stage(int s) const {
        if (const std::int16_t* table = m_tables[s].load(std::memory_order_acquire)) {
            return table;
        }
        return Expand(s);
    }

  private:
    friend struct DecodedWeights DecodeWeights(std::span<const std::uint8_t> bytes,
                                               bool bytesLastForever);
    const std::int16_t* Expand(int s) const;

    // The coded weights of every stage (in m_ownCodes, or in bytes that last
    // as long as the program), and where each stage's begin.
    std::vector<std::uint8_t> m_ownCodes;
    std::span<const std::uint8_t> m_codes;
    std::vector<std::size_t> m_stageStart;
    mutable std::array<std::atomic<const std::int16_t*>, 61> m_tables{};
    mutable std::vector<std::unique_ptr<std::int16_t[]>> m_made;
    mutable std::mutex m_mutex;
};

// One stage's weights as the trainer fits them: only the configuration kept
// for each symmetric pair (the smaller index), in index order per pattern,
// then the mobility weights and the constant.
struct StageWeights {
    int firstEmpties = 0;  // the stage covers firstEmpties up to the next stage's
    std::vector<std::int16_t> shared;
};

// The number of weights a stage has once the symmetric pairs are merged, and
// for each index of a stage's full table the position of its shared weight.
int SharedWeightCount();
const std::vector<int>& SharedWeightOf();

// The weights file: serialise, and read back with every check.
std::vector<std::uint8_t> EncodeWeights(const std::vector<StageWeights>& stages);
struct DecodedWeights {
    std::shared_ptr<const LearnedWeights> weights;  // null when refused
    std::string error;                              // why it was refused
};
// bytesLastForever: the built-in weights. Their bytes stay where they are
// for the rest of the program, so the weights read them there instead of
// keeping a copy; and their codes, which a test checks
// (DecodeBuiltInWeightsFully), are not checked again: only the checksum is.
DecodedWeights DecodeWeights(std::span<const std::uint8_t> bytes, bool bytesLastForever = false);
DecodedWeights ReadWeightsFile(const std::string& path);

// The indices, within a stage's weights, of the weights one position reads.
void FeatureIndices(const Position& p, int ownMoves, int opponentMoves,
                    int indices[kFeaturesPerPosition]);

class LearnedValue {
  public:
    explicit LearnedValue(std::shared_ptr<const LearnedWeights> weights);

    // The predicted final disc difference for the side to move, in
    // 1/LearnedWeights::kScale of a disc; ownMoves is the side to move's
    // number of legal moves.
    int Evaluate(const Position& p, int ownMoves) const {
        const std::int16_t* w = StageWeightsFor(p.Empties());
        const int opponentMoves = Count(Moves(p.opponent, p.own));
        int sum = w[kBiasOffset];
        ForEachCount(ownMoves, opponentMoves,
                     [&](int kind, int value) { sum += w[kCountOffsets[kind] + value]; });
        ForEachPattern(p, [&](int kind, int index) { sum += w[kPatternOffsets[kind] + index]; });
        return sum;
    }
    int Evaluate(const Position& p) const { return Evaluate(p, Count(Moves(p.own, p.opponent))); }
    // The same from the position's pattern indices, kept by the search, and
    // both sides' numbers of legal moves.
    int Evaluate(const Position& p, const PatternIndices& indices, int ownMoves,
                 int opponentMoves) const {
        const std::int16_t* w = StageWeightsFor(p.Empties());
        int sum = w[kBiasOffset] + indices.PatternSum(w);
        ForEachCount(ownMoves, opponentMoves,
                     [&](int kind, int value) { sum += w[kCountOffsets[kind] + value]; });
        return sum;
    }

    // The same in whole discs, rounded, within -64..64.
    static int ToDiscs(int scaled) {
        const int half = LearnedWeights::kScale / 2;
        const int discs = scaled >= 0 ? (scaled + half) / LearnedWeights::kScale
                                      : -((-scaled + half) / LearnedWeights::kScale);
        return std::clamp(discs, -64, 64);
    }
    int Discs(const Position& p) const { return ToDiscs(Evaluate(p)); }

    const LearnedWeights& Weights() const { return *m_weights; }

  private:
    const std::int16_t* StageWeightsFor(int empties) const {
        return m_weights->Stage(m_weights->stageOf[empties]);
    }
    std::shared_ptr<const LearnedWeights> m_weights;
};

// The weights built into the program, read on first use; null when they are
// missing or damaged, and then LearnedValueStatus() says why and the search
// orders its moves as it did before it had them.
const LearnedValue* TheLearnedValue();
// The built-in weights read as a file is, with every code checked (a copy;
// for the tests).
DecodedWeights DecodeBuiltInWeightsFully();
const std::string& LearnedValueStatus();

}  // namespace fast
