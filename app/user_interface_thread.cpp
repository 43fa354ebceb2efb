#include "app/user_interface_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <mutex>

namespace {

std::mutex& HandoffMutex() {
    static std::mutex mutex;
    return mutex;
}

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
