// larkstonefold: the game's window.
//
//   larkstonefold [RECORD.dat]
//
// With a record file, the game opens it for replay; without, it starts with
// an empty record.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <string>
#include <vector>

#include "app/larkstonefold_app.h"
#include "app/qt_message.h"
#include "record/file_io.h"
#include "ui/command_line.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    // QApplication has taken its own options out of argv. The rest are taken
    // as bytes: a record's name need not be UTF-8.
    const CommandLineInfo commandLine =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.m_action == CommandLineInfo::Action::ShowHelp) {
        std::fputs(CommandLineUsage().c_str(), stdout);
        return 0;
    }
    if (commandLine.m_action == CommandLineInfo::Action::Wrong) {
        std::fprintf(stderr, "larkstonefold: %s\n%s", commandLine.m_error.c_str(),
                     CommandLineUsage().c_str());
        return 2;
    }
    // The toolkit's own dialogs (the file dialogs above all) speak the
    // program's language where Qt's Japanese translation is installed.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&toolkitTexts);
    }
    InstallQtMessageFunction();
    CLarkstonefoldApp app;
    if (!app.InitInstance(commandLine)) {
        return 1;
    }
    return application.exec();
}
