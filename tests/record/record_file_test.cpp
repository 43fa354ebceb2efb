// Opening and saving record files through the document framework. A few
// tests only mean something on one kind of system; they say so and are
// skipped on the other.
#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <functional>
#include <string>
#include <utility>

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

    // Saving over an existing record replaces it whole and keeps what the
    // user set on it: its mode, or on Windows its hidden attribute.
#if defined(_WIN32)
    const std::wstring wide = NativePath(path).native();
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN));
#else
    ::chmod(path.c_str(), 0640);
#endif
    CLarkstonefoldDoc empty;
    ASSERT_TRUE(empty.OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(path), RecordBytes(-1, 0, {}));
#if defined(_WIN32)
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
#else
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
#endif
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"game.dat"});
}

TEST(RecordFileTest, NamesAreUtf8WhateverTheSystem) {
    ScratchFolder folder;
    const std::string name = "棋譜 café ①.dat";
    const std::string path = folder.File(name);
    WriteBytes(path, RecordBytes(1, 1, {0, 1, 4, 3}));
    CLarkstonefoldDoc saved;
    PlayRecordedGame(4, -1, saved);
    MessageRecorder recorder;
    ASSERT_TRUE(saved.OnSaveDocument(path));
    EXPECT_EQ(saved.GetTitle(), name);
    EXPECT_EQ(saved.GetPathName(), path);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{name});

    CLarkstonefoldDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    EXPECT_EQ(opened.m_moveCount, saved.m_moveCount);
    EXPECT_EQ(opened.m_moveX, saved.m_moveX);
    EXPECT_EQ(opened.GetTitle(), name);
    EXPECT_EQ(opened.GetPathName(), path);
    EXPECT_TRUE(recorder.Texts().empty());
}

TEST(RecordFileTest, SavingThroughALinkReplacesTheFileItPointsTo) {
#if defined(_WIN32)
    GTEST_SKIP() << "a symbolic link needs a privilege on Windows that a test cannot count on";
#endif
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

// True when permissions do not stop this process (root on POSIX systems).
bool IgnoresPermissions() {
#if defined(_WIN32)
    return false;
#else
    return ::geteuid() == 0;
#endif
}

TEST(RecordFileTest, AFailedSaveIntoAReadOnlyFolderKeepsTheOldFile) {
#if defined(_WIN32)
    GTEST_SKIP() << "a read-only folder on Windows still takes new files; the held-open test "
                    "covers a rename that fails there";
#else
    if (IgnoresPermissions()) {
        GTEST_SKIP() << "permissions do not stop root; the size-limit test covers this path";
    }
    ScratchFolder folder;
    const std::string target = folder.File("game.dat");
    WriteBytes(target, RecordBytes(1, 1, {0, 1, 4, 3}));
    ExpectFailedSave(folder, target, [&] { ::chmod(folder.Path().c_str(), 0555); });
    ::chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(ReadBytes(target), RecordBytes(1, 1, {0, 1, 4, 3}));
#endif
}

TEST(RecordFileTest, AReadOnlyRecordIsNotReplaced) {
    if (IgnoresPermissions()) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    ScratchFolder folder;
    const std::string target = folder.File("game.dat");
    WriteBytes(target, RecordBytes(1, 1, {0, 1, 4, 3}));
    // On Windows this sets the read-only attribute.
    std::filesystem::permissions(NativePath(target), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    ExpectFailedSave(folder, target);
    EXPECT_EQ(ReadBytes(target), RecordBytes(1, 1, {0, 1, 4, 3}));
}

#if defined(_WIN32)

TEST(RecordFileTest, ARecordHeldOpenElsewhereIsNotReplaced) {
    ScratchFolder folder;
    const std::string target = folder.File("game.dat");
    WriteBytes(target, RecordBytes(1, 1, {0, 1, 4, 3}));
    // As another program holds a file it reads: others may read it, but not
    // delete or rename over it.
    const HANDLE held = ::CreateFileW(NativePath(target).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ExpectFailedSave(folder, target);
    ::CloseHandle(held);
    EXPECT_EQ(ReadBytes(target), RecordBytes(1, 1, {0, 1, 4, 3}));
}

TEST(RecordFileTest, ANameThatIsNotUtf8IsAClearError) {
    ScratchFolder folder;
    // The byte 0xFF never occurs in UTF-8.
    const std::string target = folder.File("game") + "\xff.dat";
    ExpectFailedSave(folder, target);
    CLarkstonefoldDoc document;
    int error = 0;
    EXPECT_FALSE(document.SaveToFile(target, error));
    EXPECT_EQ(error, kBadFileName);
    MessageRecorder recorder;
    EXPECT_FALSE(document.OnOpenDocument(target));
    ASSERT_EQ(recorder.Texts().size(), 1u);
    EXPECT_NE(recorder.Texts()[0].find("ファイル名に使えない文字が含まれています。"),
              std::string::npos)
        << recorder.Texts()[0];
}

// The command line arrives in UTF-16; an argument the program cannot carry
// as UTF-8 must be refused, not quietly changed into another name.
TEST(RecordFileTest, Utf16WithAnUnpairedSurrogateHasNoUtf8Form) {
    const std::pair<std::wstring, const char*> cases[] = {
        {L"\u68cb\u8b5c caf\u00e9.dat", "棋譜 café.dat"},
        {L"\U0001F600.dat", "\xf0\x9f\x98\x80.dat"},
        {L"", ""},
    };
    for (const auto& [wide, utf8] : cases) {
        std::string converted = "unchanged";
        EXPECT_TRUE(Utf8FromUtf16(wide, converted));
        EXPECT_EQ(converted, utf8);
    }
    for (const std::wstring& wide :
         {std::wstring(L"game") + wchar_t(0xD800) + L".dat", std::wstring(1, wchar_t(0xDC00))}) {
        std::string converted;
        EXPECT_FALSE(Utf8FromUtf16(wide, converted));
    }
}

#else

TEST(RecordFileTest, ARecordHeldOpenElsewhereIsNotReplaced) {
    GTEST_SKIP() << "an open file never stops a rename on POSIX systems";
}

TEST(RecordFileTest, ANameThatIsNotUtf8IsAClearError) {
    GTEST_SKIP() << "any bytes make a name on POSIX systems";
}

TEST(RecordFileTest, Utf16WithAnUnpairedSurrogateHasNoUtf8Form) {
    GTEST_SKIP() << "the command line is bytes on POSIX systems, never UTF-16";
}

#endif

// Runs in the child of a death test: saves a small record while files may
// not grow beyond 16 bytes, and exits 0 when the save failed as it should.
// The signal such a write raises is left at its default action, which ends
// the process, as it is when a user sets the limit with ulimit -f.
#if !defined(_WIN32)
[[noreturn]] void SaveUnderASizeLimit(const std::string& target) {
    std::signal(SIGXFSZ, SIG_DFL);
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

#endif

TEST(RecordFileTest, AWriteThatFailsHalfWayKeepsTheOldFileWhole) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no file size limit to make a write fail; the held-open test "
                    "covers a failed save there";
#else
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
#endif
}

}  // namespace
