#include "app/qt_message.h"

#include <QApplication>
#include <QMessageBox>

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
    // Every message comes from the user-interface thread: the computer's worker
    // only posts its result.
    return ShowOnThisThread(text, icon, buttons);
}

void InstallQtMessageFunction() {
    SetMessageFunction(ShowQtMessage);
}
