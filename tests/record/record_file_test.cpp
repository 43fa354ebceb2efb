// Opening and saving record files through the document framework.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>

#include "record/document.h"
#include "record_test_support.h"

namespace {

using namespace record_test;

const std::string kWrongHeader = "ファイル形式が違います。    ";
const std::string kUnexpectedFormat = "予期しないファイル形式です。";
const std::string kSaveFailed = "ドキュメントの保存に失敗しました。";

// A document that holds a game and belongs to a file, so that a failure can
// be seen to leave both alone.
void Occupy(CLarkstonefoldDoc& document, const std::string& path) {
    document.AddMove(1, 0, 1, 6, 5);
    document.AddMove(1, 1, -1, 4, 6);
    MessageRecorder quiet;
    ASSERT_TRUE(document.OnSaveDocument(path));
}

void ExpectOccupied(const CLarkstonefoldDoc& document, const std::string& path) {
    EXPECT_EQ(document.m_firstPlayer, 1);
    EXPECT_EQ(document.m_moveCount, 2);
    EXPECT_EQ(document.m_moveX[1], 4);
    EXPECT_EQ(document.GetPathName(), path);
    EXPECT_EQ(document.GetTitle(), std::filesystem::path(path).filename().string());
    EXPECT_FALSE(document.IsModified());
}

// A header whose counted length claims four gigabytes that the file really
// holds (a sparse file): the reader keeps only what the comparison needs and
// passes over the rest, so it ends in the header's message, or, when the text
// is the header followed by a zero byte, reads the record after it.
TEST(RecordFileTest, AHugeCountedHeaderNeverExhaustsMemory) {
    ScratchFolder folder;
    constexpr std::uint64_t kLength = 0xFFFFFFF0u;
    for (const bool header : {false, true}) {
        SCOPED_TRACE(header ? "the header and a zero byte" : "zeros");
        const std::string path = folder.File("huge.dat");
        // 0xFF, 0xFFFF, then a 32-bit length.
        Bytes start = {0xFF, 0xFF, 0xFF};
        AppendInt32(start, static_cast<std::int32_t>(kLength));
        if (header) {
            AppendText(start, kHeaderText);
        }
        WriteBytes(path, start);
        std::filesystem::resize_file(path, 7 + kLength);
        Bytes record;
        AppendInt32(record, 1);
        AppendInt32(record, 1);
        for (std::int32_t field : {0, 1, 6, 5}) {
            AppendInt32(record, field);
        }
        {
            std::ofstream out(path, std::ios::binary | std::ios::app);
            out.write(reinterpret_cast<const char*>(record.data()),
                      static_cast<std::streamsize>(record.size()));
        }

        MessageRecorder recorder;
        CLarkstonefoldDoc document;
        EXPECT_TRUE(document.OnOpenDocument(path));
        if (header) {
            EXPECT_TRUE(recorder.Texts().empty());
            EXPECT_EQ(document.m_moveCount, 1);
            EXPECT_EQ(document.m_moveX[0], 6);
        } else {
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWrongHeader});
            EXPECT_EQ(document.m_moveCount, 0);
        }
        std::filesystem::remove(path);
    }
}

TEST(RecordFileTest, SaveThenOpenGivesBackEveryField) {
    ScratchFolder folder;
    CLarkstonefoldDoc saved;
    PlayRecordedGame(11, 1, saved);
    MessageRecorder recorder;
    const std::string path = folder.File("game.dat");
    ASSERT_TRUE(saved.OnSaveDocument(path));
    EXPECT_EQ(saved.GetPathName(), path);
    EXPECT_EQ(saved.GetTitle(), "game.dat");
    EXPECT_FALSE(saved.IsModified());
    EXPECT_EQ(ReadBytes(path).size(), 33u + 16u * static_cast<unsigned>(saved.m_moveCount));

    CLarkstonefoldDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    EXPECT_EQ(opened.m_firstPlayer, 1);
    EXPECT_EQ(opened.m_moveCount, saved.m_moveCount);
    EXPECT_EQ(opened.m_moveIndex, saved.m_moveIndex);
    EXPECT_EQ(opened.m_moveColor, saved.m_moveColor);
    EXPECT_EQ(opened.m_moveX, saved.m_moveX);
    EXPECT_EQ(opened.m_moveY, saved.m_moveY);
    EXPECT_EQ(opened.GetPathName(), path);
    EXPECT_EQ(opened.GetTitle(), "game.dat");
    EXPECT_FALSE(opened.IsModified());
    EXPECT_TRUE(recorder.Texts().empty());

    // Saving over an existing record replaces it whole and keeps its mode.
    ::chmod(path.c_str(), 0640);
    CLarkstonefoldDoc empty;
    ASSERT_TRUE(empty.OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(path), RecordBytes(-1, 0, {}));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"game.dat"});
}

TEST(RecordFileTest, SavingThroughALinkReplacesTheFileItPointsTo) {
    ScratchFolder folder;
    const std::string real = folder.File("real.dat");
    const std::string link = folder.File("link.dat");
    WriteBytes(real, {1, 2, 3});
    std::filesystem::create_symlink(real, link);
    CLarkstonefoldDoc document;
    ASSERT_TRUE(document.OnSaveDocument(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), RecordBytes(-1, 0, {}));
}

struct OpenCase {
    const char* name;
    Bytes bytes;
    bool opened;
    std::vector<std::string> messages;
    int count;
};

TEST(RecordFileTest, OpenFollowsTheFrameworkLifecycle) {
    auto withTail = [](Bytes bytes) {
        bytes.push_back(0);
        return bytes;
    };
    const OpenCase cases[] = {
        {"a record", RecordBytes(-1, 1, {0, 1, 4, 3}), true, {}, 1},
        {"a record with bytes after it", withTail(RecordBytes(1, 0, {})), true, {}, 0},
        {"0 bytes", {}, true, {}, 0},
        {"another header",
         Bytes{4, 'a', 'b', 'c', 'd', 1, 2, 3, 4, 5, 6, 7, 8},
         true,
         {kWrongHeader},
         0},
        {"shorter than the announced header", Bytes{24, '#'}, false, {kUnexpectedFormat}, 0},
        {"header only", HeaderBytes(), false, {kUnexpectedFormat}, 0},
        {"ends inside an entry", RecordBytes(-1, 1, {0, 1, 4}), false, {kUnexpectedFormat}, 0},
        {"count 61", RecordBytes(-1, 61, {}), false, {kUnexpectedFormat}, 0},
        {"count -5", RecordBytes(-1, -5, {}), false, {kUnexpectedFormat}, 0},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string before = folder.File("before.dat");
        const std::string path = folder.File("opened.dat");
        CLarkstonefoldDoc document;
        Occupy(document, before);
        WriteBytes(path, c.bytes);

        MessageRecorder recorder;
        EXPECT_EQ(document.OnOpenDocument(path), c.opened);
        EXPECT_EQ(recorder.Texts(), c.messages);
        for (const RecordedMessage& message : recorder.Messages()) {
            EXPECT_EQ(message.icon, MessageIcon::Warning);
            EXPECT_EQ(message.buttons, MessageButtons::Ok);
        }
        EXPECT_EQ(document.m_moveCount, c.count);
        if (c.opened) {
            EXPECT_EQ(document.GetPathName(), path);
            EXPECT_EQ(document.GetTitle(), "opened.dat");
        } else {
            // Emptied and made new: no path, the document name as title.
            EXPECT_EQ(document.m_firstPlayer, -1);
            EXPECT_EQ(document.m_moveX[0], 0);
            EXPECT_EQ(document.GetPathName(), "");
            EXPECT_EQ(document.GetTitle(), "棋譜");
        }
        EXPECT_FALSE(document.IsModified());
    }
}

TEST(RecordFileTest, AFileThatCannotBeOpenedChangesNothing) {
    ScratchFolder folder;
    const std::string before = folder.File("before.dat");
    std::filesystem::create_directory(folder.File("folder.dat"));
    for (const std::string& path : {folder.File("missing.dat"), folder.File("folder.dat"),
                                    folder.File("missing/inside.dat")}) {
        SCOPED_TRACE(path);
        CLarkstonefoldDoc document;
        Occupy(document, before);
        MessageRecorder recorder;
        EXPECT_FALSE(document.OnOpenDocument(path));
        ExpectOccupied(document, before);
        ASSERT_EQ(recorder.Messages().size(), 1u);
        EXPECT_NE(recorder.Texts()[0].find(path), std::string::npos) << recorder.Texts()[0];
        EXPECT_EQ(recorder.Messages()[0].icon, MessageIcon::Warning);
    }
}

// Every failed save: false, one message naming the file, the document and the
// old file untouched, nothing left behind.
// breakSaving runs once the document belongs to its file.
void ExpectFailedSave(const ScratchFolder& folder, const std::string& target,
                      const std::function<void()>& breakSaving = {}) {
    const std::string before = folder.File("before.dat");
    CLarkstonefoldDoc document;
    Occupy(document, before);
    if (breakSaving) {
        breakSaving();
    }
    const Bytes oldBytes = ReadBytes(before);
    const auto names = folder.Names();
    MessageRecorder recorder;
    EXPECT_FALSE(document.OnSaveDocument(target));
    ExpectOccupied(document, before);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    const std::string text = recorder.Texts()[0];
    EXPECT_EQ(text.rfind(kSaveFailed + "\n", 0), 0u) << text;
    EXPECT_NE(text.find(target), std::string::npos) << text;
    EXPECT_EQ(recorder.Messages()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(ReadBytes(before), oldBytes);
    EXPECT_EQ(folder.Names(), names);
}

TEST(RecordFileTest, AFailedSaveChangesNothing) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.File("folder.dat"));
    WriteBytes(folder.File("plain"), {1});
    for (const std::string& target : {folder.File("missing/game.dat"), folder.File("folder.dat"),
                                      folder.File("plain/game.dat")}) {
        SCOPED_TRACE(target);
        ExpectFailedSave(folder, target);
    }
}

TEST(RecordFileTest, AFailedSaveIntoAReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root; the size-limit test covers this path";
    }
    ScratchFolder folder;
    const std::string target = folder.File("game.dat");
    WriteBytes(target, RecordBytes(1, 1, {0, 1, 4, 3}));
    ExpectFailedSave(folder, target, [&] { ::chmod(folder.Path().c_str(), 0555); });
    ::chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(ReadBytes(target), RecordBytes(1, 1, {0, 1, 4, 3}));
}

// Runs in the child of a death test: saves a small record while files may
// not grow beyond 16 bytes, and exits 0 when the save failed as it should.
[[noreturn]] void SaveUnderASizeLimit(const std::string& target) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    CLarkstonefoldDoc document;
    document.AddMove(-1, 0, 1, 4, 3);
    MessageRecorder recorder;
    const bool saved = document.OnSaveDocument(target);
    const bool told =
        recorder.Messages().size() == 1 && recorder.Texts()[0].rfind(kSaveFailed, 0) == 0;
    std::_Exit(!saved && told && document.GetPathName().empty() ? 0 : 1);
}

TEST(RecordFileTest, AWriteThatFailsHalfWayKeepsTheOldFileWhole) {
    ScratchFolder folder;
    const std::string target = folder.File("game.dat");
    CLarkstonefoldDoc full;
    PlayRecordedGame(3, -1, full);
    ASSERT_TRUE(full.OnSaveDocument(target));
    const Bytes oldBytes = ReadBytes(target);

    // A file size limit makes the write fail after 16 bytes, as a full disk
    // would, whoever runs the test. It is set in a child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SaveUnderASizeLimit(target), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadBytes(target), oldBytes);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"game.dat"});
}

}  // namespace
