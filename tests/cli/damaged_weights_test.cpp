// Linked with damaged built-in weights: every command whose values or moves
// lean on them says so once on its error stream, whatever the number of
// lines, and still answers; those that do not lean on them say nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli_test_support.h"
#include "engine/fast/learned_value.h"
#include "record_test_support.h"

namespace {

using namespace cli_test;
using namespace record_test;

const std::string kStart = "---------------------------OX------XO--------------------------- X\n";

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(DamagedWeightsTest, EachCommandThatUsesThemSaysSoOnce) {
    ASSERT_EQ(fast::TheLearnedValue(), nullptr);
    const std::string why = fast::LearnedValueStatus();
    ASSERT_NE(why.find("refused"), std::string::npos) << why;

    ScratchFolder folder;
    const std::string record = folder.File("game.dat");
    ASSERT_EQ(RunCommand(RunWrite, {record, "f5d6c3d3c4"}).status, 0);

    const struct {
        const char* name;
        CommandRun run;
        bool told;
    } cases[] = {
        {"think", RunCommand(RunThink, {"--level", "5"}, kStart + kStart), true},
        {"think", RunCommand(RunThink, {"--level", "6"}, kStart), true},
        {"hint", RunCommand(RunHint, {"--budget", "10"}, kStart + kStart), true},
        {"analyze", RunCommand(RunAnalyze, {record, "--budget", "10"}), true},
        // The game's own computer never used them.
        {"think", RunCommand(RunThink, {"--level", "4"}, kStart), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + c.run.err);
        EXPECT_EQ(c.run.status, 0);
        EXPECT_FALSE(c.run.out.empty());
        const std::string notice = std::string("larkstonefold-cli ") + c.name + ": " + why + "; ";
        EXPECT_EQ(Count(c.run.err, notice), c.told ? 1 : 0);
    }
}

}  // namespace
