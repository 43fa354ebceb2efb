// What the game's command line asks for: nothing (a new, empty record), one
// record file to open, help, or something wrong.
#pragma once

#include <string>
#include <vector>

struct CommandLineInfo {
    enum class Action { FileNew, FileOpen, ShowHelp, Wrong };
    Action m_action = Action::FileNew;
    // The record to open, for FileOpen, as the file layer takes a name: on
    // Windows UTF-8, elsewhere the argument's bytes as given, which need not
    // be UTF-8, so that any file the system can name opens.
    std::string m_fileName;
    // What is wrong, for Wrong.
    std::string m_error;
};

// arguments: those after the program's name (a toolkit's own options already
// taken out), each as the file layer takes a name.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments);
std::string CommandLineUsage();
