// The learned evaluation: the patterns read the squares they claim at every
// place on the board, symmetric positions get the same value, and the
// weights file is read back as written or refused with a reason.
#include "engine/fast/learned_value.h"

#include <atomic>
#include <cstdlib>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/fast/engine.h"
#include "engine/fast/settings.h"
#include "search_test_support.h"

namespace {

using fast::Bitboard;
using fast::Position;

bool Has(Bitboard b, int x, int y) {
    return (b >> (8 * y + x)) & 1;
}

// Where square (x, y) of view v lies on the board, x and y from 0: the
// symmetries that MakeViews applies, written square by square.
std::pair<int, int> BoardSquareOfView(int v, int x, int y) {
    switch (v) {
        case 0:
            return {x, y};
        case 1:
            return {7 - x, y};
        case 2:
            return {x, 7 - y};
        case 3:
            return {7 - x, 7 - y};
        case 4:
            return {y, x};
        case 5:
            return {y, 7 - x};
        case 6:
            return {7 - y, x};
        default:
            return {7 - y, 7 - x};
    }
}

Bitboard RandomBits(std::mt19937_64& random) {
    return random() & random();
}

TEST(Patterns, ViewsAreTheBoardsSymmetries) {
    std::mt19937_64 random(1);
    for (int i = 0; i < 200; ++i) {
        const Bitboard b = random();
        Bitboard views[8];
        fast::MakeViews(b, views);
        for (int v = 0; v < 8; ++v) {
            for (int x = 0; x < 8; ++x) {
                for (int y = 0; y < 8; ++y) {
                    const auto [bx, by] = BoardSquareOfView(v, x, y);
                    ASSERT_EQ(Has(views[v], x, y), Has(b, bx, by)) << "view " << v;
                }
            }
        }
    }
}

struct Place {
    fast::PatternKind kind;
    int view;
};

// The places ForEachPattern visits, in its order.
std::vector<Place> ExpectedPlaces() {
    std::vector<Place> places;
    for (int v : {0, 1, 2, 3}) {
        places.push_back({fast::kCorner3x3, v});
    }
    for (int v = 0; v < 8; ++v) {
        places.push_back({fast::kCorner2x5, v});
    }
    for (int v : {0, 2, 4, 6}) {
        for (fast::PatternKind kind : {fast::kEdgeX, fast::kLine2, fast::kLine3, fast::kLine4}) {
            places.push_back({kind, v});
        }
    }
    for (int v : {0, 1}) {
        places.push_back({fast::kDiagonal8, v});
    }
    for (int v : {0, 1, 2, 3}) {
        for (fast::PatternKind kind :
             {fast::kDiagonal7, fast::kDiagonal6, fast::kDiagonal5, fast::kDiagonal4}) {
            places.push_back({kind, v});
        }
    }
    return places;
}

TEST(Patterns, EveryPlaceReadsItsOwnSquares) {
    const std::vector<Place> places = ExpectedPlaces();
    ASSERT_EQ(static_cast<int>(places.size()), fast::kPatternInstances);
    // No two places cover the same squares: nothing is counted twice.
    std::set<std::set<int>> covered;
    for (const Place& place : places) {
        std::set<int> squares;
        const auto where = fast::PatternSquaresOf(place.kind);
        for (int i = 0; i < fast::kPatternSquares[place.kind]; ++i) {
            const auto [x, y] = BoardSquareOfView(place.view, where[i].x, where[i].y);
            squares.insert(8 * y + x);
        }
        EXPECT_TRUE(covered.insert(squares).second) << "kind " << place.kind;
    }

    std::mt19937_64 random(2);
    for (int i = 0; i < 300; ++i) {
        const Bitboard own = RandomBits(random);
        const Position p{own, RandomBits(random) & ~own};
        std::vector<std::pair<int, int>> visited;
        fast::ForEachPattern(p, [&](int kind, int index) { visited.push_back({kind, index}); });
        ASSERT_EQ(visited.size(), places.size());
        for (std::size_t k = 0; k < places.size(); ++k) {
            const auto where = fast::PatternSquaresOf(places[k].kind);
            int index = 0;
            for (int d = fast::kPatternSquares[places[k].kind] - 1; d >= 0; --d) {
                const auto [x, y] = BoardSquareOfView(places[k].view, where[d].x, where[d].y);
                index = 3 * index + (Has(p.own, x, y) ? 1 : Has(p.opponent, x, y) ? 2 : 0);
            }
            EXPECT_EQ(visited[k].first, places[k].kind);
            EXPECT_EQ(visited[k].second, index) << "place " << k;
        }
    }
}

// Random shared weights through the file: every weight distinct, so a
// configuration read at the wrong place or a symmetric pair not sharing
// shows as a different value.
std::vector<fast::StageWeights> RandomStages(unsigned seed, std::vector<int> firsts) {
    std::mt19937 random(seed);
    std::vector<fast::StageWeights> stages;
    for (int first : firsts) {
        fast::StageWeights stage;
        stage.firstEmpties = first;
        for (int i = 0; i < fast::SharedWeightCount(); ++i) {
            // Mostly zero, as in a real file, so the zero runs are exercised.
            stage.shared.push_back(static_cast<std::int16_t>(
                random() % 3 == 0 ? 0 : static_cast<int>(random() % 20001) - 10000));
        }
        stages.push_back(std::move(stage));
    }
    return stages;
}

Position Symmetric(const Position& p, int v) {
    Bitboard own[8];
    Bitboard opponent[8];
    fast::MakeViews(p.own, own);
    fast::MakeViews(p.opponent, opponent);
    return {own[v], opponent[v]};
}

TEST(LearnedValue, SymmetricPositionsHaveOneValue) {
    const fast::DecodedWeights decoded =
        fast::DecodeWeights(fast::EncodeWeights(RandomStages(3, {0, 20, 40})));
    ASSERT_TRUE(decoded.weights) << decoded.error;
    const fast::LearnedValue value(decoded.weights);
    for (const std::string& text : search_test::RandomGamePositions(4, 20)) {
        const Board board = search_test::FromText(text);
        const Position p = fast::PositionOf(board);
        const int expected = value.Evaluate(p);
        for (int v = 1; v < 8; ++v) {
            EXPECT_EQ(value.Evaluate(Symmetric(p, v)), expected) << text << " view " << v;
        }
    }
}

// The indices kept move by move equal those read from the board, in both
// views, at every position of random games played to the end (passes
// included): from the start, and from random fillings, whose crowded edges,
// lone colours and full corners reach indices that games seldom do. The
// value made from them is the one made from the board, with random weights
// (every configuration its own weight) and with the built-in ones.
TEST(PatternIndices, FollowEveryMoveOfRandomGames) {
    const fast::DecodedWeights decoded =
        fast::DecodeWeights(fast::EncodeWeights(RandomStages(7, {0, 14, 30, 50})));
    ASSERT_TRUE(decoded.weights) << decoded.error;
    const fast::LearnedValue randomValue(decoded.weights);
    std::vector<const fast::LearnedValue*> values = {&randomValue};
    if (const fast::LearnedValue* builtIn = fast::TheLearnedValue()) {
        values.push_back(builtIn);
    }

    std::vector<std::string> starts(40, Board().ToText());
    std::mt19937 filling(8);
    for (int i = 0; i < 40; ++i) {
        starts.push_back(search_test::RandomFilling(filling));
    }
    std::mt19937_64 random(9);
    int checked = 0;
    for (const std::string& text : starts) {
        Position p = fast::PositionOf(search_test::FromText(text));
        fast::PatternIndices indices(p);
        for (std::string moves = text + " then";;) {
            std::vector<int> own;
            std::vector<int> other;
            fast::ForEachPattern(p, [&](int, int index) { own.push_back(index); });
            fast::ForEachPattern(fast::Passed(p), [&](int, int index) { other.push_back(index); });
            const fast::PatternIndices fresh(p);
            for (int visit = 0; visit < fast::kPatternInstances; ++visit) {
                ASSERT_EQ(indices.IndexOfVisit(visit, 0), own[visit]) << moves << " " << visit;
                ASSERT_EQ(indices.IndexOfVisit(visit, 1), other[visit]) << moves << " " << visit;
                ASSERT_EQ(fresh.IndexOfVisit(visit, 0), own[visit]) << moves << " " << visit;
                ASSERT_EQ(fresh.IndexOfVisit(visit, 1), other[visit]) << moves << " " << visit;
            }
            const Bitboard legal = fast::Moves(p.own, p.opponent);
            const Bitboard replies = fast::Moves(p.opponent, p.own);
            for (const fast::LearnedValue* value : values) {
                ASSERT_EQ(value->Evaluate(p, indices, fast::Count(legal), fast::Count(replies)),
                          value->Evaluate(p))
                    << moves;
            }
            ++checked;
            if (legal == 0) {
                if (replies == 0) {
                    break;
                }
                p = fast::Passed(p);
                indices = indices.Passed();
                moves += " pass";
                continue;
            }
            Bitboard pick = legal;
            for (int skip = static_cast<int>(random() % fast::Count(legal)); skip > 0; --skip) {
                pick &= pick - 1;
            }
            const int bit = fast::LowestBit(pick);
            const Bitboard flips = fast::Flips(p.own, p.opponent, bit);
            indices = indices.After(bit, flips);
            p = fast::Play(p, bit, flips);
            moves += " " + MoveToText(fast::MoveOf(bit));
        }
    }
    EXPECT_GT(checked, 3000);
}

TEST(LearnedValue, StagesFollowTheEmptySquares) {
    // Stage weights differ only in their constant: the value tells which
    // stage was read.
    std::vector<fast::StageWeights> stages;
    for (int first : {0, 10, 30}) {
        fast::StageWeights stage;
        stage.firstEmpties = first;
        stage.shared.assign(fast::SharedWeightCount(), 0);
        stage.shared.back() = static_cast<std::int16_t>(first + 1);
        stages.push_back(std::move(stage));
    }
    const fast::DecodedWeights decoded = fast::DecodeWeights(fast::EncodeWeights(stages));
    ASSERT_TRUE(decoded.weights) << decoded.error;
    const fast::LearnedValue value(decoded.weights);
    const std::vector<std::pair<int, int>> cases = {{1, 1},   {9, 1},   {10, 11},
                                                    {29, 11}, {30, 31}, {55, 31}};
    for (const auto& [empties, expected] : cases) {
        const std::string text = search_test::PositionsWithEmpties(9, empties, 1).front();
        EXPECT_EQ(value.Evaluate(fast::PositionOf(search_test::FromText(text))), expected)
            << empties << " empty squares";
    }
    EXPECT_EQ(fast::LearnedValue::ToDiscs(64 * 128), 64);
    EXPECT_EQ(fast::LearnedValue::ToDiscs(200 * 128), 64);
    EXPECT_EQ(fast::LearnedValue::ToDiscs(-3 * 128 - 63), -3);
    EXPECT_EQ(fast::LearnedValue::ToDiscs(-3 * 128 - 64), -4);
    EXPECT_EQ(fast::LearnedValue::ToDiscs(191), 1);
}

TEST(WeightsFile, ReadsBackWhatWasWritten) {
    const std::vector<fast::StageWeights> stages = RandomStages(5, {0, 7, 60});
    const fast::DecodedWeights decoded = fast::DecodeWeights(fast::EncodeWeights(stages));
    ASSERT_TRUE(decoded.weights) << decoded.error;
    const fast::LearnedWeights& weights = *decoded.weights;
    EXPECT_EQ(weights.stages, 3);
    EXPECT_EQ(weights.stageOf[6], 0);
    EXPECT_EQ(weights.stageOf[7], 1);
    EXPECT_EQ(weights.stageOf[60], 2);
    const std::vector<int>& sharedOf = fast::SharedWeightOf();
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < fast::kStageWeights; ++i) {
            ASSERT_EQ(weights.Stage(s)[i], stages[s].shared[sharedOf[i]])
                << "stage " << s << " weight " << i;
        }
    }
}

TEST(WeightsFile, DamagedFilesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> good = fast::EncodeWeights(RandomStages(6, {0, 30}));
    auto flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    auto truncated = good;
    truncated.resize(good.size() - 100);
    auto header = good;
    header[0] = 'X';
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases = {
        {{}, "not a weights file"},
        {header, "not a weights file"},
        {flipped, "checksum"},
        {truncated, "checksum"},
        {std::vector<std::uint8_t>(good.begin(), good.begin() + 12), "checksum"},
    };
    for (const auto& [bytes, reason] : cases) {
        const fast::DecodedWeights decoded = fast::DecodeWeights(bytes);
        EXPECT_FALSE(decoded.weights);
        EXPECT_NE(decoded.error.find(reason), std::string::npos) << decoded.error;
    }
    const fast::DecodedWeights missing = fast::ReadWeightsFile("/nonexistent/weights.bin");
    EXPECT_FALSE(missing.weights);
    EXPECT_NE(missing.error.find("/nonexistent/weights.bin"), std::string::npos);
}

// What is not a file of weights is refused by what it is, before a byte is
// read: a folder (the stream would throw), a device without end.
TEST(WeightsFile, OnlyRegularFilesAreRead) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::pair<std::string, std::string> cases[] = {
        {folder, folder + ": not a regular file"},
#if !defined(_WIN32)
        {"/dev/zero", "/dev/zero: not a regular file"},
#endif
    };
    for (const auto& [path, error] : cases) {
        const fast::DecodedWeights read = fast::ReadWeightsFile(path);
        EXPECT_FALSE(read.weights);
        EXPECT_EQ(read.error, error);
    }
}

// The CRC-32 the file ends with (the common polynomial), bit by bit.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) {
            crc = crc & 1 ? 0xEDB88320U ^ (crc >> 1) : crc >> 1;
        }
    }
    return ~crc;
}

// Files written wrong but with a right checksum: refused by the checks of
// their structure.
TEST(WeightsFile, MisshapenFilesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> good = fast::EncodeWeights(RandomStages(7, {0, 30}));
    // Magic, version, weights per stage, stages, the stages' first empty
    // squares, the stages' lengths, the payload's length.
    const std::size_t lengths = 8 + 4 + 4 + 4 + 2;
    const std::size_t payload = lengths + 2 * 4 + 4;
    auto forge = [&](const std::function<void(std::vector<std::uint8_t>&)>& change) {
        std::vector<std::uint8_t> body(good.begin(), good.end() - 4);
        change(body);
        const std::uint32_t crc = Crc32(body);
        for (int i = 0; i < 4; ++i) {
            body.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
        }
        return body;
    };
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases = {
        {forge([](auto& b) { b[8] = 1; }), "version 1"},
        {forge([&](auto& b) { ++b[lengths]; }), "do not add up"},
        {forge([&](auto& b) {
             ++b[lengths];
             --b[lengths + 4];
         }),
         "stage 0"},
        {forge([&](auto& b) {
             for (int i = 0; i < 4; ++i) {
                 b[payload + i] = 0xFF;
             }
         }),
         "bad weight code in stage 0"},
    };
    for (const auto& [bytes, reason] : cases) {
        const fast::DecodedWeights decoded = fast::DecodeWeights(bytes);
        EXPECT_FALSE(decoded.weights) << reason;
        EXPECT_NE(decoded.error.find(reason), std::string::npos) << decoded.error;
    }
}

// At start-up only the built-in weights' checksum is checked, not their
// codes: they must pass every check of a file and give the same tables.
TEST(WeightsFile, TheBuiltInWeightsLoad) {
    const fast::LearnedValue* builtIn = fast::TheLearnedValue();
    ASSERT_NE(builtIn, nullptr) << fast::LearnedValueStatus();
    const fast::DecodedWeights checked = fast::DecodeBuiltInWeightsFully();
    ASSERT_TRUE(checked.weights) << checked.error;
    ASSERT_EQ(checked.weights->stages, builtIn->Weights().stages);
    for (int s = 0; s < checked.weights->stages; ++s) {
        ASSERT_TRUE(std::equal(checked.weights->Stage(s),
                               checked.weights->Stage(s) + fast::kStageWeights,
                               builtIn->Weights().Stage(s)))
            << "stage " << s;
    }
}

}  // namespace

namespace {

// The learned leaves searched plainly: every move, no pruning; a finished
// game scores its disc difference with the empty squares to the winner.
int PlainLearned(const fast::LearnedValue& value, const Position& p, int depth) {
    const Bitboard moves = fast::Moves(p.own, p.opponent);
    if (moves == 0 && fast::Moves(p.opponent, p.own) == 0) {
        const int difference = fast::Count(p.own) - fast::Count(p.opponent);
        const int empties = p.Empties();
        return difference > 0 ? difference + empties : difference < 0 ? difference - empties : 0;
    }
    if (depth == 0) {
        return value.Discs(p);
    }
    if (moves == 0) {
        return -PlainLearned(value, fast::Passed(p), depth);
    }
    int best = -1000;
    for (Bitboard rest = moves; rest != 0; rest &= rest - 1) {
        const int bit = fast::LowestBit(rest);
        const Position child = fast::Play(p, bit, fast::Flips(p.own, p.opponent, bit));
        best = std::max(best, -PlainLearned(value, child, depth - 1));
    }
    return best;
}

TEST(LearnedLeaves, TheSearchGivesThePlainMinimax) {
    const fast::LearnedValue* value = fast::TheLearnedValue();
    ASSERT_NE(value, nullptr) << fast::LearnedValueStatus();
    fast::Engine search(std::size_t{1} << 18);
    fast::LeafSettings leaf;
    leaf.rule = fast::LeafRule::kLearned;
    const std::vector<std::string> positions = search_test::RandomGamePositions(12, 3);
    for (std::size_t i = 0; i < positions.size(); i += 4) {
        const Board board = search_test::FromText(positions[i]);
        const Position p = fast::PositionOf(board);
        for (int depth : {0, 1, 2, 3}) {
            const int expected = PlainLearned(*value, p, depth);
            EXPECT_EQ(search.Value(board, depth, -kSearchBound, kSearchBound, leaf).value, expected)
                << positions[i] << " depth " << depth;
            EXPECT_EQ(search.Estimate(p, depth, -65, 65), expected) << positions[i];
        }
    }
}

// The selective search of the strongest level: no probable cut above its
// least depth, so the plain minimax there; deeper, its cuts may move a value
// but only a little, and no cut may reach past what the window asked.
TEST(LearnedLeaves, TheSelectiveSearchStaysNearThePlainOne) {
    const fast::LearnedValue* value = fast::TheLearnedValue();
    ASSERT_NE(value, nullptr) << fast::LearnedValueStatus();
    fast::Engine search(std::size_t{1} << 20);
    fast::LeafSettings selective;
    selective.rule = fast::LeafRule::kLearned;
    selective.selective = true;
    const std::vector<std::string> positions = search_test::RandomGamePositions(12, 3);
    int totalDifference = 0;
    int searched = 0;
    int wrongSide = 0;
    for (std::size_t i = 0; i < positions.size(); i += 4) {
        const Board board = search_test::FromText(positions[i]);
        const Position p = fast::PositionOf(board);
        for (int depth = 0; depth < fast::settings::kProbCutMinDepth; ++depth) {
            EXPECT_EQ(search.Value(board, depth, -kSearchBound, kSearchBound, selective).value,
                      PlainLearned(*value, p, depth))
                << positions[i] << " depth " << depth;
        }
        const int depth = 6;
        const int plain = search.Estimate(p, depth, -65, 65);
        const int cut = search.Value(board, depth, -kSearchBound, kSearchBound, selective).value;
        totalDifference += std::abs(cut - plain);
        ++searched;
        // Null windows three discs either side of the plain value: a cut
        // answers with the window's bound, inside the game's range, and
        // mostly on the side the plain search does.
        for (const int alpha : {plain - 3, plain + 2}) {
            const int v = search.Value(board, depth, alpha, alpha + 1, selective).value;
            EXPECT_LE(std::abs(v), 64) << positions[i];
            wrongSide += (v > alpha) != (plain > alpha);
        }
    }
    ASSERT_GT(searched, 0);
    EXPECT_LE(totalDifference, 2 * searched) << "on average more than 2 discs from the plain value";
    EXPECT_LE(wrongSide, searched / 2) << "of " << 2 * searched << " null windows";
}

TEST(LearnedLeaves, AStoppedSearchSaysSo) {
    fast::Engine search(std::size_t{1} << 18);
    fast::LeafSettings leaf;
    leaf.rule = fast::LeafRule::kLearned;
    std::atomic<bool> stop{true};
    SearchControl control;
    control.stop = &stop;
    const Board start;
    EXPECT_FALSE(search.Value(start, 4, -kSearchBound, kSearchBound, leaf, control).finished);
}

}  // namespace

namespace {

// The opening is close to even, and a search of any depth says so: weights
// learned stage by stage from the end must not drift towards either side to
// move (they once did, by tens of discs, alternating with the depth).
TEST(LearnedLeaves, TheOpeningIsNearlyEvenAtEveryDepth) {
    ASSERT_NE(fast::TheLearnedValue(), nullptr) << fast::LearnedValueStatus();
    fast::Engine search(std::size_t{1} << 18);
    const Position start = fast::PositionOf(Board());
    for (int depth = 0; depth <= 5; ++depth) {
        const int value = search.Estimate(start, depth, -65, 65);
        EXPECT_LE(std::abs(value), 6) << "depth " << depth;
    }
}

}  // namespace
