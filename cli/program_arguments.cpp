#include "cli/program_arguments.h"

#include <ostream>
#include <string>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdlib>
#include <memory>

#include "record/file_io.h"

namespace {

UINT g_consoleOutputCodePage = 0;

void RestoreConsoleOutputCodePage() {
    ::SetConsoleOutputCP(g_consoleOutputCodePage);
}

}  // namespace

bool ProgramArguments(int, char**, Arguments& args, std::ostream& err) {
    // The console belongs to whoever started us, so its code page goes back
    // as it was.
    g_consoleOutputCodePage = ::GetConsoleOutputCP();
    if (g_consoleOutputCodePage != 0 && g_consoleOutputCodePage != CP_UTF8 &&
        ::SetConsoleOutputCP(CP_UTF8)) {
        std::atexit(RestoreConsoleOutputCodePage);
    }

    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> wide(
        ::CommandLineToArgvW(::GetCommandLineW(), &count), &::LocalFree);
    if (!wide) {
        err << "larkstonefold-cli: cannot read the command line\n";
        return false;
    }
    args.clear();
    for (int i = 1; i < count; ++i) {
        std::string utf8;
        if (!Utf8FromUtf16(wide.get()[i], utf8)) {
            err << "larkstonefold-cli: argument " << i
                << " is not valid Unicode text (it holds an unpaired surrogate) and cannot be "
                   "used\n";
            return false;
        }
        args.push_back(std::move(utf8));
    }
    return true;
}

#else

bool ProgramArguments(int argc, char** argv, Arguments& args, std::ostream&) {
    args.assign(argv + 1, argv + argc);
    return true;
}

#endif
