#include "app/user_interface_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

std::mutex& HandoffMutex() {
    static std::mutex mutex;
    return mutex;
}

// What the waiting thread waits for.
class Completion {
  public:
    void Finish() {
        std::lock_guard lock(HandoffMutex());
        m_finished = true;
        m_done.notify_all();
    }

    void Wait(std::unique_lock<std::mutex>& lock) {
        m_done.wait(lock, [this] { return m_finished; });
    }

  private:
    std::condition_variable m_done;
    bool m_finished = false;
};

// Owned by the queued call alone: it finishes the completion when the call
// goes, run or not, so a call that Qt drops unrun (its context object went
// first) does not leave the other thread waiting for ever.
class FinishWhenGone {
  public:
    explicit FinishWhenGone(std::shared_ptr<Completion> completion)
        : m_completion(std::move(completion)) {}
    ~FinishWhenGone() { m_completion->Finish(); }
    FinishWhenGone(const FinishWhenGone&) = delete;
    FinishWhenGone& operator=(const FinishWhenGone&) = delete;

  private:
    std::shared_ptr<Completion> m_completion;
};

}  // namespace

void PostToUserInterfaceThread(QObject* context, std::function<void()> work) {
    if (context == nullptr) {
        context = QCoreApplication::instance();
    }
    // The call is made while the mutex is held and the work takes it before
    // it reads anything the poster wrote.
    std::lock_guard lock(HandoffMutex());
    QMetaObject::invokeMethod(
        context,
        [work = std::move(work)] {
            { std::lock_guard seen(HandoffMutex()); }
            work();
        },
        Qt::QueuedConnection);
}

void RunOnUserInterfaceThreadAndWait(const std::function<void()>& work) {
    QCoreApplication* context = QCoreApplication::instance();
    if (QThread::currentThread() == context->thread()) {
        work();
        return;
    }
    auto completion = std::make_shared<Completion>();
    std::unique_lock lock(HandoffMutex());
    QMetaObject::invokeMethod(
        context,
        [finish = std::make_shared<FinishWhenGone>(completion), completion, &work] {
            { std::lock_guard seen(HandoffMutex()); }
            work();
            completion->Finish();
        },
        Qt::QueuedConnection);
    // Waiting releases the mutex, which lets the work begin.
    completion->Wait(lock);
}
