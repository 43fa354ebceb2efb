#include "record/transcript.h"

#include <vector>

#include "board/board.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string TranscriptOf(const CLarkstonefoldDoc& document, int count) {
    std::string text;
    for (int i = 0; i < count && i < document.m_moveCount && i < CLarkstonefoldDoc::kMaxEntries;
         ++i) {
        text += MoveToText({document.m_moveX[i], document.m_moveY[i]});
    }
    return text;
}

bool RecordTranscript(std::string_view transcript, int firstPlayer, CLarkstonefoldDoc& document,
                      TranscriptProblem& problem) {
    // The characters that count, each with where it stood.
    std::string letters;
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < transcript.size(); ++i) {
        if (!IsBlank(transcript[i])) {
            letters += transcript[i];
            offsets.push_back(i);
        }
    }
    Board board;
    board.m_computerColor = firstPlayer;
    board.Reset();
    for (std::size_t at = 0; at < letters.size(); at += 2) {
        problem.moveNumber = static_cast<int>(at / 2) + 1;
        problem.move = letters.substr(at, 2);
        problem.offset = offsets[at];
        problem.lastOffset = offsets[at + problem.move.size() - 1];
        Move move{};
        if (!ParseMove(problem.move, move)) {
            problem.kind = TranscriptProblem::Kind::NotASquare;
            return false;
        }
        // The side to move passes when it has nothing to play; if the game is
        // over, the pass is refused and so is the move below.
        board.Pass();
        if (!board.PlayMove(move)) {
            problem.kind = TranscriptProblem::Kind::NotLegal;
            problem.position = board.ToText();
            return false;
        }
        document.AddMove(firstPlayer, board.m_moveNumber - 1, -board.m_sideToMove, move.x, move.y);
    }
    return true;
}
