#include "app/larkstonefold_app.h"

#include <QApplication>
#include <QFile>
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
#include "record/file_io.h"

namespace {

// A name typed without an extension gets the record's.
std::string WithRecordExtension(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::size_t dot = file.find_last_of('.');
    if (dot != std::string::npos && dot + 1 < file.size()) {
        return name;
    }
    return dot != std::string::npos ? name + "dat" : name + ".dat";
}

// Names as the toolkit shows and takes them, and as the file layer takes them.
QString ShownName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string FileLayerName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

}  // namespace

std::string CommandLineUsage() {
    return "usage: larkstonefold [RECORD.dat]\n";
}

CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineInfo info;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            info.m_action = CommandLineInfo::Action::ShowHelp;
            return info;
        }
        if (argument.starts_with('-') && argument != "-") {
            info.m_action = CommandLineInfo::Action::Wrong;
            info.m_error = "unknown option '" + argument + "'";
            return info;
        }
        if (info.m_action == CommandLineInfo::Action::FileOpen) {
            info.m_action = CommandLineInfo::Action::Wrong;
            info.m_error =
                "one record file at most, but '" + argument + "' follows '" + info.m_fileName + "'";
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
        OpenDocumentFile(FileLayerName(path));
    }
}

bool CLarkstonefoldApp::OpenDocumentFile(const std::string& path) {
    if (!m_document->OnOpenDocument(path)) {
        return false;
    }
    AddToRecentFileList(m_document->GetPathName());
    m_frame->View()->OnInitialUpdate();
    return true;
}

void CLarkstonefoldApp::OnOpenRecentFile(int index) {
    const std::vector<std::string>& files = m_recentFiles.Files();
    if (index < 0 || index >= static_cast<int>(files.size())) {
        return;
    }
    const std::string path = files[static_cast<std::size_t>(index)];
    if (!OpenDocumentFile(path)) {
        // A file that can no longer be read leaves the list.
        m_recentFiles.Remove(path);
        m_frame->SetRecentFiles(m_recentFiles.Files());
    }
}

void CLarkstonefoldApp::OnFileSave() {
    const std::string path = m_document->GetPathName();
    // Gone or read-only: ask for a name, as Save As does.
    DoSave(IsWritableFile(path) ? path : std::string());
}

void CLarkstonefoldApp::OnFileSaveAs() {
    DoSave(std::string());
}

bool CLarkstonefoldApp::DoSave(const std::string& path) {
    std::string name = path;
    if (name.empty()) {
        std::string proposed = m_document->GetPathName();
        if (proposed.empty()) {
            proposed = m_document->GetTitle() + ".dat";
        }
        const QString answer = AskSaveFileName(m_frame.get(), ShownName(proposed));
        if (answer.isEmpty()) {
            return false;
        }
        name = WithRecordExtension(FileLayerName(answer));
    }
    // A failed save leaves whatever file was there; the message is shown.
    if (!m_document->OnSaveDocument(name)) {
        return false;
    }
    AddToRecentFileList(m_document->GetPathName());
    return true;
}

void CLarkstonefoldApp::AddToRecentFileList(const std::string& path) {
    m_recentFiles.Add(path);
    m_frame->SetRecentFiles(m_recentFiles.Files());
}
