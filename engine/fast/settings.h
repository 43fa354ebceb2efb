// Every tuned number of the search in one place, each with what it does and
// what was measured to choose it. "Nodes" are the nodes of the FFO endgames
// (bench/search/ffo-40-59.tsv) unless said otherwise; docs/benchmarks.md has
// the runs.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/middle_weights.h"

namespace fast::settings {

// --- Both searches ---

// Above every value any leaf rule gives, far below overflow when negated.
inline constexpr int kInfinity = 1 << 20;
// Nodes between two looks at the stop flag and two progress reports: often
// enough that a stop ends a search within a millisecond or two.
inline constexpr std::uint64_t kPollInterval = 16384;

// --- Midgame search ---

// Midgame nodes with at least this much depth left use the table; below,
// a probe costs more than the node it could save.
inline constexpr int kMiddleTableDepth = 2;

// --- Endgame search ---

// Positions with at most this many empty squares are solved without the
// table and without sorting; parity alone orders their moves (6: FFO 40-44
// on one thread 1.10 times the nodes, 0.97 times the time).
inline constexpr int kShallowEmpties = 5;
// Endgame nodes with at least this many empty squares use the table.
inline constexpr int kTableEmpties = 8;
// Endgame nodes with at least this many empty squares look up every reply
// in the table before searching any (10: FFO 40-44 on one thread 87.5 M
// nodes instead of 89.2 M, the time within the machine's noise).
inline constexpr int kTransposedCutoffEmpties = 12;
// The least alpha at which the stable discs are worth counting: below it
// they can hardly show the node fails low.
inline int StabilityThreshold(int empties) {
    return 2 * empties - 2;
}
// A window that asks whether a side keeps any disc or (nearly) all of them:
// the evaluation has nothing to say, stable discs everything.
inline constexpr int kAllOrNothing = 60;
// In such a window every disc a move makes stable for the side that must
// keep one counts as much as 1000 units of the mobility order (on the
// 20-empty forced-pass position: 9.4 M nodes without, 4.3 M with).
inline constexpr int kStableWeight = 1000;

// --- Move ordering in the endgame ---

// Endgame nodes with at least this many empty squares order their moves by a
// shallow search (without learned weights: of the midgame features, one to
// four moves deep, deeper with more empty squares): a better order so high in
// the tree saves far more than it costs.
inline constexpr int kSortSearchEmpties = 13;
inline int SortSearchDepth(int empties) {
    return empties >= 20 ? 4 : empties >= 18 ? 3 : empties >= 16 ? 2 : 1;
}
// With learned weights, the evaluation alone at 13 and 14 empty squares, a
// search one move deeper for every two more, at most six; measured on FFO
// 40-44 and 47 (nodes): deeper by one every three squares 1.28 times as
// many, every two from 10 squares 1.07 times.
inline int LearnedSortDepth(int empties) {
    return std::clamp((empties - 12) / 2, 0, 6);
}
// The mobility order scaled against the learned value (128 to a disc): a
// reply for the opponent, 64 units of it, weighs two discs (measured: half
// and twice that give 1.02 and 1.05 times the nodes).
inline constexpr int kReplyWeight = 4;
// The shallow search only needs to tell apart the moves that might reach
// alpha; one this many discs below alpha is bad enough (8: 1.05 times the
// nodes).
inline constexpr int kSortMargin = 16;
// The weights of the value that orders moves in the endgame without learned
// weights: the midgame features with mobility counting more and the edge
// patterns less, which finds the refuting move first more often deep in an
// endgame tree.
inline constexpr MiddleWeights kOrderWeights{.mobility = 4, .pattern = 2};

// --- Selective passes of a solve ---

// FFO 45 to 49 on one thread, 886 M nodes with no selective pass: 622 M with
// these settings; one pass (width 1.5) 655 M, three (1.0, 1.5, 2.6) 699 M;
// cuts from 12 empty squares 701 M, from 10 637 M; cut depths 8/6/4 969 M,
// 4/2/0 845 M, 7/4/3 735 M. FFO 50 and 51 hardly change (972 M to 960 M):
// there the exact pass's cost is in proving the other moves worse.
//
// Before its exact search a solve searches with probable cuts: a node whose
// learned value, searched a few moves deep, lies beyond the window by more
// than kCutWidth standard deviations of that value's error is taken to fail
// there. Each pass cuts less than the one before; what they leave in the
// table (a best move at nearly every node) orders the exact search's moves.
// Table entries of the endgame carry the pass that made them: a pass trusts
// the values of its own and later passes, and any entry's move.
inline constexpr int kSelectivePasses = 2;
// The exact pass, and the pass of every endgame search outside a solve.
inline constexpr int kExactPass = kSelectivePasses;
// Tenths of a standard deviation, pass by pass.
inline constexpr int kCutWidth[kSelectivePasses] = {15, 26};
// Solves with fewer empty squares go straight to the exact pass.
inline constexpr int kSelectiveSolveEmpties = 20;
// Nodes with fewer empty squares are never cut.
inline constexpr int kEndCutEmpties = 9;
// How deep the learned value is searched to decide a cut.
inline int EndCutDepth(int empties) {
    return empties >= 24 ? 6 : empties >= 18 ? 4 : 3;
}
// The standard deviation of the exact score minus the learned value searched
// 0 to 6 moves deep, in tenths of a disc (eval_bench --probcut on the
// held-out positions of 12 to 24 empty squares, which hardly differ).
inline constexpr int kValueDeviation[7] = {86, 80, 70, 68, 61, 58, 51};

// --- Root of a solve ---

// The depth of the midgame search that orders the moves at the root of a
// solve (half of it below 20 empty squares).
inline constexpr int kRootSortDepth = 8;
// How far either side of the learned estimate the first move of a solve is
// searched before the rest of the range (FFO 45 to 50 on one thread: 1.63 G
// nodes with 4 discs, 1.70 G with 2, 1.78 G with 8, 1.80 G without).
inline constexpr int kAspirationMargin = 4;

// --- Parallel search ---

// Endgame nodes with at least this many empty squares share their later
// moves with idle threads: below it a subtree is too small to be worth the
// hand-over.
inline constexpr int kSplitEmpties = 12;

}  // namespace fast::settings
