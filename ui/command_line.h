// What the game's command line asks for: nothing (a new, empty record), one
// record file to open, help, or something wrong.
#pragma once

#include <string>
#include <vector>

struct CommandLineInfo {
    enum class Action { FileNew, FileOpen, ShowHelp, Wrong };
    Action m_action = Action::FileNew;
    // The record to open, for FileOpen.
    std::string m_fileName;
    // What is wrong, for Wrong.
    std::string m_error;
};

// arguments: those after the program's name, as UTF-8.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments);
std::string CommandLineUsage();
