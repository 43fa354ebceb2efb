// The program's message boxes: captioned with the application's name, shown
// on the user-interface thread, with the worker that asked waiting for the
// answer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <thread>

#include "app/qt_message.h"

namespace {

struct Shown {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool onUserInterfaceThread = false;
};

// Answers the next box with the button `press`, keeping what it showed.
MessageAnswer AskFromWorker(const char* text, MessageIcon icon, MessageButtons buttons,
                            QMessageBox::StandardButton press, Shown& shown) {
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        shown.caption = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        shown.buttons = static_cast<int>(box->standardButtons());
        shown.onUserInterfaceThread = box->thread() == QApplication::instance()->thread();
        box->button(press)->click();
    });
    answerer.start();

    std::atomic<bool> done = false;
    MessageAnswer answer = MessageAnswer::Ok;
    std::thread worker([&] {
        answer = ShowQtMessage(text, icon, buttons);
        done = true;
    });
    while (!done) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    worker.join();
    return answer;
}

}  // namespace

TEST(QtMessage, WorkerWaitsForTheAnswerFromTheUserInterfaceThread) {
    Shown shown;
    EXPECT_EQ(AskFromWorker("ゲームを中止します。    ", MessageIcon::Question,
                            MessageButtons::OkCancel, QMessageBox::Cancel, shown),
              MessageAnswer::Cancel);
    EXPECT_EQ(shown.caption, QStringLiteral("Larkstonefold"));
    EXPECT_EQ(shown.text, QStringLiteral("ゲームを中止します。    "));
    EXPECT_EQ(shown.icon, QMessageBox::Question);
    EXPECT_EQ(shown.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_TRUE(shown.onUserInterfaceThread);

    EXPECT_EQ(AskFromWorker("ゲーム終了    ", MessageIcon::Information, MessageButtons::Ok,
                            QMessageBox::Ok, shown),
              MessageAnswer::Ok);
    EXPECT_EQ(shown.icon, QMessageBox::Information);
    EXPECT_EQ(shown.buttons, QMessageBox::Ok);
}
