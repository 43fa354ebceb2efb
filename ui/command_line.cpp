#include "ui/command_line.h"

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
