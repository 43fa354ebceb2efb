#include "engine/fast/engine.h"

#include <algorithm>
#include <thread>

#include "engine/fast/leaves.h"
#include "engine/fast/search_thread.h"

namespace fast {

const SearchControl& Uncontrolled() {
    static const SearchControl uncontrolled;
    return uncontrolled;
}

SearchShared::SearchShared(std::size_t tableBytes)
    : table(tableBytes), orderValue(settings::kOrderWeights), control(&Uncontrolled()) {}

SearchShared::~SearchShared() = default;

std::uint64_t SearchShared::Nodes() const {
    std::uint64_t total = 0;
    for (const auto& thread : threads) {
        total += thread->Nodes();
    }
    return total;
}

bool SearchThread::Poll() {
    m_nextPoll = m_nodes + settings::kPollInterval;
    Publish();
    if (m_index == 0) {
        m_shared.control->ReportNodes(m_shared.Nodes());
    }
    if (m_shared.control->StopRequested() ||
        (m_cancelBelow != nullptr &&
         m_cancelBelow->load(std::memory_order_relaxed) < m_candidate)) {
        m_aborted = true;
    }
    return m_aborted;
}

Engine::Engine(std::size_t tableBytes, int threads)
    : m_shared(std::make_unique<SearchShared>(tableBytes)) {
    m_shared->threads.push_back(std::make_unique<SearchThread>(*m_shared, 0));
    SetThreads(threads);
}

Engine::~Engine() {
    StopHelpers();
}

SearchThread& Engine::MainThread() {
    return *m_shared->threads.front();
}

void Engine::StopHelpers() {
    ThreadPool& pool = m_shared->pool;
    {
        const std::lock_guard<std::mutex> lock(pool.mutex);
        pool.quit = true;
    }
    pool.wake.notify_all();
    for (std::thread& thread : pool.threads) {
        thread.join();
    }
    pool.threads.clear();
    pool.quit = false;
    m_shared->threads.resize(1);
}

void Engine::SetThreads(int threads) {
    const std::lock_guard<std::mutex> use(m_inUse);
    threads = std::max(threads, 1);
    if (threads == Threads()) {
        return;
    }
    StopHelpers();
    for (int i = 1; i < threads; ++i) {
        m_shared->threads.push_back(std::make_unique<SearchThread>(*m_shared, i));
        SearchThread* thread = m_shared->threads.back().get();
        m_shared->pool.threads.emplace_back([thread] { thread->HelperLoop(); });
    }
}

int Engine::Threads() const {
    return static_cast<int>(m_shared->threads.size());
}

void Engine::SetLearnedValue(const LearnedValue* value) {
    const std::lock_guard<std::mutex> use(m_inUse);
    m_shared->learned = value;
    m_shared->builtIn = false;
    // Values of other weights stay in the table but can no longer match.
    m_shared->table.Clear();
}

const LearnedValue* Engine::Learned() const {
    return m_shared->Learned();
}

std::uint64_t Engine::Nodes() const {
    return m_shared->Nodes();
}

std::size_t Engine::TableBytes() const {
    return m_shared->table.Bytes();
}

void Engine::ClearTable() {
    const std::lock_guard<std::mutex> use(m_inUse);
    m_shared->table.Clear();
}

void Engine::PrepareMiddle(const MiddleWeights& weights) {
    if (m_middle && m_middle->Weights() == weights) {
        return;
    }
    m_middle = std::make_unique<MiddleValue>(weights);
    // Values under other weights stay in the table but can no longer match.
    m_middleContext = m_middleContext == 0 ? kFirstWeightsContext : m_middleContext + 4;
}

void Engine::GrowTableAfter(std::uint64_t nodes) {
    // A search that visited many more nodes than the table in use has
    // buckets would have found more of them with a larger one.
    if (nodes > 4 * m_shared->table.ActiveBuckets()) {
        m_shared->table.Grow();
    }
}

SearchResult Engine::Value(const Board& board, int depth, int alpha, int beta,
                           const LeafSettings& leaf, const SearchControl& control) {
    const std::lock_guard<std::mutex> use(m_inUse);
    const Position p = PositionOf(board);
    const int empties = p.Empties();
    const int computerSide = ComputerSide(board.m_sideToMove, leaf.computerColor);
    const Bitboard moves = Moves(p.own, p.opponent);
    const bool gameOver = empties == 0 || (moves == 0 && Moves(p.opponent, p.own) == 0);
    SearchThread& thread = MainThread();
    if (leaf.rule == LeafRule::kLearned) {
        if (control.StopRequested()) {
            return {0, false};
        }
        m_shared->control = &control;
        // The strongest level's selective search shares its tree among the
        // threads; the other learned searches stay on one, the same every
        // time.
        m_shared->pool.parallel = leaf.selective && Threads() > 1;
        const int value = EstimateOnMainThread(p, depth, alpha, beta, leaf.selective);
        m_shared->pool.parallel = false;
        m_shared->control = &Uncontrolled();
        return {value, !thread.Aborted()};
    }
    if (gameOver || depth <= 0) {
        switch (leaf.rule) {
            case LeafRule::kMiddle:
                PrepareMiddle(leaf.weights);
                return {m_middle->Evaluate(p, Count(moves), computerSide)};
            case LeafRule::kWinLossDraw:
                return {SignLeaf{}.Evaluate(p, 0, 0)};
            case LeafRule::kDiscDifference:
            case LeafRule::kLearned:
                return {DifferenceLeaf{}.Evaluate(p, 0, 0)};
        }
    }
    if (control.StopRequested()) {
        return {0, false};
    }
    m_shared->control = &control;
    thread.Begin();
    const std::uint64_t nodesBefore = thread.Nodes();
    m_shared->table.NewSearch();
    // Once the depth reaches the end of the game, more depth changes nothing.
    const bool toEnd = depth >= empties;
    const int limit = toEnd ? empties : depth;
    // Searches to the end share their tree among the threads; the midgame
    // ones are too short to gain.
    m_shared->pool.parallel = toEnd && Threads() > 1;

    int value = 0;
    switch (leaf.rule) {
        case LeafRule::kMiddle:
            PrepareMiddle(leaf.weights);
            value = thread.MiddleRoot(MiddleLeaf{m_middle.get(), m_middleContext}, p, limit, alpha,
                                      beta, computerSide);
            break;
        case LeafRule::kWinLossDraw:
            value = toEnd ? thread.ToTheEnd(true, p, alpha, beta)
                          : thread.MiddleRoot(SignLeaf{}, p, limit, alpha, beta, computerSide);
            break;
        case LeafRule::kDiscDifference:
        case LeafRule::kLearned:
            value = toEnd
                        ? thread.ToTheEnd(false, p, alpha, beta)
                        : thread.MiddleRoot(DifferenceLeaf{}, p, limit, alpha, beta, computerSide);
            break;
    }
    m_shared->pool.parallel = false;
    thread.Publish();
    m_shared->control = &Uncontrolled();
    GrowTableAfter(thread.Nodes() - nodesBefore);
    return {value, !thread.Aborted()};
}

int HardwareThreads() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace fast
