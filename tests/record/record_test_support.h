// Shared helpers of the record tests: a scratch folder, a message recorder,
// files as byte vectors, and record bytes built by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "flow/message.h"
#include "record/file_io.h"

namespace record_test {

using Bytes = std::vector<unsigned char>;

// The system's path for a UTF-8 path, as the program makes it.
inline std::filesystem::path NativePath(const std::string& utf8) {
    std::filesystem::path path;
    int error = 0;
    EXPECT_TRUE(PathFromUtf8(utf8, path, error)) << utf8;
    return path;
}

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
  public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A random part keeps two runs of the suite on one machine apart.
        std::string name = std::string("larkstonefold-") + info->test_suite_name() + "-" +
                           info->name() + "-" + std::to_string(std::random_device{}());
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    // The UTF-8 path of name (UTF-8) in the folder.
    std::string File(const std::string& name) const {
        return Utf8FromPath(m_path / NativePath(name));
    }
    const std::filesystem::path& Path() const { return m_path; }
    // Names in the folder, to see that no temporary file was left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            names.push_back(Utf8FromPath(entry.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path m_path;
};

struct RecordedMessage {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
};

// Collects every message box for the life of the object.
class MessageRecorder {
  public:
    MessageRecorder() {
        m_previous = SetMessageFunction(
            [this](const std::string& text, MessageIcon icon, MessageButtons buttons) {
                m_messages.push_back({text, icon, buttons});
                return MessageAnswer::Ok;
            });
    }
    ~MessageRecorder() { SetMessageFunction(m_previous); }
    const std::vector<RecordedMessage>& Messages() const { return m_messages; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : m_messages) {
            texts.push_back(message.text);
        }
        return texts;
    }
    void Clear() { m_messages.clear(); }

  private:
    MessageFunction m_previous;
    std::vector<RecordedMessage> m_messages;
};

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline void AppendInt32(Bytes& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<unsigned char>(bits >> shift));
    }
}

inline void AppendText(Bytes& bytes, const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

inline const std::string kHeaderText = "## Larkstonefold data ##";

// The counted header as the game writes it.
inline Bytes HeaderBytes() {
    Bytes bytes(kHeaderText.begin(), kHeaderText.end());
    bytes.insert(bytes.begin(), 24);
    return bytes;
}

// A whole record file: header, first player, count, then the entries.
inline Bytes RecordBytes(std::int32_t firstPlayer, std::int32_t count,
                         std::initializer_list<std::int32_t> entryFields) {
    Bytes bytes = HeaderBytes();
    AppendInt32(bytes, firstPlayer);
    AppendInt32(bytes, count);
    for (std::int32_t field : entryFields) {
        AppendInt32(bytes, field);
    }
    return bytes;
}

}  // namespace record_test

#include <random>

#include "board/board.h"
#include "record/document.h"

namespace record_test {

// A whole game of random legal moves, recorded into document entry by entry
// exactly as the game flow records its stones. Returns the final board.
inline Board PlayRecordedGame(unsigned seed, int firstPlayer, CLarkstonefoldDoc& document) {
    std::mt19937 random(seed);
    Board board;
    board.m_computerColor = firstPlayer;
    board.Reset();
    while (!board.IsGameOver()) {
        if (board.Pass()) {
            continue;
        }
        const auto& moves = board.m_legalMoves[board.m_moveNumber];
        const Move move = moves[random() % moves.size()];
        EXPECT_TRUE(board.PlayMove(move));
        document.AddMove(firstPlayer, board.m_moveNumber - 1, -board.m_sideToMove, move.x, move.y);
    }
    return board;
}

// True when some entry has the colour of the one before it: the other side
// passed between them.
inline bool HasPass(const CLarkstonefoldDoc& document) {
    for (int i = 1; i < document.m_moveCount; ++i) {
        if (document.m_moveColor[i] == document.m_moveColor[i - 1]) {
            return true;
        }
    }
    return false;
}

}  // namespace record_test
