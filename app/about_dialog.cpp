#include "app/about_dialog.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "app/pixel_rect.h"
#include "app/version.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(kAboutCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(ToQRect(DialogUnitsToPixels(0, 0, kAboutWidthUnits, kAboutHeightUnits)).size());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(QIcon(QStringLiteral(":/larkstonefold/icon32.png")).pixmap(32, 32));
    icon->setGeometry(ToQRect(kAboutControls[0].Pixels()));

    // Plain text, so that an ampersand would show as it is.
    auto* name = new QLabel(QStringLiteral("Larkstonefold, Version ") + kVersionText, this);
    name->setObjectName(QStringLiteral("version"));
    name->setTextFormat(Qt::PlainText);
    QRect nameRect = ToQRect(kAboutControls[1].Pixels());
    nameRect.setHeight(fontMetrics().height());
    name->setGeometry(nameRect);

    // Short enough for the label's 114 units.
    auto* about = new QLabel(QString::fromUtf8(kAboutSecondLine), this);
    about->setObjectName(QStringLiteral("about"));
    about->setTextFormat(Qt::PlainText);
    QRect aboutRect = ToQRect(kAboutControls[2].Pixels());
    aboutRect.setHeight(fontMetrics().height());
    about->setGeometry(aboutRect);

    auto* ok = new QPushButton(QString::fromUtf8(kAboutControls[3].text), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    ok->setGeometry(ToQRect(kAboutControls[3].Pixels()));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();
}
