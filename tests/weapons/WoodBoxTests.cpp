// Wood boxes: the first hit of 1 or more breaks one, the sound and the splinters, the weighted
// drop one frame later, the errors of a broken weight table; in a coop mission the master's
// numbers, both messages each way, and a box broken on two devices dropping its item once.
#include "tests/weapons/LauncherTestSupport.h"

#include <limits>

#include "audio/EffectScripts.h"
#include "enemies/EnemyTarget.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "player/GameItemController.h"
#include "tests/support/TestSupport.h"

using namespace launcher_test;

namespace {

// Each test calls Start, some once per case, to get a launcher world in the wanted network role,
// then places boxes with Box and breaks them with Hit or with a message. Items, Named, Sent and
// Listed read back what the break left behind.
class WoodBoxTest : public ::testing::Test {
protected:
    void Start(const player_test::WorldOptions& o = {}, bool master = true) {
        // The old world goes first, so two never exist side by side, and the role is set before
        // the new one is built under it.
        w.reset();
        ZNetConnection::IsServer = master;
        w = std::make_unique<LauncherWorld>(o);
        // The fixed seed makes the drops the same on every run, which the test of the shares over
        // 200 boxes relies on.
        engine::Random::InitState(3);
        item_a = w->content.Write("ItemA", Item(0));
        item_b = w->content.Write("ItemB", Item(1));
        splinters = w->content.Write("Splinters", R"({"root": {"name": "Splinters"}})");
    }
    void TearDown() override {
        w.reset();
        // The role is a static flag that outlives the world, so it is put back for the tests that
        // follow.
        ZNetConnection::IsServer = false;
    }
    // A template for a dropped item. The tests know the items by this number: type 0 reads back as
    // ItemType::Hp, type 1 as ItemType::Gold.
    static std::string Item(int type) {
        return R"({"root": {"name": "Item", "layer": 26, "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5, "is_trigger": true}},
            {"type": "GameItemController", "fields": {"item_type": )" + std::to_string(type) + "}}]}}";
    }
    // A box as the scenes place one, past its first frame unless asked not to.
    WoodBoxController* Box(const Vector3& at, std::vector<int> weights = {0, 1}, float yaw = 0, bool start = true) {
        WoodBoxController* box = enemy_target::SpawnWoodBox(*w->world.world, at);
        box->transform->SetEulerAngles({0, yaw, 0});
        // Position i of RateTables is the weight of position i here, so the default weights {0, 1}
        // can only drop item_b, the gold.
        box->Accessory = {item_a, item_b};
        box->RateTables = std::move(weights);
        box->box_break_eff = splinters;
        // The first frame brings the box from 10 hit points down to 1 and enters it in the scene's
        // list, so a hit before it would meet a much tougher box.
        if (start) w->world.Tick();
        return box;
    }
    // No weapon and no attacker are passed: the damage alone decides whether the box breaks.
    void Hit(WoodBoxController* box, float damage) { box->OnHit(damage, nullptr, nullptr, box->transform->Position(), {0, 1, 0}); }
    std::vector<GameItemController*> Items() const {
        return engine::GameObject::FindObjectsOfType<GameItemController>();
    }
    std::vector<engine::GameObject*> Named(const std::string& name) const {
        std::vector<engine::GameObject*> out;
        // An object already marked for destruction still sits in the world's list until it is
        // removed, so it is left out of the count.
        for (const auto& g : w->world.world->Objects())
            if (g && g->name == name && !g->IsDestroyPending()) out.push_back(g.get());
        return out;
    }
    std::vector<const BroadcastMessageRequest*> Sent(const char* key) const {
        std::vector<const BroadcastMessageRequest*> out;
        // Other broadcasts go over the same connection, so only those that carry the key are kept.
        for (const BroadcastMessageRequest* r : w->world.net.Sent<BroadcastMessageRequest>())
            if (r->data.Get(key)) out.push_back(r);
        return out;
    }
    // The message in the master's layout: the number as a short, then x, y and z as floats, four
    // entries in all.
    static NetDataObject Announcement(int id, const Vector3& at) {
        NetDataArray a;
        a.AddShort(static_cast<int16_t>(id));
        a.AddFloat(at.x);
        a.AddFloat(at.y);
        a.AddFloat(at.z);
        NetDataObject o;
        o.PutDataArray("WoodBoxId", std::move(a));
        return o;
    }
    static NetDataObject Destroyed(int id) {
        NetDataObject o;
        // The key has to keep this spelling, since the receiving side looks it up letter for
        // letter.
        o.PutShort("WoodBoxDestory", static_cast<int16_t>(id));
        return o;
    }
    GameSceneController* Scene() const { return w->world.scene; }
    // Looks in the list every started box joins, also in single player; woodbox_set holds only
    // boxes that have a coop number.
    bool Listed(WoodBoxController* box) const {
        for (const auto& h : Scene()->wood_box_list)
            if (h.Get() == box->game_object) return true;
        return false;
    }

    std::unique_ptr<LauncherWorld> w;
    std::string item_a, item_b, splinters;
};

TEST_F(WoodBoxTest, AnyHitOfOneOrMoreBreaksItSmallerOnesAddUp) {
    struct Case { const char* what; std::vector<float> hits; bool broken; float hp_after; };
    // From 1 hit point, {2, 5, 5} ends at -1: the first hit takes 2 and breaks the box, and the
    // two after it are ignored instead of bringing it to -11.
    const Case cases[] = {
        {"one of exactly 1", {1}, true, 0},
        {"a big one", {1000}, true, -999},
        {"two halves", {0.5f, 0.5f}, true, 0},
        {"a half", {0.5f}, false, 0.5f},
        {"a contact without damage", {0}, false, 1},
        {"hits after the break count no more", {2, 5, 5}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        // Placed without its first frame, so the value from before the start can be seen too.
        WoodBoxController* fresh = Box({0, 0, 3}, {0, 1}, 0, false);
        EXPECT_FLOAT_EQ(fresh->cur_hp, 10) << "before its first frame";
        w->world.Tick();
        EXPECT_FLOAT_EQ(fresh->cur_hp, 1);
        EXPECT_TRUE(Listed(fresh));
        // No frame passes between the hits, so a broken box still exists and its fields can be
        // read below.
        for (float d : c.hits) Hit(fresh, d);
        EXPECT_EQ(fresh->Broken(), c.broken);
        EXPECT_FLOAT_EQ(fresh->cur_hp, c.hp_after);
    }
}

TEST_F(WoodBoxTest, ABreakSoundsAtOnceThenDropsLeavesSplintersAndGoesAFrameLater) {
    Start();
    engine::LogCapture log;
    WoodBoxController* box = Box({2, 0, 3}, {0, 1}, 90);
    // The box is destroyed within the next two frames, after which the raw pointer must not be
    // used; the handle can still be asked.
    engine::Handle<WoodBoxController> alive(box);
    // The box is tilted 20 degrees and then turned 90, so splinters that copied its whole rotation
    // would fail the check of their up axis.
    box->transform->SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)) *
                                glm::angleAxis(glm::radians(20.0f), Vector3(1, 0, 0)));
    Hit(box, 1);
    ASSERT_TRUE(box->Broken());
    const auto sounds = Named("AudioOnce");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]->transform->Position(), Vector3(2, 0, 3));
    ASSERT_NE(sounds[0]->GetComponent<RemoveTimerScript>(), nullptr);
    EXPECT_FLOAT_EQ(sounds[0]->GetComponent<RemoveTimerScript>()->life, 1);
    EXPECT_TRUE(Items().empty()) << "the drop waits a frame";
    EXPECT_TRUE(Listed(box));

    w->world.Tick(2);
    EXPECT_FALSE(alive.IsAlive());
    EXPECT_TRUE(Scene()->wood_box_list.empty());
    const auto items = Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->item_type, ItemType::Gold) << "the only positive weight";
    // The item appears half a unit above the box's origin, while the splinters lie at the origin
    // itself.
    EXPECT_EQ(items[0]->transform->Position(), Vector3(2, 0.5f, 3));
    const auto effects = Named("Splinters(Clone)");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->transform->Position(), Vector3(2, 0, 3));
    // Turned to the box's heading only: its up stays up, its forward runs along +x.
    EXPECT_NEAR(glm::dot(effects[0]->transform->Up(), Vector3(0, 1, 0)), 1, 1e-4);
    // A heading of 90 degrees about y turns the forward axis from +z to +x.
    EXPECT_NEAR(glm::dot(effects[0]->transform->Forward(), Vector3(1, 0, 0)), 1, 1e-4);
    ASSERT_NE(effects[0]->GetComponent<RemoveTimerScript>(), nullptr);
    EXPECT_FLOAT_EQ(effects[0]->GetComponent<RemoveTimerScript>()->life, 3);
    EXPECT_TRUE(w->world.net.sent.empty()) << "a single-player box tells no one";
}

TEST_F(WoodBoxTest, EachItemWinsWithItsShareOfTheWeights) {
    // Every draw of 0 .. total - 1 once: each entry takes exactly its weight of them.
    struct Case { std::vector<int> weights; std::vector<int> wins; };
    // With {2, 0, 1} the draws 0 and 1 give index 0 and draw 2 gives index 2, so an entry of
    // weight 0 never wins.
    const Case cases[] = {
        {{1, 3}, {1, 3}},
        {{0, 2}, {0, 2}},
        {{2, 0, 1}, {2, 0, 1}},
        {{5}, {5}},
    };
    for (const Case& c : cases) {
        int total = 0;
        for (int x : c.weights) total += x;
        std::vector<int> wins(c.weights.size(), 0);
        for (int rate = 0; rate < total; ++rate) {
            const int i = WoodBoxController::ChooseIndex(c.weights, rate);
            ASSERT_GE(i, 0);
            ++wins[i];
        }
        EXPECT_EQ(wins, c.wins);
    }
    // With no positive weight there is nothing to choose, and the answer is -1 rather than an
    // index.
    EXPECT_EQ(WoodBoxController::ChooseIndex({}, 0), -1);
    EXPECT_EQ(WoodBoxController::ChooseIndex({0, 0}, 0), -1);

    // Breaking boxes of weights [1, 3]: about a quarter drop the first item.
    Start();
    int first = 0, second = 0;
    for (int i = 0; i < 200; ++i) {
        WoodBoxController* box = Box({0, 0, 3}, {1, 3});
        Hit(box, 1);
        w->world.Tick(2);
        for (GameItemController* item : Items()) {
            (item->item_type == ItemType::Hp ? first : second) += 1;
            // The item is removed, and the extra frame below lets that take effect, so the next
            // round counts only its own drop.
            w->world.world->Destroy(item->game_object);
        }
        w->world.Tick();
    }
    EXPECT_EQ(first + second, 200);
    // With 200 boxes the tolerance accepts from about 34 to 66 drops of the first item, around the
    // expected 50.
    EXPECT_NEAR(first / 200.0, 0.25, 0.08);
}

TEST_F(WoodBoxTest, ABrokenWeightTableDropsNothingButTheBoxStillBreaks) {
    testing_support::ExpectLogError logged_error("Spawn game item Error, index:");
    struct Case { const char* what; std::vector<int> weights; };
    // In {0, 0, 4} only index 2 can win, but Box gives two items, so the choice itself succeeds
    // and there is no item at that index.
    for (const Case& c : {Case{"no weights", {}}, Case{"only zeros", {0, 0}}, Case{"longer than the items", {0, 0, 4}}}) {
        SCOPED_TRACE(c.what);
        Start();
        engine::LogCapture log;
        // The box is gone when the checks run, so it is held by a handle from the start.
        engine::Handle<WoodBoxController> box(Box({0, 0, 3}, c.weights));
        Hit(box.Get(), 1);
        w->world.Tick(2);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Spawn game item Error, index:"));
        EXPECT_FALSE(box.IsAlive());
        EXPECT_TRUE(Items().empty());
        EXPECT_EQ(Named("Splinters(Clone)").size(), 1u);
    }
}

TEST_F(WoodBoxTest, TheMasterNumbersItsBoxesOnceTheDriverIsUpAndTellsTheirBreaks) {
    Start({.coop = true, .connection = true});
    engine::LogCapture log;
    WoodBoxController* first = Box({-6, 0, -10});
    WoodBoxController* second = Box({6, 0, -10});
    // Both boxes are past their first frame and hold the connection, yet no number is given while
    // is_inited is false.
    w->world.Tick(3);
    EXPECT_EQ(first->coop_id, -1) << "the driver is still starting";
    EXPECT_EQ(first->znetObj.get(), &w->world.net);
    EXPECT_TRUE(Sent("WoodBoxId").empty());

    Scene()->is_inited = true;
    w->world.Tick();
    // The numbers start at 0 and follow the order in which the boxes were placed.
    EXPECT_EQ(first->coop_id, 0);
    EXPECT_EQ(second->coop_id, 1);
    EXPECT_EQ(Scene()->woodbox_set, (std::map<int, WoodBoxController*>{{0, first}, {1, second}}));
    const auto announced = Sent("WoodBoxId");
    ASSERT_EQ(announced.size(), 2u);
    // The second announcement belongs to the second box, so number 1 must come with the place (6,
    // 0, -10).
    const NetDataArray* a = announced[1]->data.GetDataArray("WoodBoxId");
    ASSERT_EQ(a->Size(), 4);
    EXPECT_EQ(a->GetShort(0), 1);
    EXPECT_EQ(Vector3(a->GetFloat(1), a->GetFloat(2), a->GetFloat(3)), Vector3(6, 0, -10));
    EXPECT_TRUE(log.Contains("Send WoodBoxId msg."));

    // A break here is told under its number, drops the item here and leaves the table, so the
    // report of the same break coming back finds no box.
    Hit(second, 1);
    // Read before any frame runs: the message leaves with the hit itself, not with the later drop.
    const auto told = Sent("WoodBoxDestory");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]->data.Get("WoodBoxDestory")->Type(), ZNetSdk::NetDataType::SHORT);
    EXPECT_EQ(told[0]->data.GetShort("WoodBoxDestory"), 1);
    EXPECT_EQ(Scene()->woodbox_set.count(1), 0u);
    // Plays the master's own report coming back; number 1 has left the table by now, so it must
    // not cause a second sound or item.
    WoodBoxController::OnWoodBoxDestoryMessage(Destroyed(1));
    w->world.Tick(2);
    EXPECT_EQ(Items().size(), 1u);
    EXPECT_EQ(Named("AudioOnce").size(), 1u) << "one sound for the one break";
    EXPECT_EQ(Scene()->woodbox_set.size(), 1u);
}

TEST_F(WoodBoxTest, APeerTakesTheMastersNumbersByPlaceAndRefusesWhatDoesNotFit) {
    testing_support::ExpectLogError malformed("WoodBoxId: malformed message dropped");
    testing_support::ExpectLogError taken("WoodBoxId: number 4 is taken");
    testing_support::ExpectLogError numbered("WoodBoxId: the box there already has number 4");
    testing_support::ExpectLogError nowhere("WoodBoxId: no box near");
    testing_support::ExpectLogError destory("WoodBoxDestory: malformed message dropped");
    Start({.coop = true, .connection = true}, false);
    WoodBoxController* left = Box({-6, 0, -10});
    WoodBoxController* right = Box({6, 0, -10});
    Scene()->is_inited = true;
    w->world.Tick(3);
    EXPECT_EQ(left->coop_id, -1) << "only the master numbers";
    EXPECT_TRUE(Sent("WoodBoxId").empty());

    // The place sent is about 0.36 units from the right box, inside the half unit allowed, so
    // small differences between devices do not matter.
    EXPECT_EQ(WoodBoxController::OnWoodBoxIdMessage(Announcement(4, {6.3f, 0, -10.2f})), right);
    EXPECT_EQ(right->coop_id, 4);
    EXPECT_EQ(Scene()->woodbox_set.at(4), right);
    // Taking over number 4 moves the next free number past it, to 5.
    EXPECT_EQ(Scene()->WoodBoxIndex(), 5);

    // Holds the number and x only, so y and z are absent.
    NetDataArray short_place;
    short_place.AddShort(2);
    short_place.AddFloat(1);
    NetDataObject short_message;
    short_message.PutDataArray("WoodBoxId", std::move(short_place));
    // The right key, but with a plain short under it where an array is expected.
    NetDataObject not_an_array;
    not_an_array.PutShort("WoodBoxId", 2);
    struct Case { const char* what; NetDataObject message; const char* error; };
    // Each message breaks one rule and is otherwise acceptable: number 4 is sent for the place of
    // the unnumbered left box, number 7 is free but names the box that already has 4, and z -10.6
    // lies 0.6 units from the left box.
    const Case refused[] = {
        {"a number taken", Announcement(4, {-6, 0, -10}), "is taken"},
        {"a box numbered already", Announcement(7, {6, 0, -10}), "already has number"},
        {"no box within half a unit", Announcement(8, {-6, 0, -10.6f}), "no box near"},
        {"a negative number", Announcement(-1, {-6, 0, -10}), "malformed"},
        {"a place not finite", Announcement(8, {std::numeric_limits<float>::quiet_NaN(), 0, -10}), "malformed"},
        {"the place short", std::move(short_message), "malformed"},
        {"no array", std::move(not_an_array), "malformed"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EXPECT_EQ(WoodBoxController::OnWoodBoxIdMessage(c.message), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        // A refusal must leave no trace: the left box stays unnumbered and the table keeps its one
        // entry.
        EXPECT_EQ(left->coop_id, -1);
        EXPECT_EQ(Scene()->woodbox_set.size(), 1u);
    }

    // 4 is the number of the right box, so if the wrong value type were accepted, that box would
    // break and the last check would fail.
    NetDataObject float_id;
    float_id.PutFloat("WoodBoxDestory", 4);
    for (const NetDataObject& m : {Destroyed(-2), float_id}) {
        engine::LogCapture log;
        WoodBoxController::OnWoodBoxDestoryMessage(m);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WoodBoxDestory: malformed message dropped"));
    }
    // Unlike the malformed ones, this message is well formed; it simply matches no box and breaks
    // nothing.
    WoodBoxController::OnWoodBoxDestoryMessage(Destroyed(9)); // a number this peer does not know
    EXPECT_FALSE(right->Broken());
}

TEST_F(WoodBoxTest, ABreakMirrorsOnTheOtherDeviceAndOnlyTheMasterDrops) {
    // items is what lies on this device afterwards, told the number of break messages it sent.
    struct Case { const char* what; bool master; bool local_break; size_t items; size_t told; };
    const Case cases[] = {
        {"broken by a peer: sound and splinters, no item", false, true, 0, 1},
        {"a peer's report on the master: the master drops", true, false, 1, 0},
        {"the master's report on a peer: no item of its own", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start({.coop = true, .connection = true}, c.master);
        // Only the first item has a weight, so a device that is allowed to drop has just one
        // possible result.
        WoodBoxController* box = Box({6, 0, -10}, {1, 0});
        Scene()->is_inited = true;
        w->world.Tick(2);
        // The master has numbered the box itself by now; a peer has to be told the number before a
        // report can find the box.
        if (!c.master) {
            ASSERT_EQ(WoodBoxController::OnWoodBoxIdMessage(Announcement(3, {6, 0, -10})), box);
        }
        const int id = box->coop_id;
        ASSERT_GE(id, 0);
        engine::Handle<WoodBoxController> alive(box);
        if (c.local_break)
            Hit(box, 5);
        else
            WoodBoxController::OnWoodBoxDestoryMessage(Destroyed(id));
        // Checked before the next frame: both ways of breaking mark the box and take it out of the
        // table at once.
        EXPECT_TRUE(box->Broken());
        EXPECT_EQ(Scene()->woodbox_set.count(id), 0u);
        // The report of a break this device already made changes nothing.
        box->OnRemoteDead();
        w->world.Tick(2);
        EXPECT_FALSE(alive.IsAlive());
        EXPECT_EQ(Items().size(), c.items);
        EXPECT_EQ(Named("AudioOnce").size(), 1u);
        EXPECT_EQ(Named("Splinters(Clone)").size(), 1u);
        // A break learnt from a report is not sent on, otherwise two devices would keep answering
        // each other.
        const auto told = Sent("WoodBoxDestory");
        ASSERT_EQ(told.size(), c.told);
        if (c.told) {
            EXPECT_EQ(told[0]->data.GetShort("WoodBoxDestory"), id);
        }
    }
}

} // namespace
