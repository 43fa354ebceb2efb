// The process-wide objects that tie the user-interface thread and the
// computer's worker thread together: the two status texts, the stop flag and
// the game-step lock with the semaphore under it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

// A text that one thread assigns whole and another copies; a reader never
// sees a half-written text.
class GuardedText {
  public:
    void Set(std::string text);
    std::string Get() const;

  private:
    mutable std::mutex m_mutex;
    std::string m_text;
};

// A counting semaphore with an initial and a maximum count of 1. Built on a
// mutex and a condition variable rather than std::binary_semaphore, whose
// libstdc++ form can lose a release and leave a waiter asleep for good (GCC
// bug 98033; the Windows build's step-lock test hung on it under Wine).
class GameStepSemaphore {
  public:
    void Acquire() {
        std::unique_lock lock(m_mutex);
        m_released.wait(lock, [this] { return m_available; });
        m_available = false;
    }
    bool TryAcquire() {
        std::lock_guard lock(m_mutex);
        const bool was = m_available;
        m_available = false;
        return was;
    }
    void Release() {
        {
            std::lock_guard lock(m_mutex);
            m_available = true;
        }
        m_released.notify_one();
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_available = true;
};

// The single lock over the game-step semaphore. Created without taking it;
// its held state can be read from any thread without taking the lock.
class GameStepLock {
  public:
    explicit GameStepLock(GameStepSemaphore& semaphore) : m_semaphore(semaphore) {}

    // Waits without time limit.
    void Lock() {
        m_semaphore.Acquire();
        m_held.store(true);
    }
    // Does nothing when the lock is not held, so the semaphore never goes
    // above its maximum count.
    void Unlock() {
        if (m_held.exchange(false)) {
            m_semaphore.Release();
        }
    }
    bool IsLocked() const { return m_held.load(); }

  private:
    GameStepSemaphore& m_semaphore;
    std::atomic<bool> m_held{false};
};

// Status pane 129: whose turn it is, the computer's progress, the game's end.
extern GuardedText g_statusText;
// Status pane 130: the current mode, or one blank.
extern GuardedText g_modeText;
extern GameStepSemaphore g_gameStepSemaphore;
extern GameStepLock g_gameStepLock;
// Asks a running search to end at once.
extern std::atomic<bool> g_stopRequested;

// The worker calls this after it changes a status text so that the
// user-interface thread, which may be waiting for events, refreshes the
// panes. Does nothing until the window installs its wake-up.
void WakeUserInterface();
// Installs (or, with an empty function, removes) the window's wake-up.
void SetUserInterfaceWakeUp(std::function<void()> wakeUp);
