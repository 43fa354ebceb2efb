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
// Endgame nodes with at least this many empty squares use the table. By
// nodes 6 was best (FFO 45-52 on one thread, with the move order below: 6
// 1.28 G nodes, 7 1.33 G, 8 1.39 G), but a probe is a cache miss: by time,
// with the look-ups below from 10, 7 takes 3.5 % less than 6 (two runs,
// 1.17 G nodes against 1.12 G) and 8 as long as 7 (1.23 G nodes).
inline constexpr int kTableEmpties = 7;
// Endgame nodes with at least this many empty squares look up every reply
// in the table before searching any. Fewest nodes from 8 (FFO 45-52: 8 1.31
// G nodes, 10 1.33 G, 12 1.35 G), but each look-up is a miss at a node that
// the first move often ends anyway: by time (FFO 45-52 on one thread, each
// pair of settings at once) 10 takes 6 % less than 8, 9 3.5 % more than 10,
// 12 as long as 10.
inline constexpr int kTransposedCutoffEmpties = 10;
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
// With learned weights, the evaluation alone from 13 to 15 empty squares, a
// search one move deeper for every two more, at most six. On FFO 45-52 on
// one thread (nodes): with the endgame order below but the table and the
// look-ups from 8 and 12 empty squares, 1.41 G, one move deeper (the order
// before) 1.51 G; with the table from 7, 1.33 G, one move shallower 1.40 G,
// the depth's parity shifted 1.38 G, at most four moves 1.35 G. The
// evaluation is most of a solve's time (three quarters of the instructions
// on FFO 47), so the shallower order is faster too.
inline int LearnedSortDepth(int empties) {
    return std::clamp((empties - 14) / 2, 0, 6);
}
// The mobility order scaled against the learned value (128 to a disc): a
// reply for the opponent, 96 units of it, weighs three discs (FFO 45-52:
// twice as much 1.43 G nodes, half 1.62 G).
inline constexpr int kReplyWeight = 4;

// The endgame order of a move (EndgameOrder), in its units: each reply left
// to the opponent, each corner among them once more, each empty square
// beside our discs (where replies may appear), a move into a region with an
// odd number of empty squares, and the square's own worth. Measured on FFO
// 45-52 on one thread, one setting changed at a time from the order before
// (64, 64, 8, 16, none: 1.71 G nodes): room 16 1.64 G, 24 1.54 G, 32 1.53
// G, 4 1.77 G; replies 96 with room 16 1.51 G, 48 1.68 G; corners 0 1.82 G,
// 128 1.75 G; parity 8 or 32 within 1 %. With everything here and the
// settings above, 1.19 G nodes, and on 15 positions of 24 empty squares
// from held-out training games 0.98 G instead of 1.23 G.
inline constexpr int kOrderReplyWeight = 96;
inline constexpr int kOrderCornerReplyWeight = 64;
inline constexpr int kOrderRoomWeight = 24;
inline constexpr int kOrderParityBonus = 16;
inline constexpr int kOrderSquareWeight = 4;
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
inline constexpr int kSelectivePasses = 3;
// The exact pass, and the pass of every endgame search outside a solve.
inline constexpr int kExactPass = kSelectivePasses;
// Tenths of a standard deviation, pass by pass. With the endgame order and
// the weights of 240 training chunks (FFO 45-52 on one thread): 1.2 and 2.2
// with the cut depth below 1.10 G nodes, 1.5 and 2.6 with a depth of 3 below
// 18 empty squares 1.14 G, 1.0 and 2.2 1.10 G, 1.2 and 2.0 1.09 G; on 15
// positions of 24 empty squares from held-out games 0.87 G against 0.97 G.
// With the table's thresholds of 7 and 10 empty squares, three passes (FFO
// 45-52 / 53-58 on one thread): 0.8, 1.5 and 2.4 1.144 G / 11.21 G nodes
// against 1.171 G / 11.43 G for 1.2 and 2.2; 1.2, 2.2, 3.3 - / 12.11 G;
// 1.0, 1.8, 3.0 - / 11.28 G; 0.7, 1.3, 2.2 1.177 G; 0.9, 1.6, 2.6 1.179 G;
// 0.8, 1.4, 2.0 1.174 G.
inline constexpr int kCutWidth[kSelectivePasses] = {8, 15, 24};
// Solves with fewer empty squares go straight to the exact pass.
inline constexpr int kSelectiveSolveEmpties = 20;
// Nodes with fewer empty squares are never cut.
inline constexpr int kEndCutEmpties = 9;
// How deep the learned value is searched to decide a cut.
inline int EndCutDepth(int empties) {
    return empties >= 24 ? 6 : empties >= 18 ? 4 : 2;
}
// The standard deviation of the exact score minus the learned value searched
// 0 to 6 moves deep, in tenths of a disc: eval_bench --probcut on the
// held-out positions of 12, 16 and 20 empty squares, which hardly differ,
// pooled (the root of the mean of the three variances; the weights of 240
// training chunks; with those of 120 it was 83, 76, 68, 66, 59, 57, 49, with
// those of 60 86, 80, 70, 68, 61, 58, 51).
inline constexpr int kValueDeviation[7] = {82, 75, 68, 65, 60, 55, 49};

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
// The strongest level's midgame nodes with at least this much depth left do
// the same, when the engine has more than one thread.
inline constexpr int kMiddleSplitDepth = 5;

// --- Probable cuts in the strongest level's midgame search ---

// The value of a search depth moves deep, predicted from one shallower
// (ProbCutShallowDepth): deep = slope * shallow + offset, off by sigma
// (the standard deviation of the rest) in discs.
struct ProbCutFit {
    double slope;
    double offset;
    double sigma;
};

// Nodes with at least this much depth left may be cut.
inline constexpr int kProbCutMinDepth = 3;
// The shallow search: about half as deep, with the same parity (the learned
// evaluation leans towards the side that moved last).
inline constexpr int ProbCutShallowDepth(int depth) {
    const int shallow = 2 * (depth / 4) + (depth & 1);
    return shallow > 0 ? shallow : depth - 2;
}
// The stages the fit is made for, by their fewest empty squares; each runs
// to the next one's, the last to the end of the game's opening.
inline constexpr int kProbCutStages[] = {10, 16, 22, 28, 34, 40, 46, 52};
inline constexpr int kProbCutStageCount = 8;
// Depths up to this one are fitted; deeper nodes use the fit of the deepest
// fitted depth of the same parity.
inline constexpr int kProbCutFittedDepth = 12;

// Fitted by `larkstonefold-train probcut --data tools/train/data --count 100`
// (the built-in weights; 100 positions a stage from the held-out self-play
// games, each searched 0 to 12 moves deep without cuts; 8 to 11 minutes of
// one core, or each stage in a process of its own with --stage S, under 3
// minutes). The slope stays within 0.06 of 1 and the offset within 1.5 discs
// of 0; sigma is 1.3 to 4.3 discs from 22 empty squares up, 3.2 to 5.4 below
// (the weights of 240 training chunks).
using ProbCutDepths = ProbCutFit[kProbCutFittedDepth - kProbCutMinDepth + 1];
inline constexpr ProbCutDepths kProbCutFits[kProbCutStageCount] = {
    // 10 empty squares and more: 100 positions
    {{0.993, 0.20, 4.52},
     {0.998, -0.12, 4.40},
     {1.011, -0.04, 3.79},
     {1.024, -0.32, 5.39},
     {1.000, 0.24, 4.63},
     {1.008, -0.49, 4.47},
     {0.981, 0.48, 4.17},
     {1.012, -0.48, 4.67},
     {0.999, 0.31, 4.70},
     {1.002, -0.13, 4.90}},
    // 16 empty squares and more: 100 positions
    {{1.015, -0.51, 4.01},
     {0.998, 0.53, 3.30},
     {1.001, 0.26, 3.87},
     {0.994, 0.61, 4.28},
     {1.007, 0.66, 3.95},
     {1.003, 0.23, 3.38},
     {0.999, 0.82, 3.61},
     {1.008, 0.41, 3.92},
     {0.992, 1.30, 3.89},
     {1.020, 0.27, 3.23}},
    // 22 empty squares and more: 100 positions
    {{0.980, -0.18, 3.71},
     {1.000, -0.37, 3.00},
     {1.001, -0.52, 2.51},
     {1.017, -0.09, 3.82},
     {1.011, 0.11, 3.02},
     {1.009, 0.39, 3.29},
     {1.027, 0.25, 2.64},
     {1.035, 0.58, 3.91},
     {1.034, 0.69, 3.23},
     {1.025, 0.36, 2.63}},
    // 28 empty squares and more: 100 positions
    {{1.029, -0.29, 2.85},
     {0.997, 0.70, 2.38},
     {1.004, -0.60, 2.90},
     {1.024, 1.37, 3.92},
     {1.023, -1.21, 3.58},
     {1.041, 0.93, 3.75},
     {1.045, -1.01, 3.00},
     {1.051, 0.93, 4.29},
     {1.049, -1.03, 3.61},
     {1.024, 0.21, 2.90}},
    // 34 empty squares and more: 100 positions
    {{1.017, -0.35, 2.56},
     {1.037, -0.25, 3.16},
     {1.004, 0.22, 1.90},
     {1.028, -0.14, 3.43},
     {1.020, 0.41, 2.69},
     {0.999, 0.18, 2.51},
     {1.019, 0.01, 2.28},
     {0.993, 1.05, 2.80},
     {1.051, -0.60, 2.57},
     {1.027, 1.45, 2.20}},
    // 40 empty squares and more: 100 positions
    {{0.983, -0.42, 2.38},
     {0.993, 0.61, 1.85},
     {1.013, -0.45, 2.10},
     {1.008, 0.88, 2.42},
     {1.022, -0.53, 2.38},
     {1.019, 0.54, 2.22},
     {1.021, -0.08, 2.20},
     {1.039, 0.52, 2.44},
     {1.039, -0.00, 2.66},
     {1.046, 0.21, 2.20}},
    // 46 empty squares and more: 100 positions
    {{1.025, 0.05, 2.00},
     {0.999, 0.50, 1.96},
     {0.994, -0.08, 1.84},
     {1.023, 0.80, 2.48},
     {1.024, -0.62, 2.47},
     {1.033, 0.64, 2.09},
     {1.046, -0.90, 2.28},
     {1.049, 1.07, 2.75},
     {1.054, -1.06, 2.51},
     {1.036, 1.25, 2.26}},
    // 52 empty squares and more: 100 positions
    {{0.966, 0.68, 1.45},
     {1.010, -0.12, 1.61},
     {1.030, 0.29, 1.32},
     {1.049, -0.24, 1.78},
     {1.049, 0.24, 1.46},
     {1.035, -0.01, 1.45},
     {1.041, 0.01, 1.31},
     {1.026, 0.36, 1.59},
     {1.038, 0.10, 1.66},
     {1.046, 0.73, 1.51}},
};

// The fit for a node with this many empty squares and depth left.
inline const ProbCutFit& ProbCutFitFor(int empties, int depth) {
    int stage = 0;
    while (stage + 1 < kProbCutStageCount && empties >= kProbCutStages[stage + 1]) {
        ++stage;
    }
    while (depth > kProbCutFittedDepth) {
        depth -= 2;
    }
    return kProbCutFits[stage][depth - kProbCutMinDepth];
}

// How many standard deviations beyond the window the prediction must lie.
// Against Zebra searching 18 moves, every balanced opening with both colours
// (runs of 40 games, our second a move on processor time, docs/benchmarks.md
// 2027-01-03): 0.5 43.8 % (one run), 0.7 54.4 % (two), 1.0 63.1 % (four),
// 1.25 67.2 % (four), 1.5 45.0 % (one), 2.0 62.5 % (one); again with the
// faster moves and evaluation, 0.7 54.2 % (three), 1.0 66.0 % (five), 1.25
// 53.1 % (two). Over all of them 1.0 64.7 % of 360 games, 1.25 62.5 % of
// 240, 0.7 54.3 % of 200.
inline constexpr double kProbCutConfidence = 1.0;

}  // namespace fast::settings
