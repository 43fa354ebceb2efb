// The window, linked with damaged built-in weights: it says so once, when it
// opens, and plays on.
#include "engine/fast/learned_value.h"
#include "ui/command_ids.h"
#include "ui/window_controller.h"
#include "win32_test_support.h"

namespace {

TEST_F(WindowTest, DamagedWeightsAreToldOnceWhenTheWindowOpens) {
    ASSERT_EQ(fast::TheLearnedValue(), nullptr);
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_messages.m_messages.size(), 1u);
    EXPECT_EQ(m_messages.m_messages[0].text, kDamagedWeightsMessage);
    EXPECT_EQ(m_messages.m_messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(::IsWindowVisible(Frame().Handle()));
    Frame().OnCommand(ID_FILE_NEW);
    Pump();
    EXPECT_EQ(m_messages.m_messages.size(), 1u);
}

}  // namespace
