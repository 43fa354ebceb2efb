// The moves of one position searched one by one with the fast search, for
// the decisions and estimates that need more from the top of the tree than
// the game's own computer's single pass: deepening until a budget is spent,
// a value for every move, and solving to the end when the budget allows.
#pragma once

#include <chrono>
#include <vector>

#include "board/board.h"
#include "engine/fast/engine.h"
#include "engine/search_budget.h"

struct RootMove {
    Move move;
    // For the side to move at the root; see RootSearch::Values.
    int value = 0;
};

class RootSearch {
  public:
    // board's side to move has at least one legal move. The caller keeps
    // engine and budget alive as long as this object.
    RootSearch(const Board& board, fast::Engine& engine, SearchBudget& budget);

    // The moves, best first after a search (the one found first among
    // equals); in A1, A2 .. H8 order before any.
    const std::vector<RootMove>& Moves() const { return m_moves; }
    int Empties() const { return m_board.m_discCounts[1]; }
    std::uint64_t Nodes() const { return m_nodes; }

    // With progress on, each move searched is reported through the budget's
    // outer control, as the game's own computer reports its candidates.
    void ReportProgress(bool on) { m_reportProgress = on; }

    // With a margin above 0, once a search has valued the moves, the next
    // one searches the first move in a window of that many points either
    // side of its last value, and again in the whole window only when the
    // value falls outside. The values found are the same; the selective
    // search gains, as its probable cuts need a window to cut against.
    void SetAspiration(int margin) { m_aspiration = margin; }

    enum class Values {
        // Every move's value exact.
        kEvery,
        // The first move's value exact, the others only shown not to be
        // better: cheaper, and all a decision needs.
        kBest,
    };

    // Searches every move depth - 1 further (a depth of 1 values the
    // positions after the moves; a depth beyond the empty squares reaches the
    // end of the game, where the win/loss/draw and disc-difference leaf rules
    // solve it), ending once the budget's Elapsed() reaches
    // until. False when it ended so: the moves then keep the values of the
    // last complete search, except that a move already shown better than the
    // former best comes first.
    bool Search(int depth, const fast::LeafSettings& leaf, Values values,
                std::chrono::nanoseconds until);

    // Searches at depth 1, 2, ... up to maxDepth; a new depth starts only
    // while Elapsed() is below startBefore, and the phase ends at until,
    // though depth 1 always runs to its end unless the caller stops it. The
    // deepest depth completed.
    int Deepen(const fast::LeafSettings& leaf, Values values, int maxDepth,
               std::chrono::nanoseconds startBefore, std::chrono::nanoseconds until);

    // Solves the position after every move, in the present order: on success
    // each value is the exact final disc difference for the side to move,
    // empty squares counted for the winner, and the best comes first. False,
    // and nothing changed, when the phase ended first.
    bool SolveEvery(std::chrono::nanoseconds until);

  private:
    // The value for the side to move at the root of playing m, the search
    // below it running with window (alpha, beta) for the root side.
    fast::SearchResult ValueOf(Move m, int depth, int alpha, int beta,
                               const fast::LeafSettings& leaf, const SearchControl& control);
    void Report(std::size_t index);
    bool Cut(std::size_t betterIndex, int value);

    Board m_board;
    fast::Engine& m_engine;
    SearchBudget& m_budget;
    std::vector<RootMove> m_moves;
    std::uint64_t m_nodes = 0;
    bool m_reportProgress = false;
    int m_aspiration = 0;
    // Whether a search has run to its end, so that the first move's value
    // is a guess for the next.
    bool m_valued = false;
};
