#include "app/about_dialog.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

// The box was laid out in dialog units, 7/4 pixel across and 3/2 down.
QRect DialogUnitsToPixels(int x, int y, int width, int height) {
    const auto across = [](int units) { return (units * 7 + 2) / 4; };
    const auto down = [](int units) { return (units * 3 + 1) / 2; };
    return QRect(across(x), down(y), across(width), down(height));
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("バージョン情報 Larkstonefold"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(DialogUnitsToPixels(0, 0, 170, 62).size());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(QIcon(QStringLiteral(":/larkstonefold/icon32.png")).pixmap(32, 32));
    icon->setGeometry(DialogUnitsToPixels(14, 14, 20, 20));

    // Plain text, so that an ampersand would show as it is.
    auto* name = new QLabel(QStringLiteral("Larkstonefold, Version 1.7"), this);
    name->setObjectName(QStringLiteral("version"));
    name->setTextFormat(Qt::PlainText);
    QRect nameRect = DialogUnitsToPixels(42, 14, 114, 8);
    nameRect.setHeight(fontMetrics().height());
    name->setGeometry(nameRect);

    auto* about =
        new QLabel(QStringLiteral("リバーシ対局ソフト、Larkstonefold 開発チーム作"), this);
    about->setObjectName(QStringLiteral("about"));
    about->setTextFormat(Qt::PlainText);
    QRect aboutRect = DialogUnitsToPixels(42, 26, 114, 8);
    aboutRect.setHeight(fontMetrics().height());
    about->setGeometry(aboutRect);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    ok->setGeometry(DialogUnitsToPixels(113, 41, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();
}
