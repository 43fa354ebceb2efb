// The window's shared logic, linked with damaged built-in weights: the player
// is told once, over the window just shown, and the game goes on.
#include "engine/fast/learned_value.h"
#include "ui/command_ids.h"
#include "window_controller_support.h"

namespace {

TEST_F(WindowControllerTest, DamagedWeightsAreToldOnceWhenTheWindowOpens) {
    ASSERT_EQ(fast::TheLearnedValue(), nullptr);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Window().m_messages.size(), 1u);
    EXPECT_EQ(Window().m_messages[0].text, kDamagedWeightsMessage);
    EXPECT_EQ(Window().m_messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(m_system.m_windowShows, 1);
    EXPECT_EQ(m_system.m_messagesBeforeShown, 0u) << "the window shows first";

    Controller().OnCommand(ID_FILE_NEW);
    UseQuickComputer();
    NewGame("PLAYER");
    Click({4, 3});
    WaitForTurnEnd();
    EXPECT_EQ(Window().m_rows.size(), 2u);
    EXPECT_EQ(Window().m_messages.size(), 1u);
}

}  // namespace
