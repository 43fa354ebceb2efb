#include "engine/root_search.h"

#include <algorithm>

#include "engine/computer_player.h"

namespace {

constexpr int kBound = kSearchBound;

void SortBestFirst(std::vector<RootMove>& moves) {
    std::stable_sort(moves.begin(), moves.end(),
                     [](const RootMove& a, const RootMove& b) { return a.value > b.value; });
}

}  // namespace

RootSearch::RootSearch(const Board& board, fast::Engine& engine, SearchBudget& budget)
    : m_board(board), m_engine(engine), m_budget(budget) {
    for (Move m : board.m_legalMoves[board.m_moveNumber]) {
        m_moves.push_back({m, 0});
    }
}

void RootSearch::Report(std::size_t index) {
    if (m_reportProgress) {
        m_budget.Outer().ReportCandidate(
            ProgressText(m_moves[index].move, static_cast<int>(m_moves.size() - index)));
    }
}

fast::SearchResult RootSearch::ValueOf(Move m, int depth, int alpha, int beta,
                                       const fast::LeafSettings& leaf,
                                       const SearchControl& control) {
    m_board.PlayMove(m);
    const std::uint64_t before = m_engine.Nodes();
    fast::SearchResult result = m_engine.Value(m_board, depth - 1, -beta, -alpha, leaf, control);
    m_nodes += m_engine.Nodes() - before;
    m_board.TakeBack();
    result.value = -result.value;
    return result;
}

bool RootSearch::Search(int depth, const fast::LeafSettings& leaf, Values values,
                        std::chrono::nanoseconds until) {
    const SearchControl& control = m_budget.Until(until);
    std::vector<RootMove> found = m_moves;
    int best = -kBound;
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (m_budget.Expired()) {
            return Cut(bestIndex, best);
        }
        Report(i);
        const Move m = found[i].move;
        fast::SearchResult result;
        if (i == 0 && values == Values::kBest && m_aspiration > 0 && m_valued) {
            const int low = found[0].value - m_aspiration;
            const int high = found[0].value + m_aspiration;
            result = ValueOf(m, depth, low, high, leaf, control);
            if (result.finished && !m_budget.Expired() &&
                (result.value <= low || result.value >= high)) {
                result = ValueOf(m, depth, -kBound, kBound, leaf, control);
            }
        } else if (values == Values::kEvery || i == 0) {
            result = ValueOf(m, depth, -kBound, kBound, leaf, control);
        } else {
            // Most moves are worse than the best so far; a null window shows
            // that far more cheaply than the whole one.
            result = ValueOf(m, depth, best, best + 1, leaf, control);
            if (result.finished && !m_budget.Expired() && result.value > best) {
                const fast::SearchResult exact = ValueOf(m, depth, best, kBound, leaf, control);
                if (!exact.finished || m_budget.Expired()) {
                    // Shown better than the best, though not by how much.
                    return Cut(i, result.value);
                }
                result = exact;
            }
        }
        if (!result.finished || m_budget.Expired()) {
            return Cut(bestIndex, best);
        }
        const int v = result.value;
        found[i].value = v;
        if (v > best) {
            best = v;
            bestIndex = i;
        }
    }
    // The best first; after kBest the others are bounds at or below it, good
    // enough to order the next search by.
    std::rotate(found.begin(), found.begin() + static_cast<long>(bestIndex),
                found.begin() + static_cast<long>(bestIndex) + 1);
    SortBestFirst(found);
    m_moves = std::move(found);
    m_valued = true;
    return true;
}

bool RootSearch::Cut(std::size_t betterIndex, int value) {
    // A search cut short says nothing of the moves it had not finished, but
    // a move that beat the former best (searched first) at the new depth is
    // the better guess.
    if (betterIndex > 0) {
        RootMove better = m_moves[betterIndex];
        better.value = value;
        m_moves.erase(m_moves.begin() + static_cast<long>(betterIndex));
        m_moves.insert(m_moves.begin(), better);
    }
    return false;
}

int RootSearch::Deepen(const fast::LeafSettings& leaf, Values values, int maxDepth,
                       std::chrono::nanoseconds startBefore, std::chrono::nanoseconds until) {
    // Once the depth reaches the end of the game, more changes nothing.
    maxDepth = std::max(1, std::min(maxDepth, Empties()));
    int completed = 0;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        // Depth 1 always runs, so that every decision has a move.
        if (depth > 1 && m_budget.Elapsed() >= startBefore) {
            break;
        }
        if (!Search(depth, leaf, values, depth == 1 ? std::chrono::nanoseconds::max() : until)) {
            break;
        }
        completed = depth;
    }
    return completed;
}

bool RootSearch::SolveEvery(std::chrono::nanoseconds until) {
    const SearchControl& control = m_budget.Until(until);
    std::vector<RootMove> found = m_moves;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (m_budget.Expired()) {
            return false;
        }
        Report(i);
        m_board.PlayMove(found[i].move);
        const std::uint64_t before = m_engine.Nodes();
        // After the move it is the opponent's turn (or its pass): its score
        // negated is the mover's.
        const fast::SolveResult solved = m_engine.Solve(m_board, control);
        m_nodes += m_engine.Nodes() - before;
        m_board.TakeBack();
        if (!solved.finished) {
            return false;
        }
        found[i].value = -solved.score;
    }
    if (m_budget.Expired()) {
        return false;
    }
    SortBestFirst(found);
    m_moves = std::move(found);
    return true;
}
