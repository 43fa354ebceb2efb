#include "app/qt_message.h"

#include <QApplication>
#include <QMessageBox>

#include "app/user_interface_thread.h"

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Information:
            break;
    }
    return QMessageBox::Information;
}

MessageAnswer ShowOnThisThread(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    const bool withCancel = buttons == MessageButtons::OkCancel;
    QMessageBox box(BoxIcon(icon), QStringLiteral("Larkstonefold"), QString::fromStdString(text),
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    // Escape and the close box answer Cancel where there is one, else OK.
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    return box.exec() == QMessageBox::Cancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

}  // namespace

MessageAnswer ShowQtMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return ShowOnThisThread(text, icon, buttons);
    }
    MessageAnswer answer = MessageAnswer::Ok;
    RunOnUserInterfaceThreadAndWait([&] { answer = ShowOnThisThread(text, icon, buttons); });
    return answer;
}

void InstallQtMessageFunction() {
    SetMessageFunction(ShowQtMessage);
}
