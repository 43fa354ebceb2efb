#include <iostream>
#include <string_view>

#include "board/board.h"
#include "cli/commands.h"
#include "record/document.h"
#include "record/file_io.h"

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

// Plays the transcript and records every stone as the game flow does. On a
// bad move returns false with the reason in why.
bool RecordTranscript(std::string_view transcript, int firstPlayer, CLarkstonefoldDoc& document,
                      std::string& why) {
    Board board;
    board.m_computerColor = firstPlayer;
    board.Reset();
    for (std::size_t at = 0; at < transcript.size(); at += 2) {
        const std::string_view text = transcript.substr(at, 2);
        const std::string where = "move " + std::to_string(at / 2 + 1) + " '" + std::string(text) +
                                  "' (characters " + std::to_string(at + 1) + "-" +
                                  std::to_string(at + text.size()) + ")";
        Move move{};
        if (!ParseMove(text, move)) {
            why = where + " is not a square a1..h8";
            return false;
        }
        // The side to move passes when it has nothing to play; if the game is
        // over, the pass is refused and so is the move below.
        board.Pass();
        if (!board.PlayMove(move)) {
            why = where + " is not legal in position " + board.ToText();
            return false;
        }
        document.AddMove(firstPlayer, board.m_moveNumber - 1, -board.m_sideToMove, move.x, move.y);
    }
    return true;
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
    std::string why;
    if (!RecordTranscript(transcript, computerFirst ? 1 : -1, document, why)) {
        return Failure(err, path, why + "; nothing written");
    }
    int error = 0;
    if (!document.SaveToFile(path, error)) {
        return Failure(err, path, "cannot write it: " + DescribeFileError(error));
    }
    return 0;
}
