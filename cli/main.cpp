#include <iostream>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/program_arguments.h"
#include "record/file_io.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    Arguments args;
    if (!ProgramArguments(argc, argv, args, std::cerr)) {
        return kUsageError;
    }
    if (args.empty()) {
        std::cerr << UsageText();
        return kUsageError;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << UsageText();
        return 0;
    }
    struct Entry {
        std::string_view name;
        int (*run)(const Arguments&, std::istream&, std::ostream&, std::ostream&);
    };
    constexpr Entry kCommands[] = {
        {"perft", RunPerft}, {"think", RunThink}, {"solve", RunSolve},     {"record", RunRecord},
        {"write", RunWrite}, {"hint", RunHint},   {"analyze", RunAnalyze}, {"bench", RunBench},
    };
    for (const Entry& entry : kCommands) {
        if (entry.name == command) {
            return entry.run(args, std::cin, std::cout, std::cerr);
        }
    }
    std::cerr << "larkstonefold-cli: unknown command '" << command << "'\n" << UsageText();
    return kUsageError;
}
