#include "flow/shared_state.h"

#include <utility>

void GuardedText::Set(std::string text) {
    std::lock_guard lock(m_mutex);
    m_text = std::move(text);
}

std::string GuardedText::Get() const {
    std::lock_guard lock(m_mutex);
    return m_text;
}

// Constructed in this order and destroyed in the reverse; the application
// object is a local of main, so it lives between the texts and the lock in
// practice as well.
GuardedText g_statusText;
GuardedText g_modeText;
GameStepSemaphore g_gameStepSemaphore;
GameStepLock g_gameStepLock(g_gameStepSemaphore);
std::atomic<bool> g_stopRequested{false};

namespace {

std::mutex& WakeUpMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void()>& WakeUpFunction() {
    static std::function<void()> wakeUp;
    return wakeUp;
}

}  // namespace

void WakeUserInterface() {
    std::function<void()> wakeUp;
    {
        std::lock_guard lock(WakeUpMutex());
        wakeUp = WakeUpFunction();
    }
    if (wakeUp) {
        wakeUp();
    }
}

void SetUserInterfaceWakeUp(std::function<void()> wakeUp) {
    std::lock_guard lock(WakeUpMutex());
    WakeUpFunction() = std::move(wakeUp);
}
