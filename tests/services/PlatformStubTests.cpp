// The input limiter and the device stand-ins.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "services/CorvaneGlobalUI.h"
#include "services/MiscPlugin.h"

#include "tests/support/TestSupport.h"
#include <gtest/gtest.h>

namespace {

TEST(CorvaneGlobalUITest, CreatesOnePersistentLimiterOnFirstUse) {
    // Loading the GameStart scene below logs this error, yet LoadScene still has to return true.
    testing_support::ExpectLogError logged_error("scene GameStart: unknown component type");
    // The world must exist before Instance() is called, because the limiter is created as a
    // component of an object in it.
    engine::World world;
    CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance();
    ASSERT_NE(limiter, nullptr);
    EXPECT_EQ(CorvaneGlobalUI::Instance(), limiter);
    engine::GameObject* object = engine::GameObject::Find("CorvaneGlobalUI");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<CorvaneGlobalUI>(), limiter);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_FALSE(limiter->IsLimitInput());

    // A scene change must leave the limiter alone. This is what its persistent flag is for:
    // callers may keep the pointer across scenes.
    ASSERT_TRUE(world.LoadScene("GameStart"));
    EXPECT_EQ(CorvaneGlobalUI::Instance(), limiter);
}

TEST(CorvaneGlobalUITest, ANewWorldGetsANewLimiter) {
    { engine::World first; ASSERT_NE(CorvaneGlobalUI::Instance(), nullptr); }
    engine::World second;
    CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance();
    ASSERT_NE(limiter, nullptr);
    // Checks the owning world and not the pointer value, since a new object may be given the
    // address of the one destroyed with the first world.
    EXPECT_EQ(limiter->game_object->GetWorld(), &second);
}

TEST(CorvaneGlobalUITest, HoldsInputWhileTheNoticeShowsAndThirtyFramesAfter) {
    engine::World world;
    CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance();
    world.Tick(0.02f); // started

    limiter->OnNoticeShown();
    // The limit applies at once, before the next tick, so no frame of input slips through.
    EXPECT_TRUE(limiter->IsLimitInput());
    world.Tick(0.02f);
    EXPECT_TRUE(limiter->IsLimitInput());

    limiter->OnNoticeHidden();
    // Holds for one frame fewer than the delay; the tick after the loop is the one that releases.
    // With a delay of 30, frames 1 to 29 still limit input and frame 30 frees it.
    for (int frame = 1; frame < CorvaneGlobalUI::kReleaseDelayFrames; ++frame) {
        world.Tick(0.02f);
        ASSERT_TRUE(limiter->IsLimitInput()) << "released early, on frame " << frame;
    }
    world.Tick(0.02f);
    EXPECT_FALSE(limiter->IsLimitInput());
}

TEST(CorvaneGlobalUITest, ShowingTheNoticeAgainDropsThePendingRelease) {
    engine::World world;
    CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance();
    world.Tick(0.02f);
    limiter->OnNoticeShown();
    limiter->OnNoticeHidden();
    // Stops partway through the delay, while the release is still pending.
    for (int i = 0; i < 10; ++i) world.Tick(0.02f);
    limiter->OnNoticeShown();
    // With a delay of 30 frames, a release left over from the hide would fire 20 frames into this
    // loop. Running 40 goes well past that point.
    for (int i = 0; i < 40; ++i) world.Tick(0.02f);
    EXPECT_TRUE(limiter->IsLimitInput());
}

TEST(MiscPluginTest, ClockPartsComeFromTheLocalWallClock) {
    const std::int64_t moment = 1700000000;
    engine::WallClock::SetOverride(moment);
    // The expected parts come from the same conversion to local time, so the test holds in
    // whatever time zone the machine uses.
    const engine::WallClock::Date local = engine::WallClock::ToLocal(moment);
    EXPECT_EQ(MiscPlugin::GetIOSYear(), local.year);
    EXPECT_EQ(MiscPlugin::GetIOSMonth(), local.month);
    EXPECT_EQ(MiscPlugin::GetIOSDay(), local.day);
    EXPECT_EQ(MiscPlugin::GetIOSHour(), local.hour);
    EXPECT_EQ(MiscPlugin::GetIOSMin(), local.minute);
    EXPECT_EQ(MiscPlugin::GetIOSSec(), local.second);
    // The override is global and outlives the test, so it has to be removed here.
    engine::WallClock::SetOverride(std::nullopt);
}

} // namespace

// Reminders, the clock and the daytime server -----------------------------------------------

#include <set>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Device.h"
#include "services/NistTime.h"
#include "services/PushNotification.h"

namespace {

TEST(PushNotificationTest, TwoCallsLeaveThreeRemindersThreeSixAndNineDaysAfterTheSecond) {
    engine::World world;
    engine::WallClock::SetOverride(1'000'000);
    PushNotification::ReSetNotifications();
    // The clock moves between the calls so that the due times show which call a reminder came
    // from. Had the first set not been cancelled, six would remain.
    engine::WallClock::SetOverride(2'000'000);
    PushNotification::ReSetNotifications();
    engine::WallClock::SetOverride(std::nullopt);
    const auto& scheduled = engine::LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    // Three, six and nine days of 86400 seconds. The first reminder is thus due at 2,000,000 +
    // 259,200 = 2,259,200.
    const std::int64_t delays[] = {259200, 518400, 777600};
    std::set<std::string> texts;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(scheduled[i].delay_seconds, delays[i]);
        EXPECT_EQ(scheduled[i].due, 2'000'000 + delays[i]);
        texts.insert(scheduled[i].message);
    }
    // Compared as sets because the order is shuffled on each call.
    EXPECT_EQ(texts, std::set<std::string>(PushNotification::Texts().begin(), PushNotification::Texts().end()));
    EXPECT_EQ(engine::LocalNotifications::CancelCount(), 2);
}

TEST(PushNotificationTest, AllSixOrdersOccur) {
    // Every sequence of draws gives its own order: the insertion shuffle reaches all six.
    std::set<std::vector<std::string>> orders;
    // The three draws have 1, 2 and 3 possible values, which gives 1 * 2 * 3 = 6 sequences, as
    // many as there are orders of three texts. Six distinct results therefore mean that no two
    // sequences share an order.
    for (int a = 0; a <= 0; ++a)
        for (int b = 0; b <= 1; ++b)
            for (int c = 0; c <= 2; ++c) {
                const int draws[] = {a, b, c};
                // Starts again for each sequence; the lambda reads the draws in turn and may be
                // called at most three times.
                int next = 0;
                orders.insert(PushNotification::Shuffle([&](size_t) { return draws[next++]; }));
            }
    EXPECT_EQ(orders.size(), 6u);
    // And the fresh generator draws them all.
    engine::World world;
    std::set<std::vector<std::string>> drawn;
    // The loop ends as soon as all six orders have been seen. The bound of 400 only limits a
    // broken generator: with even odds, missing an order that many times is practically
    // impossible.
    for (int i = 0; i < 400 && drawn.size() < 6; ++i) {
        PushNotification::ReSetNotifications();
        std::vector<std::string> order;
        for (const auto& n : engine::LocalNotifications::Scheduled()) order.push_back(n.message);
        drawn.insert(order);
    }
    EXPECT_EQ(drawn.size(), 6u);
}

TEST(MiscPluginTest, SystemSecondCountsFromTheUnixEpoch) {
    engine::WallClock::SetOverride(86400); // 1970-01-02 00:00:00 UTC
    EXPECT_EQ(MiscPlugin::GetSystemSecond(), 86400);
    engine::WallClock::SetOverride(std::nullopt);
    EXPECT_EQ(MiscPlugin::GetMacAddr(), "000000000000");
    EXPECT_EQ(MiscPlugin::ShowMessageBox1("t", "m", "b"), 0);
}

TEST(NistTimeTest, ReadsTheDaytimeReplyOfALoopbackServer) {
    // 60676 is 2025-01-01; 12:34:56 UTC, 50 ms of advance.
    const std::string reply = "\n60676 25-01-01 12:34:56 00 0 0  50.0 UTC(NIST) * \n";
    // Day 60676 is 20089 days after the Unix epoch, or 1735689600 seconds, and 12:34:56 adds
    // 45296. The 50 ms that the server sends ahead is subtracted.
    const double expected = 1735734896.0 - 0.05;
    auto parsed = Tevrin::NistTime::ParseDateTimeFromString(reply);
    ASSERT_TRUE(parsed);
    EXPECT_DOUBLE_EQ(*parsed, expected);
    std::string why;
    // The label must be UTC(NIST). The error quotes the whole input, so a log shows what the
    // server really sent.
    EXPECT_FALSE(Tevrin::NistTime::ParseDateTimeFromString("60676 25-01-01 12:34:56 00 0 0 50.0 UTC(USNO) *", &why));
    EXPECT_EQ(why, "Invalid RFC-867 daytime protocol string: '60676 25-01-01 12:34:56 00 0 0 50.0 UTC(USNO) *'");
    EXPECT_FALSE(Tevrin::NistTime::ParseDateTimeFromString("x 25-01-01 12:34:56 00 0 0 50.0 UTC(NIST) *"));

    int listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one and parallel runs do not collide.
    // getsockname then reads back which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Listening begins before the thread starts, so a client that connects before accept runs is
    // queued, not refused.
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    // Serves a single connection: sends the reply, then closes, which ends the stream for the
    // reader. Capturing by reference works because the thread is joined before the locals go away.
    std::thread server([&] {
        int client = accept(listener, nullptr, nullptr);
        if (client >= 0) {
            (void)!write(client, reply.data(), reply.size());
            close(client);
        }
    });
    engine::BuildSettings::Override("nist_time_server", "127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
    auto moment = Tevrin::NistTime::GetNistTime();
    server.join();
    close(listener);
    engine::BuildSettings::ClearOverrides();
    // Checked only after the join and the cleanup. An ASSERT that returned earlier would destroy a
    // thread that can still be joined, which ends the process, and would leave the override set.
    ASSERT_TRUE(moment);
    EXPECT_DOUBLE_EQ(*moment, expected);
}

TEST(SystemLanguageTest, LocalesNameTheirLanguages) {
    struct Case {
        const char* locale;
        const char* name;
        bool chinese;
    };
    // The encoding after the dot and the modifier after the @ do not count. The region matters for
    // Chinese, where it selects the script; without one the plain name is used. "C" and an empty
    // locale fall back to English.
    const Case cases[] = {
        {"zh_CN.UTF-8", "ChineseSimplified", true},
        {"zh_TW", "ChineseTraditional", true},
        {"zh", "Chinese", true},
        {"en_GB.UTF-8", "English", false},
        {"C", "English", false},
        {"", "English", false},
        {"de_DE@euro", "German", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::SystemLanguage::FromLocale(c.locale), c.name) << c.locale;
        // IsChinese takes the language name, not the locale, so it is fed the result of FromLocale
        // and must accept all three Chinese names.
        EXPECT_EQ(engine::SystemLanguage::IsChinese(engine::SystemLanguage::FromLocale(c.locale)), c.chinese);
    }
}

} // namespace
