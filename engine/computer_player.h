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
class Engine;
}

// The status text while the top level of a decision searches move, with
// `remaining` candidates left including this one.
std::string ProgressText(Move move, int remaining);

// What the computer decided for one position.
struct Decision {
    // A stone to place at move; false when the side to move has none and
    // must pass.
    bool placed = false;
    Move move{0, 0};
    // Whether a search chose the move (not for a pass or a single legal
    // move); then its best value at the root, in the units of what valued
    // the leaves, and the nodes it visited (calls of the plain Search, or the
    // engine's nodes).
    bool searched = false;
    int value = 0;
    std::uint64_t nodes = 0;
    // False when a stop ended the search early: the move is the one the
    // root kept all the same, and value says nothing.
    bool finished = true;
};

class ComputerPlayer {
  public:
    // The bound of every search window; a stopped node returns its negation.
    static constexpr int kInfinity = kSearchBound;

    // What a decision searches: the midgame evaluation depth moves ahead, or
    // the end of the game for its sign or its exact disc difference.
    struct Stage {
        enum class Kind { kMidgame, kWinLossDraw, kExact };
        Kind kind = Kind::kMidgame;
        int depth = 8;
    };
    // The stage by the board's move number and the thresholds below.
    Stage StageFor(const Board& board) const;

    // Decides the move for the side to move, plays it and returns true; when
    // there is no move, passes and returns false. Only m_control stops it: the
    // caller makes its stop flag ready before it asks, so that a stop at any
    // moment of the decision counts.
    bool Think(Board& board);
    // Think's decision, without playing it: the board is left as it was
    // found.
    Decision Decide(Board& board);

    // The index, in the current legal-move list, of the move to play. Every
    // candidate is searched depth - 1 further; the first of equally valued
    // candidates wins. Reports each candidate and the end through m_control.
    // Needs m_evaluator; leaves the board as it found it.
    int SearchRoot(Board& board, int depth);

    // SearchRoot's choice with what the root learned on the way.
    struct RootChoice {
        int index = 0;
        // The chosen candidate's value.
        int value = 0;
        // Calls of Search, or nodes of the engine.
        std::uint64_t nodes = 0;
        // False when a stop cut a candidate's search short.
        bool finished = true;
    };
    // SearchRoot with all of that: m_evaluator values the leaves, and only
    // the plain Search knows it.
    RootChoice SearchRootChoice(Board& board, int depth);
    // The root of a decision at stage: its evaluator made and lent for the
    // search (m_evaluator), each candidate searched by the engine when one is
    // lent, else by the plain Search. Leaves the board as it found it.
    RootChoice ChooseAtRoot(Board& board, const Stage& stage);

    // Fail-hard negamax with alpha-beta: the value of the position for the
    // side to move, or a bound of it outside (alpha, beta). Moves are tried
    // in list order with no reordering; a pass costs no depth; once m_control
    // asks it to stop, every node about to try a move returns -kInfinity. Leaves
    // the board as it found it. This plain form is kept as the reference that
    // any faster search must agree with.
    int Search(Board& board, int depth, int alpha, int beta);

    // What stops the search and where its progress goes; set by the owner.
    SearchControl m_control;
    // The engine that searches each root candidate, lent by its owner; it
    // reaches the same values as the plain Search, far sooner. None: the
    // plain Search alone (the reference, for comparisons and benchmarks).
    fast::Engine* m_engine = nullptr;
    // Lent to the search for one decision; none at any other time.
    Evaluator* m_evaluator = nullptr;
    int m_midgameDepth = 8;
    int m_wldFromMove = 43;
    int m_perfectFromMove = 49;
    // The move placed by the last Think that returned true.
    Move m_chosenMove{0, 0};

  protected:
    // The search of one root candidate, the board already showing it. The
    // root loop goes through here alone so that a faster search giving the
    // same values can take its place without touching the root.
    int SearchCandidate(Board& board, int depth, int alpha, int beta);

  private:
    // The root loop of SearchRoot and ChooseAtRoot.
    RootChoice Root(Board& board, int depth);
    // The root to the end of the game with the engine: the same choice and
    // value as the root loop, found by a cheaper route.
    RootChoice FirstReachingTheBest(Board& board, int depth);

    // The stage of the decision under way, while ChooseAtRoot runs: the
    // engine values the leaves as its evaluator does. None when the caller
    // lent an evaluator of its own, which only the plain Search knows.
    const Stage* m_stage = nullptr;
    // The decision under way: calls of Search and the engine's nodes, and
    // whether a stop cut any search short.
    std::uint64_t m_nodes = 0;
    bool m_stopped = false;
};
