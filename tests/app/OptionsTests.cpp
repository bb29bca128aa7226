#include "app/Options.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* error_fragment;
};

TEST(OptionsTest, ParsesAndRefuses) {
    const Case cases[] = {
        {{}, true, ""},
        {{"--headless", "--frames", "100"}, true, ""},
        {{"--scene", "GameCover", "--save-dir", "/tmp/x", "--platform", "editor"}, true, ""},
        {{"--frames"}, false, "needs a value"},
        {{"--frames", "ten"}, false, "whole number"},
        {{"--frames", "-1"}, false, "--frames takes 0 or more frames"},
        {{"--frames", "0"}, true, ""},
        {{"--platform", "ios"}, false, "android or editor"},
        {{"--fly"}, false, "unknown option"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = app::ParseOptions(c.args, error);
        EXPECT_EQ(o.has_value(), c.ok) << (c.args.empty() ? "(none)" : c.args[0]);
        if (!c.ok) {
            EXPECT_NE(error.find(c.error_fragment), std::string::npos) << error;
        }
    }
    std::string error;
    auto o = app::ParseOptions({"--headless", "--frames", "100", "--scene", "S"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(*o->frames, 100);
    EXPECT_EQ(o->scene, "S");
    EXPECT_NE(std::string(app::Usage()).find("0 starts up"), std::string::npos) << "--help says what 0 does";
    EXPECT_NE(std::string(app::Usage()).find("headless,\n                  the N frames run as fast as they can"),
              std::string::npos)
        << "--help says a headless bounded run does not wait for the clock";
}

} // namespace
