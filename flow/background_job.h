// One piece of work at a time on a thread of its own, owned by the
// user-interface thread: started, finished when its posted result arrives, or
// cancelled through its stop flag. Each start is numbered, so a result posted
// by work that has since been cancelled or replaced is known and dropped.
#pragma once

#include <atomic>
#include <thread>
#include <utility>

class BackgroundJob {
  public:
    // stop is the flag the work watches; the job readies it before each start
    // and sets it to cancel.
    explicit BackgroundJob(std::atomic<bool>& stop) : m_stop(stop) {}
    ~BackgroundJob() { Cancel(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Runs work(number) on a new thread (work is callable with the unsigned
    // number of this start). The last work's thread, which has
    // posted its result and is ending if it has not ended already, is joined
    // first; the flag is readied before the new thread exists, so that a
    // cancel at any moment of the work reaches it.
    template <typename Work>
    void Start(Work work) {
        Join();
        m_stop = false;
        m_running = true;
        m_thread = std::thread(std::move(work), ++m_number);
    }

    // The posted result of work number has arrived: true (and the job no
    // longer runs) when it is the current work's, false when it is to be
    // dropped.
    bool Finish(unsigned number) {
        if (number != m_number || !m_running) {
            return false;
        }
        Join();
        m_running = false;
        return true;
    }

    // Ends running work at once and waits for its thread; what it posts is
    // dropped. Nothing happens when nothing runs.
    void Cancel() {
        if (m_running) {
            m_stop = true;
        }
        Join();
        m_running = false;
        ++m_number;
    }

    // From Start until Finish or Cancel.
    bool Running() const { return m_running; }

  private:
    void Join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    std::atomic<bool>& m_stop;
    std::thread m_thread;
    unsigned m_number = 0;
    bool m_running = false;
};
