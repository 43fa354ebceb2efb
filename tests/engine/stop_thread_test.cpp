// The stop command arrives on the user-interface thread while the computer
// thinks on the worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "engine/computer_player.h"
#include "engine/fast/engine.h"

namespace {

TEST(StopFromAnotherThread, EndsTheSearchAndTheMoveIsStillPlayed) {
    Board board;
    board.m_computerColor = Black;
    fast::Engine engine(std::size_t{1} << 20, 2);
    ComputerPlayer player;
    player.m_engine = &engine;
    // Far beyond anything that could finish: only the stop ends this search.
    player.m_midgameDepth = 60;

    std::atomic<bool> stop{false};
    std::atomic<int> candidates{0};
    std::atomic<bool> finished{false};
    player.m_control.stop = &stop;
    player.m_control.candidate = [&](const std::string&) { candidates.fetch_add(1); };
    player.m_control.finished = [&] { finished.store(true); };
    auto thinking = std::async(std::launch::async, [&] { return player.Think(board); });
    while (candidates.load() == 0) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop.store(true);

    if (thinking.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        ADD_FAILURE() << "the search did not stop";
        std::_Exit(1);
    }
    EXPECT_TRUE(thinking.get());
    EXPECT_EQ(board.m_moveNumber, 1);
    EXPECT_EQ(board.m_sideToMove, White);
    EXPECT_EQ(player.m_evaluator, nullptr);
    // Four candidates announced, then the end.
    EXPECT_EQ(candidates.load(), 4);
    EXPECT_TRUE(finished.load());
}

}  // namespace
