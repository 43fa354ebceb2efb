// The program's message boxes: captioned with the application's name, with
// the icon and buttons asked for, and the answer handed back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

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
MessageAnswer Ask(const char* text, MessageIcon icon, MessageButtons buttons,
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
    return ShowQtMessage(text, icon, buttons);
}

}  // namespace

TEST(QtMessage, ShowsTheBoxAskedForAndHandsBackTheAnswer) {
    Shown shown;
    EXPECT_EQ(Ask("ゲームを中止します。    ", MessageIcon::Question, MessageButtons::OkCancel,
                  QMessageBox::Cancel, shown),
              MessageAnswer::Cancel);
    EXPECT_EQ(shown.caption, QStringLiteral("Larkstonefold"));
    EXPECT_EQ(shown.text, QStringLiteral("ゲームを中止します。    "));
    EXPECT_EQ(shown.icon, QMessageBox::Question);
    EXPECT_EQ(shown.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_TRUE(shown.onUserInterfaceThread);

    EXPECT_EQ(
        Ask("ゲーム終了    ", MessageIcon::Information, MessageButtons::Ok, QMessageBox::Ok, shown),
        MessageAnswer::Ok);
    EXPECT_EQ(shown.icon, QMessageBox::Information);
    EXPECT_EQ(shown.buttons, QMessageBox::Ok);
}
