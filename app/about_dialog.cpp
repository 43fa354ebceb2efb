#include "app/about_dialog.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "app/dialog_units.h"
#include "app/version.h"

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
    auto* name = new QLabel(QStringLiteral("Larkstonefold, Version ") + kVersionText, this);
    name->setObjectName(QStringLiteral("version"));
    name->setTextFormat(Qt::PlainText);
    QRect nameRect = DialogUnitsToPixels(42, 14, 114, 8);
    nameRect.setHeight(fontMetrics().height());
    name->setGeometry(nameRect);

    // Short enough for the label's 114 units.
    auto* about = new QLabel(QStringLiteral("(C) Larkstonefold 開発チーム"), this);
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
