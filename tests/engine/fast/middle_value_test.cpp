// The bitboard midgame value against the mailbox MiddleEvaluator.
#include "engine/fast/middle_value.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/evaluator.h"
#include "search_test_support.h"

namespace {

using fast::MiddleValue;
using fast::MiddleWeights;
using search_test::FromText;

MiddleEvaluator EvaluatorWith(const MiddleWeights& w) {
    MiddleEvaluator e;
    e.SetWeights(w);
    return e;
}

int FastValue(const MiddleValue& value, const Board& board) {
    return value.Evaluate(fast::PositionOf(board),
                          fast::ComputerSide(board.m_sideToMove, board.m_computerColor));
}

// Each weight alone, so a wrong term cannot hide behind another, and the
// weights the computer plays with.
std::vector<MiddleWeights> WeightSets() {
    return {
        {1, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0},
        {0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 0},
        {0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0}, {1, -3, 12, 12, 50, 12, 5},
    };
}

void ExpectSameValues(const std::vector<std::string>& positions) {
    for (const MiddleWeights& weights : WeightSets()) {
        const MiddleEvaluator reference = EvaluatorWith(weights);
        const MiddleValue value(weights);
        for (const std::string& text : positions) {
            Board board = FromText(text);
            for (int computer : {White, Black}) {
                board.m_computerColor = computer;
                ASSERT_EQ(FastValue(value, board), reference.Evaluate(board))
                    << text << " computer " << computer << " weights " << weights.mobility << ","
                    << weights.openness << "," << weights.cornerAccess << "," << weights.xSquare
                    << "," << weights.corner << "," << weights.stable << "," << weights.pattern;
            }
        }
    }
}

TEST(MiddleValue, StartingPositionIsFour) {
    const Board board;
    EXPECT_EQ(FastValue(MiddleValue(MiddleWeights{}), board), 4);
}

TEST(MiddleValue, AgreesWithTheEvaluatorOnPlayedPositions) {
    ExpectSameValues(search_test::RandomGamePositions(7, 40));
}

TEST(MiddleValue, AgreesWithTheEvaluatorOnRandomFillings) {
    std::mt19937 random(11);
    std::vector<std::string> positions;
    for (int i = 0; i < 3000; ++i) {
        positions.push_back(search_test::RandomFilling(random));
    }
    ExpectSameValues(positions);
}

TEST(MiddleValue, AgreesOnEdgesCornersAndWipeOuts) {
    ExpectSameValues({
        // Row 1: A1 empty, B1..G1 white, H1 black.
        "-OOOOOOX--------------------------XO------OX-------------------- X",
        // Full edges all round.
        "XXXOOOXXO------XX------OX------OO------XX------XOXOXOXOXXXXXXXXX O",
        // Empty corners with X-squares taken, diagonal full of one colour.
        "--------XX-----O--X------X------X------X------X------XO--------- X",
        "--------OX-------X-------X----O--X------X------X---------------O O",
        // Black wiped out (the computer is each colour in turn).
        "------------------OOO-----OOO-----OOO--------------------------- X",
        "------------------OOO-----OOO-----OOO--------------------------- O",
        // White wiped out on a full board.
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX O",
        // Patterns with gaps next to the corners.
        "-X-XXXX-O-------X-------------------------------------------OOX- X",
        "X-OOOOOXO-----------------------------------------------O-O-XX-- O",
    });
}

}  // namespace
