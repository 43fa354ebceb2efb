// Sharing one search among several threads (young brothers wait): an endgame
// node, or a midgame node of the strongest level, hands its later moves to
// idle threads once its first move is searched, and the helpers sleep in a pool between searches.
// The pool also runs jobs that every helper joins while they are open (the candidates of a root
// asked at once).
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/fast/bitboard.h"
#include "engine/fast/move_list.h"

namespace fast {

class SearchThread;

// A node whose later moves several threads search at once. It lives on the
// stack of the thread that made it (its owner), which leaves it only once
// every helper has.
struct SplitPoint {
    SplitPoint(const Position& node, Candidate* moves, int moveCount, int nodeBeta, int size,
               bool toWinner)
        : p(node),
          list(moves),
          count(moveCount),
          beta(nodeBeta),
          empties(size),
          emptiesToWinner(toWinner) {}

    Position p;
    Candidate* list;
    int count;
    int beta;
    // The size of the work: the empty squares of an endgame node, the depth
    // left of a midgame one.
    int empties;
    bool emptiesToWinner;
    // A midgame node's: how a helper searches its moves, and what it needs
    // for that (on the owner's stack). Null for an endgame node.
    void (*middleWork)(SearchThread&, SplitPoint&) = nullptr;
    const void* middle = nullptr;
    SplitPoint* parent;
    // Under the pool's mutex.
    int next = 0;
    int alpha;
    int best;
    int bestMove;
    // Changed under the mutex; read without it by an owner waiting briefly.
    std::atomic<int> helpers{0};
    // Set (under the mutex) when a move reached beta: the rest is not
    // needed, and every thread below this node gives up. Read without the
    // mutex.
    std::atomic<bool> cutoff{false};
};

struct ThreadPool {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<SplitPoint*> open;
    std::vector<std::thread> threads;
    // Threads waiting for work: the sleeping helpers and owners waiting for
    // their helpers.
    std::atomic<int> idle{0};
    // Whether the current search may split at all.
    std::atomic<bool> parallel{false};
    // How many split points have been opened (under the mutex): a thread
    // waiting briefly for work watches it change.
    std::atomic<unsigned> opened{0};
    // Work that every helper joins while it is open, besides the split
    // points.
    std::function<void(SearchThread&)> job;
    bool jobOpen = false;
    int jobRunners = 0;
    bool quit = false;
};

// Runs job on the calling thread (as thread 0) and on every helper of the
// pool at once, and returns when all of them have left it.
void RunOnEveryThread(ThreadPool& pool, SearchThread& caller, bool helpers,
                      const std::function<void(SearchThread&)>& job);

}  // namespace fast
