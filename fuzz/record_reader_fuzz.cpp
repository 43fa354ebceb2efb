// Feeds arbitrary bytes to the record reader as a file's contents, from
// memory and through the stream reader that opening a file uses (also a
// stream that ends before the length it promised, as a file that shrinks while
// it is read), replays whatever it accepted, and checks that an accepted
// record written out again reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>

#include "board/board.h"
#include "flow/message.h"
#include "record/archive.h"
#include "record/document.h"
#include "record/record_replay.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool SameRecord(const CLarkstonefoldDoc& a, const CLarkstonefoldDoc& b) {
    return a.m_firstPlayer == b.m_firstPlayer && a.m_moveCount == b.m_moveCount &&
           a.m_moveIndex == b.m_moveIndex && a.m_moveColor == b.m_moveColor &&
           a.m_moveX == b.m_moveX && a.m_moveY == b.m_moveY;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        SetMessageFunction(
            [](const std::string&, MessageIcon, MessageButtons) { return MessageAnswer::Ok; });
        return true;
    }();
    (void)quiet;

    CLarkstonefoldDoc document;
    Archive archive(std::span<const unsigned char>(data, size));
    document.Serialize(archive);
    if (archive.Failed()) {
        // What the framework does after a failed load.
        document.DeleteContents();
    }
    Check(document.m_moveCount >= 0 && document.m_moveCount <= CLarkstonefoldDoc::kMaxEntries);

    // The same bytes from a stream read the same.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream stream(text);
    CLarkstonefoldDoc streamed;
    Archive fromStream(stream, size);
    streamed.Serialize(fromStream);
    if (fromStream.Failed()) {
        streamed.DeleteContents();
    }
    Check(fromStream.Failed() == archive.Failed() && SameRecord(document, streamed));

    // A stream that holds less than it was said to: never more than the
    // memory reader accepts, and what it accepts is the same record.
    std::istringstream shorter(text);
    CLarkstonefoldDoc cut;
    Archive fromShorter(shorter, size + 64);
    cut.Serialize(fromShorter);
    if (fromShorter.Failed()) {
        cut.DeleteContents();
    } else {
        Check(!archive.Failed() && SameRecord(document, cut));
    }

    Board board;
    ReplayRecord(board, document);
    Check(board.m_moveNumber <= document.m_moveCount);
    Check(board.m_discCounts[0] + board.m_discCounts[1] + board.m_discCounts[2] == 64);

    Archive stored;
    document.Serialize(stored);
    Check(!stored.Failed());
    Check(stored.StoredBytes().size() == 33 + 16 * static_cast<std::size_t>(document.m_moveCount));
    CLarkstonefoldDoc again;
    Archive reread(stored.StoredBytes());
    again.Serialize(reread);
    Check(!reread.Failed() && SameRecord(document, again));
    return 0;
}
