#include "record/game_review.h"

#include <algorithm>

#include "engine/analysis.h"
#include "engine/fast/engine.h"
#include "record/document.h"
#include "record/record_replay.h"

namespace {

int EntryCount(const CLarkstonefoldDoc& document) {
    return std::clamp(document.m_moveCount, 0, CLarkstonefoldDoc::kMaxEntries);
}

bool OnBoard(Move square) {
    return square.x >= 1 && square.x <= 8 && square.y >= 1 && square.y <= 8;
}

}  // namespace

int FirstUnreviewableEntry(const CLarkstonefoldDoc& document) {
    Board board;
    board.m_computerColor = document.m_firstPlayer;
    for (int i = 0; i < EntryCount(document); ++i) {
        if (!ApplyRecordEntry(board, document, i)) {
            return i;
        }
    }
    return -1;
}

bool CheckReviewable(const CLarkstonefoldDoc& document, std::string& why) {
    const int entry = FirstUnreviewableEntry(document);
    if (entry < 0) {
        return true;
    }
    const Move square{document.m_moveX[static_cast<std::size_t>(entry)],
                      document.m_moveY[static_cast<std::size_t>(entry)]};
    why = "entry " + std::to_string(entry + 1) + ": " +
          (OnBoard(square) ? MoveToText(square) + " is not a legal move there"
                           : "column " + std::to_string(square.x) + ", row " +
                                 std::to_string(square.y) + " is off the board");
    return false;
}

std::vector<ReviewPosition> ReviewPositions(const CLarkstonefoldDoc& document) {
    std::vector<ReviewPosition> positions;
    Board board;
    board.m_computerColor = document.m_firstPlayer;
    for (int i = 0; i < EntryCount(document); ++i) {
        if (!ApplyRecordEntry(board, document, i)) {
            break;
        }
        // The position the stone was placed in, after any pass before it.
        Board before = board;
        before.TakeBack();
        positions.push_back({before,
                             Move{document.m_moveX[static_cast<std::size_t>(i)],
                                  document.m_moveY[static_cast<std::size_t>(i)]},
                             i + 1});
    }
    return positions;
}

ReviewedStone ReviewStone(fast::Engine& engine, const ReviewPosition& position,
                          std::chrono::milliseconds budget, const SearchControl& control) {
    ReviewedStone stone;
    stone.number = position.number;
    stone.colour = position.before.m_sideToMove;
    stone.played = position.played;
    stone.best = position.played;
    const std::vector<MoveValue> values = EvaluateMoves(engine, position.before, budget, control);
    if (values.empty()) {
        return stone;
    }
    // The first of equals in A1 .. H8 order.
    const MoveValue best =
        *std::max_element(values.begin(), values.end(),
                          [](const MoveValue& a, const MoveValue& b) { return a.value < b.value; });
    const auto mine = std::find_if(values.begin(), values.end(),
                                   [&](const MoveValue& m) { return m.move == position.played; });
    const MoveValue played = mine != values.end() ? *mine : best;
    stone.best = best.move;
    stone.playedValue = played.value;
    stone.bestValue = best.value;
    stone.exact = played.exact;
    return stone;
}

SideReview ReviewSide(const std::vector<ReviewedStone>& stones, int colour) {
    SideReview side;
    for (const ReviewedStone& stone : stones) {
        if (stone.colour != colour) {
            continue;
        }
        side.loss += stone.Loss();
        if (!side.worst || stone.Loss() > side.worst->Loss()) {
            side.worst = stone;
        }
    }
    return side;
}

std::vector<ReviewedStone> WorstStones(const std::vector<ReviewedStone>& stones, int colour,
                                       int count) {
    std::vector<ReviewedStone> lost;
    for (const ReviewedStone& stone : stones) {
        if (stone.colour == colour && stone.Loss() > 0) {
            lost.push_back(stone);
        }
    }
    std::stable_sort(lost.begin(), lost.end(), [](const ReviewedStone& a, const ReviewedStone& b) {
        return a.Loss() > b.Loss();
    });
    if (static_cast<int>(lost.size()) > count) {
        lost.resize(static_cast<std::size_t>(std::max(count, 0)));
    }
    return lost;
}
