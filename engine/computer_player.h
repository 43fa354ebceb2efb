// The computer's side of the game: a depth-limited negamax search with
// alpha-beta pruning over the shared Board, and the driver that picks the
// evaluator and depth by the stage of the game, runs the top level of the
// search while reporting progress in the status text, and plays the result.
#pragma once

#include <cstdint>
#include <string>

#include "board/board.h"
#include "engine/evaluator.h"
#include "engine/search_control.h"

namespace fast {
class FastSearch;
}

// The status text while the top level of a decision searches move, with
// `remaining` candidates left including this one.
std::string ProgressText(Move move, int remaining);

class ComputerPlayer {
  public:
    // The bound of every search window; a stopped node returns its negation.
    static constexpr int kInfinity = kSearchBound;

    // Decides the move for the side to move, plays it and returns true; when
    // there is no move, passes and returns false. Only m_control stops it: the
    // caller makes its stop flag ready before it asks, so that a stop at any
    // moment of the decision counts.
    bool Think(Board& board);

    // The index, in the current legal-move list, of the move to play. Every
    // candidate is searched depth - 1 further; the first of equally valued
    // candidates wins. Reports each candidate and the end through m_control.
    // Needs
    // m_evaluator; leaves the board as it found it.
    int SearchRoot(Board& board, int depth);

    // Fail-hard negamax with alpha-beta: the value of the position for the
    // side to move, or a bound of it outside (alpha, beta). Moves are tried
    // in list order with no reordering; a pass costs no depth; once m_control
    // asks it to stop, every node about to try a move returns -kInfinity. Leaves
    // the board as it found it. This plain form is kept as the reference that
    // any faster search must agree with.
    int Search(Board& board, int depth, int alpha, int beta);

    // What stops the search and where its progress goes; set by the owner.
    SearchControl m_control;
    // The engine the searches run on, lent by its owner; none: the one the
    // whole process shares.
    fast::FastSearch* m_engine = nullptr;
    // Lent to the search for one decision; none at any other time.
    Evaluator* m_evaluator = nullptr;
    int m_midgameDepth = 8;
    int m_wldFromMove = 43;
    int m_perfectFromMove = 49;
    // The move placed by the last Think that returned true.
    Move m_chosenMove{0, 0};

    // Each root candidate is searched by the plain Search below instead of
    // the fast search (which reaches the same values), for comparisons and
    // benchmarks.
    bool m_useReferenceSearch = false;

    // What the last Think did, for reports and benchmarks: the calls of
    // Search (leaves included, the root itself not) or the nodes of the fast
    // search, whether a root search ran (not for a pass or a single legal
    // move), and its best value.
    std::uint64_t m_searchCalls = 0;
    bool m_searchRan = false;
    int m_rootValue = 0;

  protected:
    // The search of one root candidate, the board already showing it. The
    // root loop goes through here alone so that a faster search giving the
    // same values can take its place without touching the root.
    int SearchCandidate(Board& board, int depth, int alpha, int beta);

  private:
    // SearchRoot to the end of the game with the fast search: the same choice
    // and value, found by a cheaper route.
    int FirstReachingTheBest(Board& board, int depth);
};
