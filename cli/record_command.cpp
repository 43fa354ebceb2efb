#include <iostream>

#include "board/board.h"
#include "cli/commands.h"
#include "cli/record_input.h"
#include "record/document.h"
#include "record/record_replay.h"
#include "record/transcript.h"

namespace {

int Failure(std::ostream& err, const std::string& path, const std::string& why) {
    err << "larkstonefold-cli record: " << path << ": " << why << "\n";
    return 1;
}

std::string FirstPlayerText(int firstPlayer) {
    if (firstPlayer == -1) {
        return "PLAYER";
    }
    if (firstPlayer == 1) {
        return "COMPUTER";
    }
    // Read without complaint, as the game reads it; shown as it is.
    return std::to_string(firstPlayer);
}

}  // namespace

int RunRecord(const Arguments& args, std::istream&, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "larkstonefold-cli record: expected one record file\n"
            << "usage: larkstonefold-cli record FILE\n";
        return kUsageError;
    }
    const std::string& path = args[0];
    CLarkstonefoldDoc document;
    std::string why;
    if (!ReadRecordFile(path, document, why)) {
        return Failure(err, path, why);
    }

    // Replayed as NEXT replays it: an entry that is off the board or not a
    // legal move there is skipped, and said so, and is not in the transcript.
    const std::string transcript = TranscriptOf(document, document.m_moveCount);
    Board board;
    board.m_computerColor = document.m_firstPlayer;
    for (int i = 0; i < document.m_moveCount; ++i) {
        const Move square{document.m_moveX[i], document.m_moveY[i]};
        if (ApplyRecordEntry(board, document, i)) {
            continue;
        }
        const bool onBoard = square.x >= 1 && square.x <= 8 && square.y >= 1 && square.y <= 8;
        err << "larkstonefold-cli record: " << path << ": entry " << i + 1 << " skipped: "
            << (onBoard ? MoveToText(square) + " is not a legal move there"
                        : "column " + std::to_string(square.x) + ", row " +
                              std::to_string(square.y) + " is off the board")
            << "\n";
    }
    out << "first: " << FirstPlayerText(document.m_firstPlayer) << "\n"
        << "moves: " << document.m_moveCount << "\n"
        << "transcript: " << transcript << "\n"
        << "position: " << board.ToText() << "\n"
        << "discs: black " << board.m_discCounts[2] << " white " << board.m_discCounts[0] << "\n";
    return 0;
}
