// Shared by the command-line tool's tests: a command run on given arguments
// and standard input, with what it printed, and its output split into
// tab-separated rows.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace cli_test {

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

using Command = int (*)(const Arguments&, std::istream&, std::ostream&, std::ostream&);

inline CommandRun RunCommand(Command command, const Arguments& args,
                             const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = command(args, in, out, err);
    return {status, out.str(), err.str()};
}

// Each line of text as its tab-separated fields.
inline std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) {
            fields.push_back(field);
        }
        rows.push_back(fields);
    }
    return rows;
}

}  // namespace cli_test
