#include "app/larkstonefold_app.h"

#include <QApplication>
#include <QIcon>

#include "app/larkstonefold_view.h"
#include "app/main_frame.h"
#include "app/version.h"
#include "record/document.h"

CLarkstonefoldApp::CLarkstonefoldApp()
    : m_recentStore(QString::fromUtf8(kSettingsKey), QString::fromUtf8(kApplicationName)),
      m_optionsStore(QString::fromUtf8(kApplicationName), QStringLiteral("options")) {}

CLarkstonefoldApp::~CLarkstonefoldApp() {
    if (m_frame) {
        m_frame->Controller().SaveRecentFiles();
    }
    // The frame (with the view) goes before the document it shows.
    m_frame.reset();
    m_document.reset();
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

    m_document = std::make_unique<CLarkstonefoldDoc>();
    m_frame = std::make_unique<CMainFrame>(*m_document, m_recentStore, m_optionsStore);
    return m_frame->Controller().Start(commandLine);
}

const RecentFileList& CLarkstonefoldApp::RecentFiles() const {
    return m_frame->Controller().RecentFiles();
}

void CLarkstonefoldApp::OnAppAbout() {
    m_frame->ShowAboutBox();
}

void CLarkstonefoldApp::OnFileNew() {
    m_frame->Controller().OnFileNew();
}

void CLarkstonefoldApp::OnFileOpen() {
    m_frame->Controller().OnFileOpen();
}

void CLarkstonefoldApp::OnFileSave() {
    m_frame->Controller().OnFileSave();
}

void CLarkstonefoldApp::OnFileSaveAs() {
    m_frame->Controller().OnFileSaveAs();
}

void CLarkstonefoldApp::OnOpenRecentFile(int index) {
    m_frame->Controller().OnOpenRecentFile(index);
}

bool CLarkstonefoldApp::OpenDocumentFile(const std::string& path) {
    return m_frame->Controller().OpenDocumentFile(path);
}

bool CLarkstonefoldApp::DoSave(const std::string& path) {
    return m_frame->Controller().DoSave(path);
}
