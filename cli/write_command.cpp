#include <iostream>

#include "board/board.h"
#include "cli/commands.h"
#include "record/document.h"
#include "record/file_io.h"
#include "record/transcript.h"

namespace {

int UsageError(std::ostream& err, const std::string& why) {
    err << "larkstonefold-cli write: " << why << "\n"
        << "usage: larkstonefold-cli write FILE [--computer-first] TRANSCRIPT\n";
    return kUsageError;
}

int Failure(std::ostream& err, const std::string& path, const std::string& why) {
    err << "larkstonefold-cli write: " << path << ": " << why << "\n";
    return 1;
}

}  // namespace

int RunWrite(const Arguments& args, std::istream&, std::ostream&, std::ostream& err) {
    bool computerFirst = false;
    std::vector<std::string> positional;
    for (const std::string& arg : args) {
        if (arg == "--computer-first") {
            computerFirst = true;
        } else if (arg.starts_with("--")) {
            return UsageError(err, "unknown option '" + arg + "'");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        return UsageError(err, "expected a record file and a transcript");
    }
    const std::string& path = positional[0];
    const std::string& transcript = positional[1];

    CLarkstonefoldDoc document;
    document.OnNewDocument();
    TranscriptProblem problem;
    if (!RecordTranscript(transcript, computerFirst ? 1 : -1, document, problem)) {
        std::string why = "move " + std::to_string(problem.moveNumber) + " '" + problem.move +
                          "' (characters " + std::to_string(problem.offset + 1) + "-" +
                          std::to_string(problem.lastOffset + 1) + ")";
        why += problem.kind == TranscriptProblem::Kind::NotASquare
                   ? " is not a square a1..h8"
                   : " is not legal in position " + problem.position;
        return Failure(err, path, why + "; nothing written");
    }
    int error = 0;
    if (!document.SaveToFile(path, error)) {
        return Failure(err, path, "cannot write it: " + DescribeFileError(error));
    }
    return 0;
}
