// The stop command arrives on the user-interface thread while the computer
// thinks on the worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "engine/computer_player.h"
#include "flow/shared_state.h"

namespace {

TEST(StopFromAnotherThread, EndsTheSearchAndTheMoveIsStillPlayed) {
    Board board;
    board.m_computerColor = Black;
    ComputerPlayer player;
    // Far beyond anything that could finish: only the stop ends this search.
    player.m_midgameDepth = 60;

    std::atomic<int> progressShown{0};
    SetUserInterfaceWakeUp([&] { progressShown.fetch_add(1); });
    auto thinking = std::async(std::launch::async, [&] { return player.Think(board); });
    // The first progress text comes after the driver has cleared the flag.
    while (progressShown.load() == 0) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    g_stopRequested.store(true);

    if (thinking.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        ADD_FAILURE() << "the search did not stop";
        std::_Exit(1);
    }
    EXPECT_TRUE(thinking.get());
    SetUserInterfaceWakeUp({});
    EXPECT_EQ(board.m_moveNumber, 1);
    EXPECT_EQ(board.m_sideToMove, White);
    EXPECT_EQ(player.m_evaluator, nullptr);
    // Four candidates announced, then the player's turn.
    EXPECT_EQ(progressShown.load(), 5);
    EXPECT_EQ(g_statusText.Get(), "あなたの手番...");
    g_stopRequested.store(false);
}

}  // namespace
