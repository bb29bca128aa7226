// The launchers' peer messages are checked before a replica uses them: exactly three finite
// floats for an aim point, at most 256 such points for a guided launch; anything else is logged
// and dropped. The pick-up announcements get the same treatment.
#include "weapons/LauncherMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "player/GameItemController.h"
#include "tests/support/TestSupport.h"

using namespace launcher_message;

namespace {

// Every comparison with NaN is false, so a check that only asks whether a value is out of range
// would let it through. NaN and infinity are therefore sent as separate cases.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The values go in through AddFloat, so each element is stored as a float. The stored type counts
// as much as the number, as the case with a double among them shows.
NetDataArray Floats(std::initializer_list<float> values) {
    NetDataArray a;
    for (float v : values) a.AddFloat(v);
    return a;
}

NetDataObject Message(const std::string& key, NetDataArray value) {
    NetDataObject o;
    o.PutDataArray(key, std::move(value));
    return o;
}

// A shape is built by a function of the key because the same table runs once for "rpgFire" and
// once for "ionFire", with a fresh message for every read.
struct Shape {
    const char* what;
    std::function<NetDataObject(const std::string& key)> make;
    bool accepted;
};

TEST(LauncherMessageTest, AnAimPointIsExactlyThreeFiniteFloats) {
    // One expectation for each key, since the logged text begins with the key of the dropped
    // message.
    testing_support::ExpectLogError logged_error("rpgFire: malformed message dropped");
    testing_support::ExpectLogError logged_error_2("ionFire: malformed message dropped");
    const Shape shapes[] = {
        {"three floats", [](const std::string& k) { return Message(k, Floats({1, -2, 3.5f})); }, true},
        {"two floats", [](const std::string& k) { return Message(k, Floats({1, 2})); }, false},
        {"four floats", [](const std::string& k) { return Message(k, Floats({1, 2, 3, 4})); }, false},
        {"empty", [](const std::string& k) { return Message(k, NetDataArray()); }, false},
        {"not a number", [](const std::string& k) { return Message(k, Floats({1, kNaN, 3})); }, false},
        {"infinite", [](const std::string& k) { return Message(k, Floats({kInf, 2, 3})); }, false},
        {"a double among them", [](const std::string& k) {
             // The length is right and 3 is finite, so the stored type of the last element is the
             // only thing that can refuse this message.
             NetDataArray a = Floats({1, 2});
             a.AddDouble(3);
             return Message(k, std::move(a));
         }, false},
        {"a float array instead of an array", [](const std::string& k) {
             // Here the key is present and holds three good numbers, but as a typed float array
             // and not as a data array of elements.
             NetDataObject o;
             o.PutFloatArray(k, {1, 2, 3});
             return o;
         }, false},
        {"the key missing", [](const std::string&) { return Message("other", Floats({1, 2, 3})); }, false},
    };
    for (const char* key : {"rpgFire", "ionFire"}) {
        for (const Shape& s : shapes) {
            SCOPED_TRACE(std::string(key) + ": " + s.what);
            // Made anew for each shape, so the count below belongs to this one read and errors
            // from earlier shapes don't add up.
            engine::LogCapture log;
            const std::optional<engine::Vector3> p = ReadAimPoint(s.make(key), key);
            EXPECT_EQ(p.has_value(), s.accepted);
            EXPECT_EQ(log.Count(engine::LogLevel::Error), s.accepted ? 0 : 1);
            if (p) {
                // The table has a single accepted shape, so its values can be written out here. A
                // second accepted shape with other numbers would need its own expected point.
                EXPECT_EQ(*p, engine::Vector3(1, -2, 3.5f));
            }
        }
    }
}

// By default point i is (i, 0, 1), so x carries the index and a swapped or lost point can be
// noticed. A count of 0 still puts an empty array under the key, which is not the same as a
// missing key.
NetDataObject Guided(int count, std::function<NetDataArray(int)> element = [](int i) {
    return Floats({static_cast<float>(i), 0, 1});
}) {
    NetDataArray a;
    for (int i = 0; i < count; ++i) a.AddDataArray(element(i));
    return Message("pgmFire", std::move(a));
}

TEST(LauncherMessageTest, AGuidedLaunchHoldsAtMost256PointsOfThreeFiniteFloats) {
    testing_support::ExpectLogError logged_error("pgmFire: malformed message dropped");
    // The field points is the expected size, with -1 for a dropped message. This keeps a launch
    // with no points, which is accepted with size 0, apart from a refused one.
    struct Case { const char* what; NetDataObject message; int points; };
    const Case cases[] = {
        {"three points", Guided(3), 3},
        {"none", Guided(0), 0},
        {"exactly the bound", Guided(kMaxGuidedPoints), kMaxGuidedPoints},
        {"one over the bound", Guided(kMaxGuidedPoints + 1), -1},
        {"one point short of a float", Guided(3, [](int i) { return i == 1 ? Floats({1, 2}) : Floats({1, 2, 3}); }), -1},
        {"one point not finite", Guided(3, [](int i) { return i == 2 ? Floats({1, kNaN, 3}) : Floats({1, 2, 3}); }), -1},
        {"an element that is no array", [] {
             // The first element is a good point, so this case shows that one bad element drops
             // the whole message and the points before it are not returned.
             NetDataArray a;
             a.AddDataArray(Floats({1, 2, 3}));
             a.AddFloat(4);
             return Message("pgmFire", std::move(a));
         }(), -1},
        {"flat floats", Message("pgmFire", Floats({1, 2, 3})), -1},
        {"the key missing", NetDataObject(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        const auto points = ReadGuidedPoints(c.message);
        EXPECT_EQ(points ? static_cast<int>(points->size()) : -1, c.points);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.points < 0 ? 1 : 0);
    }
    // With the default elements the last of three points is (2, 0, 1), which pins the order as
    // well as the count.
    const auto three = ReadGuidedPoints(Guided(3));
    ASSERT_TRUE(three);
    EXPECT_EQ((*three)[2], engine::Vector3(2, 0, 1)) << "in launch order";
}

// Shorts go in first and floats after them, the order the reader expects: id, kind, then x, y and
// z. Negative numbers survive the cast, so -1 and -2 arrive as themselves.
NetDataArray ItemArray(std::initializer_list<int> shorts, std::initializer_list<float> floats) {
    NetDataArray a;
    for (int s : shorts) a.AddShort(static_cast<int16_t>(s));
    for (float f : floats) a.AddFloat(f);
    return a;
}

// The accepted kinds run from -1 (nothing) to 2 (ammunition), so 3 and -2 are the first values
// outside on either side. The id has to be zero or more.
TEST(LauncherMessageTest, AnItemAnnouncementNamesAKindInRangeAndAFinitePlace) {
    testing_support::ExpectLogError logged_error("GameItemId: malformed message dropped");
    testing_support::ExpectLogError logged_error_2("ItemGet: malformed message dropped");
    struct Case { const char* what; NetDataObject message; bool accepted; };
    const Case cases[] = {
        {"health", Message("GameItemId", ItemArray({4, 0}, {1, 2, 3})), true},
        {"ammunition", Message("GameItemId", ItemArray({4, 2}, {1, 2, 3})), true},
        {"nothing", Message("GameItemId", ItemArray({4, -1}, {1, 2, 3})), true},
        {"a kind past the last", Message("GameItemId", ItemArray({4, 3}, {1, 2, 3})), false},
        {"a kind before None", Message("GameItemId", ItemArray({4, -2}, {1, 2, 3})), false},
        {"a negative id", Message("GameItemId", ItemArray({-1, 0}, {1, 2, 3})), false},
        {"a place not finite", Message("GameItemId", ItemArray({4, 0}, {1, kInf, 3})), false},
        {"the place short", Message("GameItemId", ItemArray({4, 0}, {1, 2})), false},
        {"the id as an int", [] {
             // The id 4 would fit a short, but it is stored as an int, and that alone gets the
             // message refused.
             NetDataArray a;
             a.AddInt(4);
             a.AddShort(0);
             for (float f : {1.0f, 2.0f, 3.0f}) a.AddFloat(f);
             return Message("GameItemId", std::move(a));
         }(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        const auto a = GameItemController::ReadGameItemId(c.message);
        EXPECT_EQ(a.has_value(), c.accepted);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.accepted ? 0 : 1);
        if (a) {
            // Both checks hold for every accepted row because they all use id 4 and the place (1,
            // 2, 3).
            EXPECT_EQ(a->coop_id, 4);
            EXPECT_EQ(a->position, engine::Vector3(1, 2, 3));
        }
    }
    struct GetCase { const char* what; NetDataObject message; std::optional<int> id; };
    const GetCase gets[] = {
        {"id and kind", Message("ItemGet", ItemArray({7, 1}, {})), 7},
        {"the kind missing", Message("ItemGet", ItemArray({7}, {})), std::nullopt},
        {"floats", Message("ItemGet", Floats({7, 1})), std::nullopt},
    };
    for (const GetCase& g : gets) {
        SCOPED_TRACE(g.what);
        // Two empty optionals compare equal, so this one line checks both the id that was read and
        // the refusals.
        EXPECT_EQ(GameItemController::ReadItemGet(g.message), g.id);
    }
}

} // namespace
