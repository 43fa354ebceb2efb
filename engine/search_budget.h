// A time budget for searches that deepen until their time is spent: a clock,
// a deadline for each phase, and the control that ends a fast search when
// the deadline passes or the caller asks it to stop.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "engine/search_control.h"

// A monotonic reading of how much time has been spent. The game measures
// the wall clock, which is what its player waits for; a benchmark on a
// machine shared with other work may measure the searching thread's own
// processor time instead, so that the strength it measures does not depend
// on the load.
using BudgetClock = std::function<std::chrono::nanoseconds()>;

// The wall clock (steady, never set back).
BudgetClock WallClock();

class SearchBudget {
  public:
    // Counts from now on clock (the wall clock when empty). The searches
    // under this budget stop as well when outer asks, and report their nodes
    // to it.
    explicit SearchBudget(const SearchControl& outer, BudgetClock clock = {});
    SearchBudget(const SearchBudget&) = delete;
    SearchBudget& operator=(const SearchBudget&) = delete;

    std::chrono::nanoseconds Elapsed() const;

    // The control for a search that must end once Elapsed() reaches until.
    // Each call starts a new phase with a new deadline.
    const SearchControl& Until(std::chrono::nanoseconds until);

    // Whether the current phase must end, because its deadline has passed or
    // the caller asked; checks the clock.
    bool Expired();
    // Whether the caller asked the searches to stop.
    bool StopRequested() const { return m_outer.StopRequested(); }
    // The caller's control, for its progress callbacks.
    const SearchControl& Outer() const { return m_outer; }

  private:
    SearchControl m_outer;
    BudgetClock m_clock;
    std::chrono::nanoseconds m_start;
    std::chrono::nanoseconds m_until{0};
    std::atomic<bool> m_expired{false};
    SearchControl m_control;
};
