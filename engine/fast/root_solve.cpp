// The tops of the searches: a solve's root (its moves ordered by a search of
// the evaluation, the first searched around its estimate, the others against
// the best so far), the candidates of a decision asked at once, and the
// single-threaded score and estimate the training tool asks for.
#include <algorithm>
#include <atomic>

#include "engine/fast/engine.h"
#include "engine/fast/leaves.h"
#include "engine/fast/search_thread.h"

namespace fast {

using settings::kInfinity;

HeldResult Engine::FirstHeldTo(const std::vector<Position>& children, int target,
                               const LeafSettings& leaf, const SearchControl& control,
                               const std::function<void(int)>& onTaken) {
    const std::lock_guard<std::mutex> use(m_inUse);
    const int count = static_cast<int>(children.size());
    if (control.StopRequested()) {
        return {std::nullopt, false};
    }
    m_shared->control = &control;
    m_shared->table.NewSearch();
    const std::uint64_t nodesBefore = Nodes();
    const bool winLossDraw = leaf.rule == LeafRule::kWinLossDraw;
    SearchThread& caller = MainThread();
    // Candidates are handed out in order; found is the earliest candidate
    // known to hold the opponent, and a thread still searching a later one
    // gives it up. An earlier candidate is never given up, so when found is
    // settled every candidate before it has been shown not to.
    std::atomic<int> next{0};
    std::atomic<int> found{count};
    RunOnEveryThread(m_shared->pool, caller, Threads() > 1, [&](SearchThread& thread) {
        while (!control.StopRequested()) {
            const int i = next.fetch_add(1);
            if (i >= count || i > found.load()) {
                break;
            }
            if (&thread == &caller) {
                onTaken(i);
            }
            thread.Begin();
            thread.CancelWhenBelow(&found, i);
            const int v = thread.ToTheEnd(winLossDraw, children[static_cast<std::size_t>(i)],
                                          -target, -target + 1);
            const bool aborted = thread.Aborted();
            thread.CancelWhenBelow(nullptr, 0);
            thread.Publish();
            if (!aborted && v <= -target) {
                int seen = found.load();
                while (i < seen && !found.compare_exchange_weak(seen, i)) {
                }
            }
        }
    });
    m_shared->control = &Uncontrolled();
    GrowTableAfter(Nodes() - nodesBefore);
    if (control.StopRequested()) {
        return {std::nullopt, false};
    }
    if (found.load() < count) {
        return {found.load(), true};
    }
    return {std::nullopt, true};
}

int Engine::Score(const Position& p, int alpha, int beta) {
    const std::lock_guard<std::mutex> use(m_inUse);
    m_shared->table.UseAll();
    SearchThread& thread = MainThread();
    thread.Begin();
    m_shared->table.NewSearch();
    const int empties = p.Empties();
    Position q = p;
    int sign = 1;
    if (Moves(q.own, q.opponent) == 0) {
        if (Moves(q.opponent, q.own) == 0) {
            return FinalScore<true>(q, empties);
        }
        q = Passed(q);
        sign = -1;
        std::swap(alpha, beta);
        alpha = -alpha;
        beta = -beta;
    }
    const int value = sign * thread.End<true>(q, alpha, beta, empties);
    thread.Publish();
    return value;
}

int Engine::Estimate(const Position& p, int depth, int alpha, int beta) {
    const std::lock_guard<std::mutex> use(m_inUse);
    return EstimateOnMainThread(p, depth, alpha, beta);
}

int Engine::EstimateOnMainThread(const Position& p, int depth, int alpha, int beta,
                                 bool selective) {
    SearchThread& thread = MainThread();
    thread.Begin();
    const std::uint64_t nodesBefore = thread.Nodes();
    m_shared->table.NewSearch();
    auto search = [&](const auto& leaf) {
        return depth <= 0 ? leaf.Evaluate(p, Count(Moves(p.own, p.opponent)), 0)
                          : thread.Middle(leaf, p, depth, alpha, beta, 0);
    };
    int value;
    const LearnedValue* learned = Learned();
    if (learned == nullptr) {
        value = Count(p.own) - Count(p.opponent);
    } else if (selective) {
        value = search(SelectiveLeaf{{learned, kFirstLearnedContext + 8}});
    } else {
        value = search(LearnedDiscLeaf{learned, kFirstLearnedContext + 4});
    }
    thread.Publish();
    GrowTableAfter(thread.Nodes() - nodesBefore);
    return value;
}

int Engine::FirstMoveValue(SearchThread& thread, const Position& child, int guess, int empties) {
    if (Learned() == nullptr) {
        return -thread.End<true>(child, -65, 65, empties);
    }
    // The learned estimate is rarely more than a few discs off: a window
    // around it first, and the rest of the range only on the side the value
    // fell (docs/benchmarks.md, the FFO runs).
    const int centre = std::clamp(guess / LearnedWeights::kScale / 2 * 2, -64, 64);
    const int low = centre - settings::kAspirationMargin;
    const int high = centre + settings::kAspirationMargin;
    const int value = -thread.End<true>(child, -high, -low, empties);
    if (value <= low) {
        return -thread.End<true>(child, -(value + 1), 65, empties);
    }
    if (value >= high) {
        return -thread.End<true>(child, -65, -(value - 1), empties);
    }
    return value;
}

SolveResult Engine::Solve(const Board& board, const SearchControl& control) {
    const std::lock_guard<std::mutex> use(m_inUse);
    SolveResult result;
    m_shared->control = &control;
    // A solve is long enough that the whole table pays for itself.
    m_shared->table.UseAll();
    // The control may be a temporary of the caller's.
    struct Release {
        SearchShared& shared;
        ~Release() { shared.control = &Uncontrolled(); }
    } release{*m_shared};
    Position p = PositionOf(board);
    const int empties = p.Empties();
    SearchThread& thread = MainThread();
    thread.Begin();
    m_shared->table.NewSearch();

    int sign = 1;
    if (Moves(p.own, p.opponent) == 0) {
        if (Moves(p.opponent, p.own) == 0) {
            result.kind = SolveResult::Kind::kGameOver;
            result.score = FinalScore<true>(p, empties);
            return result;
        }
        result.kind = SolveResult::Kind::kPass;
        p = Passed(p);
        sign = -1;
    }

    // One pass over the moves, likeliest first: each later move needs only a
    // null-window test against the best so far, and only a move that passes
    // it is searched for its exact value. Once a move takes every disc, no
    // other can do better.
    const int sortDepth = empties >= 20 ? settings::kRootSortDepth : settings::kRootSortDepth / 2;
    MoveList list(p, Moves(p.own, p.opponent));
    for (int i = 0; i < list.Size(); ++i) {
        const Position child = list.Child(i);
        if (const LearnedValue* learned = Learned()) {
            list[i].score = -thread.Middle(LearnedOrderLeaf{learned, kFirstLearnedContext}, child,
                                           sortDepth, -kInfinity, kInfinity, 0);
        } else {
            list[i].score = -thread.Middle(MiddleLeaf{&m_shared->orderValue, kOrderContext}, child,
                                           sortDepth, -kInfinity, kInfinity, 0);
        }
    }
    list.SortStable();
    m_shared->pool.parallel = Threads() > 1;
    // One pass over the moves in list order; the first searched around guess.
    auto searchRoot = [&](int guess, int& bestBit) {
        int best = -kInfinity;
        for (int i = 0; i < list.Size() && best < 64 && !thread.Aborted(); ++i) {
            const Position child = list.Child(i);
            if (i == 0) {
                best = FirstMoveValue(thread, child, guess, empties - 1);
                bestBit = list[i].bit;
            } else if (-thread.End<true>(child, -best - 1, -best, empties - 1) > best &&
                       !thread.Aborted()) {
                best = -thread.End<true>(child, -65, -best, empties - 1);
                bestBit = list[i].bit;
            }
        }
        return best;
    };
    int guess = list[0].score;
    if (Learned() != nullptr && empties >= settings::kSelectiveSolveEmpties) {
        // The selective passes, each starting from the move and value the
        // one before found.
        for (int pass = 0; pass < settings::kSelectivePasses && !thread.Aborted(); ++pass) {
            m_shared->pass = pass;
            int passBit = kNoMove;
            const int value = searchRoot(guess, passBit);
            for (int i = 1; i < list.Size(); ++i) {
                if (list[i].bit == passBit) {
                    std::rotate(list.begin(), list.begin() + i, list.begin() + i + 1);
                }
            }
            guess = value * LearnedWeights::kScale;
        }
        m_shared->pass = settings::kExactPass;
    }
    int bestBit = kNoMove;
    int best = searchRoot(guess, bestBit);
    if (bestBit == kNoMove) {
        // Stopped before the exact pass began: the selective passes' answer.
        bestBit = list[0].bit;
        best = guess / LearnedWeights::kScale;
    }
    m_shared->pool.parallel = false;
    thread.Publish();
    if (result.kind != SolveResult::Kind::kPass) {
        result.kind = SolveResult::Kind::kMove;
        result.move = MoveOf(bestBit);
    }
    result.score = sign * best;
    result.finished = !thread.Aborted();
    return result;
}

}  // namespace fast
