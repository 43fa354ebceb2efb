// The document framework on the window: Open, Save and Save As with their
// dialogs and messages, the recent-file list across a restart, and the
// command line.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTreeWidget>
#include <fstream>
#include <string>
#include <vector>

#include "app/larkstonefold_view.h"
#include "app/main_frame.h"
#include "app_test_support.h"
#include "record/document.h"
#include "ui/command_ids.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A record of one move, black D3, the player first.
QByteArray OneMoveRecord() {
    QByteArray bytes;
    bytes.append(char(24));
    bytes.append("## Larkstonefold data ##");
    const int values[] = {-1, 1, 0, 1, 4, 3};
    for (int value : values) {
        for (int i = 0; i < 4; ++i) {
            bytes.append(char((static_cast<unsigned>(value) >> (8 * i)) & 0xFF));
        }
    }
    return bytes;
}

class DocumentsTest : public testing::Test {
  protected:
    void SetUp() override {
        m_app = StartApplication();
        ASSERT_NE(m_app, nullptr);
        m_frame = m_app->MainFrame();
    }

    QString InFolder(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }
    std::string Canonical(const char* name) const {
        return QDir::cleanPath(QDir(m_folder.path()).absoluteFilePath(QString::fromUtf8(name)))
            .toStdString();
    }

    QTemporaryDir m_folder;
    PrivateSettings m_settings;
    MessageRecorder m_messages;
    DialogRecorder m_dialogs;
    std::unique_ptr<CLarkstonefoldApp> m_app;
    CMainFrame* m_frame = nullptr;
};

}  // namespace

TEST_F(DocumentsTest, SaveOfANewRecordAsksForANameAndAddsTheExtension) {
    m_dialogs.m_saveAnswer = InFolder("game");
    m_frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(m_dialogs.m_saveCalls, 1);
    EXPECT_EQ(m_dialogs.m_proposedName, QStringLiteral("棋譜.dat"));
    EXPECT_EQ(ReadAll(InFolder("game.dat")).size(), 33);
    EXPECT_EQ(m_app->Document()->GetPathName(), Canonical("game.dat"));
    EXPECT_EQ(m_app->Document()->GetTitle(), "game.dat");

    // Now it has a path: Save writes there without asking.
    m_app->Document()->AddMove(-1, 0, 1, 4, 3);
    m_frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(m_dialogs.m_saveCalls, 1);
    EXPECT_EQ(ReadAll(InFolder("game.dat")), OneMoveRecord());

    // Gone from the disk: Save asks again, proposing the old path.
    QFile::remove(InFolder("game.dat"));
    m_dialogs.m_saveAnswer = InFolder("other.dat");
    m_frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(m_dialogs.m_saveCalls, 2);
    EXPECT_EQ(m_dialogs.m_proposedName.toStdString(), Canonical("game.dat"));
    EXPECT_EQ(ReadAll(InFolder("other.dat")), OneMoveRecord());

    // Save As always asks; a name with an extension keeps it.
    m_dialogs.m_saveAnswer = InFolder("third.kifu");
    m_frame->OnCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_dialogs.m_saveCalls, 3);
    EXPECT_EQ(ReadAll(InFolder("third.kifu")), OneMoveRecord());
    EXPECT_TRUE(m_messages.m_texts.empty());
}

TEST_F(DocumentsTest, CancelledDialogsChangeNothing) {
    m_frame->OnCommand(ID_FILE_SAVE_AS);
    m_frame->OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(m_dialogs.m_saveCalls, 1);
    EXPECT_EQ(m_dialogs.m_openCalls, 1);
    EXPECT_TRUE(m_app->Document()->GetPathName().empty());
    EXPECT_TRUE(m_app->RecentFiles().Files().empty());
    EXPECT_TRUE(QDir(m_folder.path()).isEmpty());
    EXPECT_TRUE(m_messages.m_texts.empty());
}

TEST_F(DocumentsTest, FailedSaveShowsItsMessageAndKeepsWhatWasThere) {
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("taken.dat")));
    WriteAll(InFolder("taken.dat/inside"), "kept");
    m_dialogs.m_saveAnswer = InFolder("taken.dat");
    m_frame->OnCommand(ID_FILE_SAVE_AS);
    ASSERT_EQ(m_messages.m_texts.size(), 1u);
    EXPECT_EQ(m_messages.m_texts[0].rfind(kSaveFailedMessage, 0), 0u) << m_messages.m_texts[0];
    EXPECT_EQ(ReadAll(InFolder("taken.dat/inside")), QByteArray("kept"));
    EXPECT_TRUE(m_app->Document()->GetPathName().empty());
    EXPECT_TRUE(m_app->RecentFiles().Files().empty());
}

TEST_F(DocumentsTest, OpenReadsTheRecordAndRunsTheInitialUpdate) {
    WriteAll(InFolder("one.dat"), OneMoveRecord());
    m_dialogs.m_openAnswer = InFolder("one.dat");
    m_frame->OnCommand(ID_FILE_OPEN);
    EXPECT_TRUE(m_messages.m_texts.empty());
    EXPECT_EQ(m_app->Document()->m_moveCount, 1);
    EXPECT_EQ(m_app->Document()->m_moveX[0], 4);
    EXPECT_EQ(m_app->RecentFiles().Files(), std::vector<std::string>{Canonical("one.dat")});
    EXPECT_TRUE(m_frame->Controller().ControlsReady());
}

TEST_F(DocumentsTest, DamagedRecordsShowTheirMessagesAndNeverCrash) {
    QTreeWidget* list = m_frame->View()->m_listMoves;
    m_frame->View()->AddMoveRow(0, 1, Move{4, 3});

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
        bool opened;
    };
    QByteArray wrongHeader = OneMoveRecord();
    wrongHeader[3] = '#';
    wrongHeader[4] = 'l';
    const Case cases[] = {
        {"header.dat", wrongHeader, kWrongHeaderMessage, true},
        {"short.dat", OneMoveRecord().left(40), kUnexpectedFormatMessage, false},
        {"stub.dat", QByteArray("\x30## Lark", 9), kUnexpectedFormatMessage, false},
    };
    for (const Case& c : cases) {
        m_messages.m_texts.clear();
        WriteAll(InFolder(c.name), c.bytes);
        m_dialogs.m_openAnswer = InFolder(c.name);
        m_frame->OnCommand(ID_FILE_OPEN);
        ASSERT_EQ(m_messages.m_texts.size(), 1u) << c.name;
        EXPECT_EQ(m_messages.m_texts[0], c.message) << c.name;
        EXPECT_EQ(m_app->Document()->m_moveCount, 0) << c.name;
        EXPECT_EQ(m_app->Document()->GetPathName().empty(), !c.opened) << c.name;
        EXPECT_EQ(list->topLevelItemCount(), 1) << c.name;
    }
}

TEST_F(DocumentsTest, RecentFilesAreMostRecentFirstAndSurviveARestart) {
    const char* names[] = {"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"};
    for (const char* name : names) {
        m_dialogs.m_saveAnswer = InFolder(name);
        m_frame->OnCommand(ID_FILE_SAVE_AS);
    }
    // Opening one already listed moves it to the top.
    m_dialogs.m_openAnswer = InFolder("c.dat");
    m_frame->OnCommand(ID_FILE_OPEN);
    const std::vector<std::string> expected = {Canonical("c.dat"), Canonical("e.dat"),
                                               Canonical("d.dat"), Canonical("b.dat")};
    EXPECT_EQ(m_app->RecentFiles().Files(), expected);

    m_app.reset();
    {
        QSettings stored(QSettings::IniFormat, QSettings::UserScope,
                         QString::fromUtf8(CLarkstonefoldApp::kSettingsKey),
                         QStringLiteral("Larkstonefold"));
        EXPECT_EQ(stored.value(QStringLiteral("Recent File List/File1")).toString().toStdString(),
                  expected[0]);
        EXPECT_EQ(stored.value(QStringLiteral("Recent File List/File4")).toString().toStdString(),
                  expected[3]);
    }
    m_app = StartApplication();
    m_frame = m_app->MainFrame();
    EXPECT_EQ(m_app->RecentFiles().Files(), expected);
    m_frame->RunIdlePass();
    for (int i = 0; i < 4; ++i) {
        QAction* item = m_frame->CommandAction(ID_FILE_MRU_FILE1 + i);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(item->text().startsWith(QStringLiteral("&%1 ").arg(i + 1)));
        EXPECT_TRUE(
            item->text().endsWith(QDir::toNativeSeparators(QString::fromStdString(expected[i]))));
    }

    // Choosing one opens it; one that has gone gives the file error and
    // leaves the list.
    m_frame->OnCommand(ID_FILE_MRU_FILE1 + 2);
    EXPECT_EQ(m_app->Document()->GetPathName(), expected[2]);
    EXPECT_EQ(m_app->RecentFiles().Files().front(), expected[2]);
    QFile::remove(QString::fromStdString(expected[0]));
    m_frame->OnCommand(ID_FILE_MRU_FILE1 + 1);
    ASSERT_EQ(m_messages.m_texts.size(), 1u);
    EXPECT_NE(m_messages.m_texts[0].find(expected[0]), std::string::npos);
    EXPECT_EQ(m_app->RecentFiles().Files(),
              (std::vector<std::string>{expected[2], expected[1], expected[3]}));
    EXPECT_EQ(m_app->Document()->GetPathName(), expected[2]);
}

TEST_F(DocumentsTest, CommandLineOpensTheRecordOrEndsTheProgram) {
    m_app.reset();
    WriteAll(InFolder("start.dat"), OneMoveRecord());
    CommandLineInfo open = ParseCommandLine({InFolder("start.dat").toStdString()});
    m_app = StartApplication(open);
    ASSERT_NE(m_app, nullptr);
    EXPECT_EQ(m_app->Document()->m_moveCount, 1);
    EXPECT_TRUE(m_app->MainFrame()->isVisible());
    m_app.reset();

    EXPECT_EQ(StartApplication(ParseCommandLine({InFolder("missing.dat").toStdString()})), nullptr);
    ASSERT_EQ(m_messages.m_texts.size(), 1u);
    EXPECT_NE(m_messages.m_texts[0].find("missing.dat"), std::string::npos);

    // A header that is not a record's is no failure: the program starts.
    WriteAll(InFolder("other.txt"),
             "\x05"
             "hello, not a record");
    EXPECT_NE(StartApplication(ParseCommandLine({InFolder("other.txt").toStdString()})), nullptr);
}

// A name the system allows but that is not UTF-8 reaches the file layer byte
// for byte from the command line, from the recent files (also after a
// restart) and from a drop.
TEST_F(DocumentsTest, ANameThatIsNotUtf8OpensFromEveryWayIn) {
    m_app.reset();
    const std::string path = m_folder.path().toStdString() + "/\xFF\xFE-棋譜.dat";
    {
        std::ofstream out(path, std::ios::binary);
        const QByteArray bytes = OneMoveRecord();
        out.write(bytes.constData(), bytes.size());
    }
    m_app = StartApplication(ParseCommandLine({path}));
    ASSERT_NE(m_app, nullptr) << (m_messages.m_texts.empty() ? "" : m_messages.m_texts[0]);
    EXPECT_EQ(m_app->Document()->m_moveCount, 1);
    EXPECT_EQ(m_app->Document()->GetPathName(), path);
    EXPECT_EQ(m_app->RecentFiles().Files(), std::vector<std::string>{path});

    // Kept in the settings and read back as the same bytes.
    m_app.reset();
    m_app = StartApplication();
    ASSERT_EQ(m_app->RecentFiles().Files(), std::vector<std::string>{path});
    m_app->MainFrame()->RunIdlePass();
    m_app->MainFrame()->OnCommand(ID_FILE_MRU_FILE1);
    EXPECT_EQ(m_app->Document()->m_moveCount, 1);
    EXPECT_EQ(m_app->Document()->GetPathName(), path);

    m_app->MainFrame()->OnCommand(ID_FILE_NEW);
    QByteArray address = "file://" + QByteArray::fromStdString(path).toPercentEncoding("/");
    Drop(*m_app->MainFrame(), QUrl::fromEncoded(address));
    EXPECT_EQ(m_app->Document()->m_moveCount, 1);
    EXPECT_EQ(m_app->Document()->GetPathName(), path);
    EXPECT_TRUE(m_messages.m_texts.empty()) << m_messages.m_texts[0];
}
