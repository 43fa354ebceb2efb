#include "app/larkstonefold_app.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>

#include "app/about_dialog.h"
#include "app/file_dialogs.h"
#include "app/larkstonefold_view.h"
#include "app/main_frame.h"
#include "app/settings_file.h"
#include "app/version.h"
#include "engine/fast/learned_value.h"
#include "flow/message.h"
#include "record/document.h"

namespace {

// A name typed without an extension gets the record's.
QString WithRecordExtension(const QString& name) {
    const QFileInfo info(name);
    if (!info.suffix().isEmpty()) {
        return name;
    }
    return name.endsWith(QLatin1Char('.')) ? name + QStringLiteral("dat")
                                           : name + QStringLiteral(".dat");
}

}  // namespace

QString CommandLineUsage() {
    return QStringLiteral("usage: larkstonefold [RECORD.dat]\n");
}

CommandLineInfo ParseCommandLine(const QStringList& arguments) {
    CommandLineInfo info;
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            info.m_action = CommandLineInfo::Action::ShowHelp;
            return info;
        }
        if (argument.startsWith(QLatin1Char('-')) && argument != QStringLiteral("-")) {
            info.m_action = CommandLineInfo::Action::Wrong;
            info.m_error = QStringLiteral("unknown option '%1'").arg(argument);
            return info;
        }
        if (info.m_action == CommandLineInfo::Action::FileOpen) {
            info.m_action = CommandLineInfo::Action::Wrong;
            info.m_error = QStringLiteral("one record file at most, but '%1' follows '%2'")
                               .arg(argument, info.m_fileName);
            return info;
        }
        info.m_action = CommandLineInfo::Action::FileOpen;
        info.m_fileName = argument;
    }
    return info;
}

CLarkstonefoldApp::CLarkstonefoldApp() = default;

CLarkstonefoldApp::~CLarkstonefoldApp() {
    if (std::unique_ptr<QSettings> settings = OpenSettings()) {
        m_recentFiles.Save(*settings);
    }
    // The frame (with the view) goes before the document it shows.
    m_frame.reset();
    m_document.reset();
}

std::unique_ptr<QSettings> CLarkstonefoldApp::OpenSettings() const {
    return OpenSettingsFile(QString::fromUtf8(kSettingsKey), QString::fromUtf8(kApplicationName));
}

bool CLarkstonefoldApp::InitInstance(const CommandLineInfo& commandLine) {
    QCoreApplication::setOrganizationName(QString::fromUtf8(kSettingsKey));
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kFullVersion));
    // Sizes are read from the files, so that on a high-density screen the
    // icons drawn at twice the size (icon16@2x.png, found by name) count as
    // the 32- and 64-pixel pictures they are.
    QIcon icon;
    icon.addFile(QStringLiteral(":/larkstonefold/icon16.png"));
    icon.addFile(QStringLiteral(":/larkstonefold/icon32.png"));
    QApplication::setWindowIcon(icon);

    // The recent files are known before the window exists.
    if (std::unique_ptr<QSettings> settings = OpenSettings()) {
        m_recentFiles.Load(*settings);
    }

    m_document = std::make_unique<CLarkstonefoldDoc>();
    m_frame = std::make_unique<CMainFrame>(*this, *m_document);
    m_frame->SetRecentFiles(m_recentFiles.Files());

    if (commandLine.m_action == CommandLineInfo::Action::FileOpen) {
        if (!OpenDocumentFile(commandLine.m_fileName)) {
            return false;
        }
    } else {
        OnFileNew();
    }
    m_frame->show();
    m_frame->RunIdlePass();
    ReportDamagedWeights();
    return true;
}

void CLarkstonefoldApp::ReportDamagedWeights() {
    // The program still plays with the midgame features in their place, but
    // 上級, 最強 and the hints are weaker and their values differ: the player
    // hears it once, when the window opens.
    if (fast::TheLearnedValue() == nullptr) {
        ShowMessage(kDamagedWeightsMessage, MessageIcon::Warning);
    }
}

void CLarkstonefoldApp::OnAppAbout() {
    CAboutDlg about(m_frame.get());
    about.exec();
}

void CLarkstonefoldApp::OnFileNew() {
    if (!m_document->OnNewDocument()) {
        return;
    }
    m_frame->View()->OnInitialUpdate();
}

void CLarkstonefoldApp::OnFileOpen() {
    const QString path = AskOpenFileName(m_frame.get());
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

bool CLarkstonefoldApp::OpenDocumentFile(const QString& path) {
    if (!m_document->OnOpenDocument(path.toStdString())) {
        return false;
    }
    AddToRecentFileList(QString::fromStdString(m_document->GetPathName()));
    m_frame->View()->OnInitialUpdate();
    return true;
}

void CLarkstonefoldApp::OnOpenRecentFile(int index) {
    const QStringList& files = m_recentFiles.Files();
    if (index < 0 || index >= files.size()) {
        return;
    }
    const QString path = files[index];
    if (!OpenDocumentFile(path)) {
        // A file that can no longer be read leaves the list.
        m_recentFiles.Remove(static_cast<int>(m_recentFiles.Files().indexOf(path)));
        m_frame->SetRecentFiles(m_recentFiles.Files());
    }
}

void CLarkstonefoldApp::OnFileSave() {
    const QString path = QString::fromStdString(m_document->GetPathName());
    const QFileInfo file(path);
    // Gone or read-only: ask for a name, as Save As does.
    if (path.isEmpty() || !file.exists() || !file.isWritable()) {
        DoSave(QString());
    } else {
        DoSave(path);
    }
}

void CLarkstonefoldApp::OnFileSaveAs() {
    DoSave(QString());
}

bool CLarkstonefoldApp::DoSave(const QString& path) {
    QString name = path;
    if (name.isEmpty()) {
        QString proposed = QString::fromStdString(m_document->GetPathName());
        if (proposed.isEmpty()) {
            proposed = QString::fromStdString(m_document->GetTitle()) + QStringLiteral(".dat");
        }
        name = AskSaveFileName(m_frame.get(), proposed);
        if (name.isEmpty()) {
            return false;
        }
        name = WithRecordExtension(name);
    }
    // A failed save leaves whatever file was there; the message is shown.
    if (!m_document->OnSaveDocument(name.toStdString())) {
        return false;
    }
    AddToRecentFileList(QString::fromStdString(m_document->GetPathName()));
    return true;
}

void CLarkstonefoldApp::AddToRecentFileList(const QString& path) {
    m_recentFiles.Add(path);
    m_frame->SetRecentFiles(m_recentFiles.Files());
}
