#include "engine/fast/parallel_split.h"

#include <algorithm>
#include <chrono>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/fast/search_thread.h"

namespace fast {

namespace {

// How long a thread out of work keeps its processor, watching for more,
// before it sleeps: most waits are shorter than the system takes to wake a
// sleeping thread, all the more so on a busy machine.
constexpr auto kWatchBeforeSleeping = std::chrono::microseconds(50);

// Watches until done() or the time is up (the pool's mutex not held);
// whether done() came true.
template <class Done>
bool WatchBriefly(const Done& done) {
    const auto until = std::chrono::steady_clock::now() + kWatchBeforeSleeping;
    while (true) {
        for (int i = 0; i < 64; ++i) {
            if (done()) {
                return true;
            }
#if defined(__SSE2__)
            _mm_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
    }
}

}  // namespace

template <bool kEmptiesToWinner>
bool SearchThread::Split(const Position& p, Candidate* list, int count, int& alpha, int beta,
                         int& best, int& bestMove, int empties) {
    SplitPoint sp(p, list, count, beta, empties, kEmptiesToWinner);
    return SearchSplit(sp, alpha, best, bestMove);
}

bool SearchThread::SearchSplit(SplitPoint& sp, int& alpha, int& best, int& bestMove) {
    ThreadPool& pool = m_shared.pool;
    sp.parent = m_split;
    sp.alpha = alpha;
    sp.best = best;
    sp.bestMove = bestMove;
    {
        const std::lock_guard<std::mutex> lock(pool.mutex);
        pool.open.push_back(&sp);
        pool.opened.fetch_add(1, std::memory_order_relaxed);
    }
    pool.wake.notify_all();

    SplitPoint* const outer = m_split;
    Work(sp);
    {
        std::unique_lock<std::mutex> lock(pool.mutex);
        pool.open.erase(std::find(pool.open.begin(), pool.open.end(), &sp));
        // Wait for the helpers, helping them meanwhile where they split.
        while (sp.helpers > 0) {
            if (SplitPoint* work = FindWork(&sp)) {
                lock.unlock();
                Help(*work);
                lock.lock();
                continue;
            }
            pool.idle.fetch_add(1, std::memory_order_relaxed);
            const unsigned seen = pool.opened.load(std::memory_order_relaxed);
            lock.unlock();
            const bool changed = WatchBriefly([&] {
                return sp.helpers.load(std::memory_order_relaxed) == 0 ||
                       pool.opened.load(std::memory_order_relaxed) != seen;
            });
            lock.lock();
            if (!changed && sp.helpers > 0 && pool.opened.load(std::memory_order_relaxed) == seen) {
                pool.wake.wait(lock);
            }
            pool.idle.fetch_sub(1, std::memory_order_relaxed);
        }
    }
    m_split = outer;
    // A cut-off here is a result; one above, or a stop, abandons this node.
    // Any other abandoned search below came from this node's own cut-off.
    if (m_shared.control->StopRequested() || (outer != nullptr && CutAbove())) {
        m_aborted = true;
        return false;
    }
    m_aborted = false;
    alpha = sp.alpha;
    best = sp.best;
    bestMove = sp.bestMove;
    return true;
}

void SearchThread::Work(SplitPoint& sp) {
    if (sp.middleWork != nullptr) {
        sp.middleWork(*this, sp);
    } else if (sp.emptiesToWinner) {
        WorkAt<true>(sp);
    } else {
        WorkAt<false>(sp);
    }
}

template <bool kEmptiesToWinner>
void SearchThread::WorkAt(SplitPoint& sp) {
    TakeMoves(sp, [&](const Candidate& move, int alpha, int beta) {
        const Position child = Play(sp.p, move.bit, move.flips);
        return -EndAfter<kEmptiesToWinner>(child, move, alpha, beta, sp.empties - 1);
    });
}

void SearchThread::Help(SplitPoint& sp) {
    SplitPoint* const outer = m_split;
    Work(sp);
    m_split = outer;
    Publish();
    ThreadPool& pool = m_shared.pool;
    {
        const std::lock_guard<std::mutex> lock(pool.mutex);
        --sp.helpers;
    }
    pool.wake.notify_all();
}

SplitPoint* SearchThread::FindWork(SplitPoint* under) {
    SplitPoint* found = nullptr;
    for (SplitPoint* sp : m_shared.pool.open) {
        if (sp->cutoff.load(std::memory_order_relaxed) || sp->next >= sp->count) {
            continue;
        }
        if (under != nullptr) {
            const SplitPoint* above = sp->parent;
            while (above != nullptr && above != under) {
                above = above->parent;
            }
            if (above != under) {
                continue;
            }
        }
        // The most empty squares: the biggest piece of work.
        if (found == nullptr || sp->empties > found->empties) {
            found = sp;
        }
    }
    if (found != nullptr) {
        ++found->helpers;
    }
    return found;
}

void SearchThread::HelperLoop() {
    ThreadPool& pool = m_shared.pool;
    std::unique_lock<std::mutex> lock(pool.mutex);
    while (!pool.quit) {
        if (pool.jobOpen) {
            const std::function<void(SearchThread&)>& job = pool.job;
            ++pool.jobRunners;
            lock.unlock();
            job(*this);
            lock.lock();
            --pool.jobRunners;
            pool.wake.notify_all();
            // Once the job is closed and the caller has seen every runner
            // leave, it may be replaced.
            while (pool.jobOpen && !pool.quit) {
                pool.wake.wait(lock);
            }
            continue;
        }
        if (SplitPoint* work = FindWork(nullptr)) {
            lock.unlock();
            m_nextPoll = m_nodes + settings::kPollInterval;
            Help(*work);
            m_aborted = false;
            lock.lock();
            continue;
        }
        pool.idle.fetch_add(1, std::memory_order_relaxed);
        const unsigned seen = pool.opened.load(std::memory_order_relaxed);
        lock.unlock();
        // A split point opens, a job opens or the pool closes (the last two
        // are rare enough to wait for).
        const bool opened =
            WatchBriefly([&] { return pool.opened.load(std::memory_order_relaxed) != seen; });
        lock.lock();
        if (!opened && !pool.quit && !pool.jobOpen &&
            pool.opened.load(std::memory_order_relaxed) == seen) {
            pool.wake.wait(lock);
        }
        pool.idle.fetch_sub(1, std::memory_order_relaxed);
    }
}

void RunOnEveryThread(ThreadPool& pool, SearchThread& caller, bool helpers,
                      const std::function<void(SearchThread&)>& job) {
    if (helpers) {
        {
            const std::lock_guard<std::mutex> lock(pool.mutex);
            pool.job = job;
            pool.jobOpen = true;
        }
        pool.wake.notify_all();
    }
    job(caller);
    if (helpers) {
        std::unique_lock<std::mutex> lock(pool.mutex);
        pool.jobOpen = false;
        pool.wake.wait(lock, [&] { return pool.jobRunners == 0; });
        pool.job = nullptr;
        lock.unlock();
        pool.wake.notify_all();
    }
}

template bool SearchThread::Split<true>(const Position&, Candidate*, int, int&, int, int&, int&,
                                        int);
template bool SearchThread::Split<false>(const Position&, Candidate*, int, int&, int, int&, int&,
                                         int);

}  // namespace fast
