#include "window_controller_support.h"

#include <atomic>
#include <fstream>
#include <sstream>

#include "flow/board_geometry.h"
#include "flow/shared_state.h"
#include "record/file_io.h"

void WindowControllerTest::SetUp() {
    static std::atomic<int> counter{0};
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    m_folder = std::filesystem::temp_directory_path() /
               ("larkstonefold-ui-" + std::string(test->name()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    m_previousMessages =
        SetMessageFunction([this](const std::string& text, MessageIcon, MessageButtons) {
            m_messages.push_back(text);
            return MessageAnswer::Ok;
        });
    g_stopRequested = false;
    g_statusText.Set("");
    g_modeText.Set("");
}

void WindowControllerTest::TearDown() {
    Stop();
    SetMessageFunction(m_previousMessages);
    g_stopRequested = false;
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

bool WindowControllerTest::Start(const CommandLineInfo& commandLine) {
    Stop();
    m_document.OnNewDocument();
    m_controller = std::make_unique<WindowController>(m_document, m_window, m_system, m_recentStore,
                                                      m_optionsStore);
    m_fake = std::make_unique<FakeWindow>(m_controller->Game());
    m_window.target = m_fake.get();
    m_shownWindow = m_fake.get();
    return m_controller->Start(commandLine);
}

void WindowControllerTest::Stop() {
    if (m_controller) {
        m_controller->OnClose();
        m_controller->SaveRecentFiles();
        m_controller.reset();
        g_stopRequested = false;
    }
}

void WindowControllerTest::UseQuickComputer() {
    Game().m_computer.m_midgameDepth = 1;
    Game().m_computer.m_wldFromMove = 61;
    Game().m_computer.m_perfectFromMove = 61;
}

void WindowControllerTest::NewGame(const std::string& firstPlayer) {
    m_fake->SetFirstPlayerText(firstPlayer);
    m_controller->OnCommand(ID_GAME_NEW);
}

void WindowControllerTest::Click(Move square) {
    const int half = board_geometry::kPitch / 2;
    m_controller->OnLButtonDown(board_geometry::SquareStart(square.x) + half,
                                board_geometry::SquareStart(square.y) + half);
}

void WindowControllerTest::WaitForTurnEnd() {
    ASSERT_TRUE(
        m_fake->RunTasksUntil([this] { return !m_controller->Play().ComputerTurnRunning(); }));
}

void WindowControllerTest::PlayToTheEnd() {
    while (Game().m_gameRunning) {
        WaitForTurnEnd();
        if (!Game().m_gameRunning) {
            break;
        }
        const Board& board = Game().m_board;
        ASSERT_FALSE(board.m_legalMoves[board.m_moveNumber].empty());
        Click(board.m_legalMoves[board.m_moveNumber].front());
    }
}

namespace {

std::filesystem::path NamePath(const std::string& name) {
    std::filesystem::path path;
    int error = 0;
    EXPECT_TRUE(PathFromUtf8(name, path, error)) << name;
    return path;
}

}  // namespace

std::string WindowControllerTest::InFolder(const std::string& name) const {
    return Utf8FromPath(m_folder / NamePath(name));
}

std::string WindowControllerTest::Kept(const std::string& name) const {
    return Utf8FromPath(std::filesystem::absolute(m_folder / NamePath(name)).lexically_normal());
}

std::string OneMoveRecord() {
    std::string bytes(1, char(24));
    bytes += "## Larkstonefold data ##";
    for (const int value : {-1, 1, 0, 1, 4, 3}) {
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF);
        }
    }
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::path file;
    int error = 0;
    ASSERT_TRUE(PathFromUtf8(path, file, error));
    std::ofstream stream(file, std::ios::binary);
    stream << bytes;
}

std::string ReadFile(const std::string& path) {
    std::filesystem::path file;
    int error = 0;
    if (!PathFromUtf8(path, file, error)) {
        return {};
    }
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}
