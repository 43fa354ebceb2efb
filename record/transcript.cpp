#include "record/transcript.h"

#include <algorithm>
#include <vector>

#include "board/board.h"
#include "record/record_replay.h"

namespace {

bool IsBlank(std::string_view c) {
    return c == " " || c == "\t" || c == "\r" || c == "\n";
}

// The length of the UTF-8 character that starts at text[at]: 1 to 4, or 1
// for a byte that starts none (a stray continuation byte, a bad or short
// sequence), so that every byte belongs to exactly one character.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = byte < 0x80                    ? 1
                               : byte >= 0xF0 && byte <= 0xF4 ? 4
                               : byte >= 0xE0 && byte <= 0xEF ? 3
                               : byte >= 0xC2 && byte <= 0xDF ? 2
                                                              : 0;
    if (length == 0 || at + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

}  // namespace

std::string TranscriptOf(const CLarkstonefoldDoc& document, int count) {
    std::string text;
    Board board;
    board.m_computerColor = document.m_firstPlayer;
    board.Reset();
    for (int i = 0; i < count; ++i) {
        if (ApplyRecordEntry(board, document, i)) {
            text += MoveToText({document.m_moveX[i], document.m_moveY[i]});
        }
    }
    return text;
}

bool RecordTranscript(std::string_view transcript, int firstPlayer, CLarkstonefoldDoc& document,
                      TranscriptProblem& problem) {
    // The characters that count, each with where it stood.
    std::vector<std::string_view> characters;
    std::vector<std::size_t> offsets;
    std::size_t index = 0;
    for (std::size_t at = 0; at < transcript.size(); ++index) {
        const std::string_view character = transcript.substr(at, CharacterLength(transcript, at));
        at += character.size();
        if (!IsBlank(character)) {
            characters.push_back(character);
            offsets.push_back(index);
        }
    }
    Board board;
    board.m_computerColor = firstPlayer;
    board.Reset();
    for (std::size_t at = 0; at < characters.size(); at += 2) {
        const std::size_t last = std::min(at + 1, characters.size() - 1);
        problem.moveNumber = static_cast<int>(at / 2) + 1;
        problem.move = std::string(characters[at]);
        if (last != at) {
            problem.move += characters[last];
        }
        problem.offset = offsets[at];
        problem.lastOffset = offsets[last];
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
