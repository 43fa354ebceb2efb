// What a search takes from whoever starts it: the flag that ends it and where
// its progress goes. The search knows nothing of windows or games; the caller
// owns the flag (and sets it from any thread) and installs the callbacks, which
// run on the searching thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// The bound of every search window, shared by every search of the engine; a
// search that was stopped returns its negation.
inline constexpr int kSearchBound = 99999;

struct SearchControl {
    // Once true, the search ends at its next check. None: never stopped.
    const std::atomic<bool>* stop = nullptr;
    // The top level of a decision is about to search a candidate; text says
    // which and how many are left.
    std::function<void(const std::string& text)> candidate;
    // The top level of a decision has searched every candidate.
    std::function<void()> finished;
    // Every few thousand nodes of the fast search, with its node count.
    std::function<void(std::uint64_t nodes)> nodes;

    bool StopRequested() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }
    void ReportCandidate(const std::string& text) const {
        if (candidate) {
            candidate(text);
        }
    }
    void ReportFinished() const {
        if (finished) {
            finished();
        }
    }
    void ReportNodes(std::uint64_t count) const {
        if (nodes) {
            nodes(count);
        }
    }
};
