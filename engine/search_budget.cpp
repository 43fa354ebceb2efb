#include "engine/search_budget.h"

BudgetClock WallClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

SearchBudget::SearchBudget(const SearchControl& outer, BudgetClock clock)
    : m_outer(outer), m_clock(clock ? std::move(clock) : WallClock()), m_start(m_clock()) {
    m_control.stop = &m_expired;
    // The fast search calls this every few thousand nodes and then reads the
    // flag, so a passed deadline ends it within a few milliseconds.
    m_control.nodes = [this](std::uint64_t nodes) {
        m_outer.ReportNodes(nodes);
        Expired();
    };
}

std::chrono::nanoseconds SearchBudget::Elapsed() const {
    return m_clock() - m_start;
}

const SearchControl& SearchBudget::Until(std::chrono::nanoseconds until) {
    m_until = until;
    m_expired.store(false, std::memory_order_relaxed);
    Expired();
    return m_control;
}

bool SearchBudget::Expired() {
    if (!m_expired.load(std::memory_order_relaxed) &&
        (m_outer.StopRequested() || Elapsed() >= m_until)) {
        m_expired.store(true, std::memory_order_relaxed);
    }
    return m_expired.load(std::memory_order_relaxed);
}
