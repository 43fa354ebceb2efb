// The window, linked with damaged built-in weights: it says so once, when it
// opens, and plays on.
#include <gtest/gtest.h>

#include "app/larkstonefold_app.h"
#include "app_test_support.h"
#include "engine/fast/learned_value.h"
#include "ui/window_controller.h"

namespace {

TEST(DamagedWeightsWindowTest, ThePlayerIsToldOnceAtStart) {
    ASSERT_EQ(fast::TheLearnedValue(), nullptr);
    PrivateSettings settings;
    MessageRecorder messages;
    const auto app = StartApplication();
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(messages.m_messages.size(), 1u);
    EXPECT_EQ(messages.m_texts[0], kDamagedWeightsMessage);
    EXPECT_EQ(messages.m_messages[0].icon, MessageIcon::Warning);
    app->OnFileNew();
    ProcessEvents();
    EXPECT_EQ(messages.m_messages.size(), 1u);
}

}  // namespace
