/*
 * Feeds argument lists to app::ParseOptions and checks what comes back: a set of options, or
 * nothing plus an error text. The first test runs a table of accepted and refused lists, then
 * looks at parsed values and the help text; the second covers the coop role.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::vector<std::string> args;
    bool ok;
    // Looked for only when the case is refused; accepted rows leave it empty.
    const char* error_fragment;
};

TEST(OptionsTest, ParsesAndRefuses) {
    // Limits are tried from just outside: host:1 and host:5 around 2 to 4, join:0 and join:65536
    // around 1 to 65535, while 0 frames passes and -1 does not.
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
        {{"--coop", "host:5"}, false, "2 to 4 players"},
        {{"--coop", "host:1"}, false, "2 to 4 players"},
        {{"--coop", "join:0"}, false, "room number (1 to 65535)"},
        {{"--coop", "join:65536"}, false, "room number"},
        {{"--coop", "join:12a"}, false, "room number"},
        {{"--coop", "guest"}, false, "host, host:N or join:ROOM"},
        {{"--coop-idle", "--coop", "host"}, false, "comes after --coop"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an earlier message cannot satisfy a later one.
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
    // The match spans a line break and its indentation, so rewrapping the help text fails here.
    EXPECT_NE(std::string(app::Usage()).find("headless,\n                  the N frames run as fast as they can"),
              std::string::npos)
        << "--help says a headless bounded run does not wait for the clock";
}

TEST(OptionsTest, TheScriptedCoopPlayersRole) {
    struct Role {
        std::vector<std::string> args;
        bool host;
        int room, players;
        bool idle, quit;
    };
    // A bare host gets 4 players and host:2 gets 2; a joiner also reads 4, and a host's room stays
    // 0.
    const Role roles[] = {
        {{"--coop", "host"}, true, 0, 4, false, false},
        {{"--coop", "host:2", "--coop-quit-mid-wave"}, true, 0, 2, false, true},
        {{"--coop", "join:65535", "--coop-idle"}, false, 65535, 4, true, false},
    };
    for (const Role& r : roles) {
        // Labels failures with the role text, so each row needs at least two arguments.
        SCOPED_TRACE(r.args[1]);
        std::string error;
        auto o = app::ParseOptions(r.args, error);
        // Both levels are checked before the fields are read, since coop is itself optional.
        ASSERT_TRUE(o && o->coop) << error;
        EXPECT_EQ(o->coop->host, r.host);
        EXPECT_EQ(o->coop->room, r.room);
        EXPECT_EQ(o->coop->players, r.players);
        EXPECT_EQ(o->coop->idle, r.idle);
        EXPECT_EQ(o->coop->quit_mid_wave, r.quit);
    }
    std::string error;
    auto plain = app::ParseOptions({"--headless"}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->coop) << "a person plays unless asked";
}

} // namespace
