// larkstonefold.exe: the game's window on Windows.
//
//   larkstonefold [RECORD.dat]
//
// With a record file, the game opens it for replay; without, it starts with
// an empty record.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "record/file_io.h"
#include "ui/command_line.h"
#include "win32/larkstonefold_app.h"
#include "win32/system_dialogs.h"
#include "win32/windows_text.h"

namespace {

// Writes to the console the program was started from, if any, else shows
// the text in a box: a window program has no output of its own.
void Report(const std::string& text, MessageIcon icon) {
    if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (HANDLE output = ::GetStdHandle(icon == MessageIcon::Information ? STD_OUTPUT_HANDLE
                                                                            : STD_ERROR_HANDLE)) {
            const std::wstring wide = Wide(text);
            DWORD written = 0;
            ::WriteConsoleW(output, wide.c_str(), static_cast<DWORD>(wide.size()), &written,
                            nullptr);
            return;
        }
    }
    ShowWindowsMessage(text, icon, MessageButtons::Ok);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    InstallWindowsMessageFunction();
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        std::string argument;
        // A name that has no UTF-8 form cannot be opened again by name.
        if (!ExactUtf8(wide[i], argument)) {
            ShowMessage(DescribeFileErrorJapanese(kBadFileName), MessageIcon::Warning);
            return 1;
        }
        arguments.push_back(argument);
    }
    ::LocalFree(wide);

    const CommandLineInfo commandLine = ParseCommandLine(arguments);
    if (commandLine.m_action == CommandLineInfo::Action::ShowHelp) {
        Report(CommandLineUsage(), MessageIcon::Information);
        return 0;
    }
    if (commandLine.m_action == CommandLineInfo::Action::Wrong) {
        Report("larkstonefold: " + commandLine.m_error + "\n" + CommandLineUsage(),
               MessageIcon::Error);
        return 2;
    }
    CLarkstonefoldApp app(instance);
    if (!app.InitInstance(commandLine)) {
        return 1;
    }
    return app.Run();
}
