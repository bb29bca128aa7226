// Pick-up items: what the local player gains by walking into one, the pick-up effect and the
// item's end; in a coop mission the master's consecutive numbers, the announcements both ways and
// the receiving end of a teammate's messages; nothing sent or kept in a single-player mission.
#include "tests/weapons/LauncherTestSupport.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "player/GameItemController.h"
#include "tests/support/TestSupport.h"

using namespace launcher_test;

namespace {

// A teammate's replica as the items see it: it keeps what it was given.
class ProbeReplica : public PlayerController {
    ENGINE_COMPONENT(ProbeReplica, PlayerController)
public:
    std::vector<ItemType> got;
    // Doesn't call the base method, so the gain is only noted and nothing is added to the
    // replica's health, cash or bullets.
    void OnRemoteGetItem(ItemType type) override { got.push_back(type); }
};

} // namespace

// Stands at global scope between two blocks of the unnamed namespace. The class can still be named
// here, since names from an unnamed namespace are visible in the rest of the file that declares
// them.
ENGINE_DEFINE_COMPONENT(ProbeReplica) {}

namespace {

// Start sets up the player's stock and the peer's role, Drop lays an item and lets its first frame
// pass, and WalkInto brings about the contact. What the item did is then read from the player, the
// effect pool, the item table and the messages sent.
class PickUpItemTest : public ::testing::Test {
protected:
    void Start(const player_test::WorldOptions& o = {}, bool master = true) {
        // The old world goes first, because its content root restores the previous path when
        // destroyed and would otherwise pull the root away from under the new world.
        w.reset();
        // Set before the world is built, so everything made in it sees the right role from its
        // first frame.
        ZNetConnection::IsServer = master;
        w = std::make_unique<LauncherWorld>(o);
        player = w->world.StartPlayer();
        ASSERT_NE(player, nullptr);
        player->transform->SetPosition({0, 0, 0});
        w->MakePool(&GameSceneController::add_item_pool, "AddItemPool", "Prefabs/Effect/AddItem", 1, 1);
        player->avatar_data->hp_capacity = 200;
        player->avatar_data->cur_hp = 100;
        w->world.profile->total_cash = GameDataInt(1000);
        gun = w->world.GiveWeapon(10, 40, 10);
        w->world.Tick();
        // Whatever was sent while the world started is thrown away, so the tests see only messages
        // caused by items.
        w->world.net.sent.clear();
    }
    void TearDown() override {
        w.reset();
        // IsServer is static and outlives the fixture. Left at true it would turn later tests in
        // the same process into the master.
        ZNetConnection::IsServer = false;
    }
    // An item lying away from the player, past its first frame.
    GameItemController* Drop(ItemType type, const Vector3& at = {6, 0.5f, 0}) {
        engine::GameObject* g = w->world.world->CreateObject("Item");
        g->SetLayer(PhysicsLayer::GAME_ITEM);
        g->transform->SetPosition(at);
        auto* trigger = g->AddComponent<engine::SphereCollider>();
        trigger->SetRadius(0.5f);
        trigger->SetTrigger(true);
        auto* item = g->AddComponent<GameItemController>();
        // The kind has to be set before the first frame, because that is when the master numbers
        // the item and announces its kind.
        item->item_type = type;
        w->world.Tick();
        return item;
    }
    // Moved onto the player; the contact comes with the next physics step.
    void WalkInto(GameItemController* item) {
        // The item is moved and not the player, so the player's own movement has no part in the
        // test. One unit up puts it at the height of the player's body.
        item->transform->SetPosition(player->transform->Position() + Vector3(0, 1, 0));
        w->world.Tick(2);
    }
    // Broadcasts without this key are skipped. The pointers lead into the recorded messages, so
    // they must be read before net.sent is cleared.
    std::vector<const NetDataArray*> Sent(const char* key) const {
        std::vector<const NetDataArray*> out;
        for (const BroadcastMessageRequest* r : w->world.net.Sent<BroadcastMessageRequest>())
            if (const NetDataArray* a = r->data.GetDataArray(key)) out.push_back(a);
        return out;
    }
    int Effects() const { return LauncherWorld::InUse(w->world.scene->add_item_pool); }
    std::map<int, GameItemController*>& Table() const { return w->world.scene->game_item_set; }
    // The template of every kind but None, for a peer's announcements.
    std::vector<std::string> Templates() const {
        // The position in the list is the kind: 0 for Hp, 1 for Gold, 2 for Bullet. All three
        // templates say item_type 0, so an item of another kind proves that the kind came from the
        // message.
        std::vector<std::string> out;
        for (const char* kind : {"Hp", "Gold", "Bullet"})
            out.push_back(w->content.Write(std::string("Item") + kind, R"({"root": {"name": "Item", "layer": 26,
                "components": [{"type": "SphereCollider", "fields": {"radius": 0.5, "is_trigger": true}},
                               {"type": "GameItemController", "fields": {"item_type": 0}}]}})"));
        return out;
    }
    // Elements 0 and 1 are the number and the kind as shorts, and 2 to 4 are the place as floats.
    // Nothing is checked here, so refused messages can be built the same way.
    static NetDataObject Announcement(int id, int type, const Vector3& at) {
        NetDataArray a;
        a.AddShort(static_cast<int16_t>(id));
        a.AddShort(static_cast<int16_t>(type));
        a.AddFloat(at.x);
        a.AddFloat(at.y);
        a.AddFloat(at.z);
        NetDataObject o;
        o.PutDataArray("GameItemId", std::move(a));
        return o;
    }
    static NetDataObject Taken(int id, int type) {
        NetDataArray a;
        a.AddShort(static_cast<int16_t>(id));
        a.AddShort(static_cast<int16_t>(type));
        NetDataObject o;
        o.PutDataArray("ItemGet", std::move(a));
        return o;
    }

    std::unique_ptr<LauncherWorld> w;
    PlayerController* player = nullptr;
    player_test::ScriptedWeapon* gun = nullptr;
};

// The player starts with 100 of 200 health, 1000 cash and 40 bullets. Health gains 0.3 of the
// capacity and so reaches 160, gold adds 500, and ammunition adds 15. An item of kind None changes
// none of these but still shows its effect and disappears.
TEST_F(PickUpItemTest, TheLocalPlayerTakesWhatTheItemHolds) {
    struct Case { ItemType type; float hp; int cash; int bullets; };
    const Case cases[] = {
        {ItemType::Hp, 100 + 200 * 0.3f, 1000, 40},
        {ItemType::Gold, 100, 1500, 40},
        {ItemType::Bullet_PrimaryWeapon, 100, 1000, 40 + 15},
        {ItemType::None, 100, 1000, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ItemTypeName(c.type));
        Start();
        // The item destroys itself when taken, so it is held by a handle that can be asked about
        // it afterwards.
        engine::Handle<GameItemController> item(Drop(c.type));
        EXPECT_EQ(item->coop_id, -1);
        EXPECT_EQ(item->znetObj, nullptr);
        EXPECT_EQ(Effects(), 0);
        WalkInto(item.Get());
        EXPECT_FALSE(item.IsAlive());
        EXPECT_EQ(Effects(), 1);
        EXPECT_NEAR(player->avatar_data->cur_hp, c.hp, 1e-4);
        EXPECT_EQ(w->world.profile->total_cash.GetIntVal(), c.cash);
        EXPECT_EQ(gun->record.total_bullet_count, c.bullets);
        // A single-player mission numbers nothing and tells no one.
        EXPECT_TRUE(w->world.net.sent.empty());
        EXPECT_TRUE(Table().empty());
    }
}

// Each case breaks one of the two conditions and keeps the other: a replica on the right layer,
// then the local player on a wrong one. Either must be enough to leave the item lying.
TEST_F(PickUpItemTest, OnlyTheLocalPlayerOnThePlayerLayerTakesIt) {
    struct Case { const char* what; int layer; bool myself; };
    for (const Case& c : {Case{"a teammate's replica", PhysicsLayer::PLAYER, false},
                          Case{"the player's body off its layer", PhysicsLayer::NPC, true}}) {
        SCOPED_TRACE(c.what);
        Start();
        player->is_myself = c.myself;
        player->game_object->SetLayer(c.layer);
        engine::Handle<GameItemController> item(Drop(ItemType::Gold));
        WalkInto(item.Get());
        EXPECT_TRUE(item.IsAlive());
        EXPECT_EQ(Effects(), 0);
        EXPECT_EQ(w->world.profile->total_cash.GetIntVal(), 1000);
    }
}

TEST_F(PickUpItemTest, TheMasterNumbersItsItemsAndAnnouncesDropsAndPickUps) {
    engine::LogCapture log;
    Start({.coop = true, .connection = true});
    GameItemController* first = Drop(ItemType::Hp, {6, 0.5f, 0});
    // Of kind None and at a place with negative x, so the announcement has to carry -1 as its kind
    // and keep the sign of the place.
    GameItemController* second = Drop(ItemType::None, {-6, 0.5f, 2});
    EXPECT_EQ(first->coop_id, 0);
    EXPECT_EQ(second->coop_id, 1);
    // The numbers start at 0 and follow the order in which the items had their first frame. The
    // table finds each item by its number.
    EXPECT_EQ(Table(), (std::map<int, GameItemController*>{{0, first}, {1, second}}));
    const auto announced = Sent("GameItemId");
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[1]->GetShort(0), 1);
    EXPECT_EQ(announced[1]->GetShort(1), -1);
    EXPECT_EQ(announced[1]->GetFloat(2), -6);
    EXPECT_EQ(announced[1]->GetFloat(4), 2);
    EXPECT_TRUE(log.Contains("Send GameItemId msg."));

    // Nothing to gain is still shown, announced and removed.
    const float hp = player->avatar_data->cur_hp;
    // Taken before the pick-up, because the bare pointer may not be used once the item has been
    // removed.
    engine::Handle<GameItemController> none(second);
    WalkInto(second);
    EXPECT_FALSE(none.IsAlive());
    EXPECT_EQ(player->avatar_data->cur_hp, hp);
    EXPECT_EQ(Effects(), 1);
    const auto taken = Sent("ItemGet");
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0]->GetShort(0), 1);
    EXPECT_EQ(taken[0]->GetShort(1), -1);
    EXPECT_TRUE(log.Contains("Send ItemGet msg."));
    // Only the number that was taken leaves the table; the other item keeps its number 0.
    EXPECT_EQ(Table(), (std::map<int, GameItemController*>{{0, first}}));
}

// Only the master gives out numbers, or two peers could use the same one for different items. The
// item here stays at -1 and out of the table until the master's announcement brings a number.
TEST_F(PickUpItemTest, APeerOtherThanTheMasterNumbersNothing) {
    Start({.coop = true, .connection = true}, false);
    GameItemController* item = Drop(ItemType::Gold);
    EXPECT_EQ(item->coop_id, -1);
    EXPECT_EQ(item->znetObj.get(), &w->world.net) << "the connection is kept";
    EXPECT_TRUE(Sent("GameItemId").empty());
    EXPECT_TRUE(Table().empty());
}

TEST_F(PickUpItemTest, AnAnnouncementMakesTheItemAndMovesTheCounterPastIt) {
    testing_support::ExpectLogError logged_error("GameItemId: malformed message dropped");
    Start({.coop = true, .connection = true}, false);
    const std::vector<std::string> templates = Templates();
    GameItemController* made = GameItemController::OnGameItemIdMessage(Announcement(7, 1, {3, 0.5f, 4}), templates);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->coop_id, 7);
    EXPECT_EQ(made->item_type, ItemType::Gold) << "the master's kind";
    EXPECT_EQ(made->transform->Position(), Vector3(3, 0.5f, 4));
    // The item is in the table as soon as the call returns, before its first frame, so a pick-up
    // message that follows directly can already find it.
    EXPECT_EQ(Table().at(7), made);
    w->world.Tick();
    EXPECT_EQ(made->coop_id, 7) << "its first frame keeps the announced number";
    // Each call hands out the next number and moves the counter on. The announced 7 makes this one
    // 8, and the call at the end of the test has to give 9.
    EXPECT_EQ(w->world.scene->GameItemIndex(), 8);

    // Refused announcements change nothing.
    struct Case { const char* what; NetDataObject message; };
    // Two of these carry the number 9. Had either moved the counter before being refused, the last
    // call would return 10 and not 9.
    const Case refused[] = {
        {"a kind out of range", Announcement(9, 5, {0, 0, 0})},
        {"a negative number", Announcement(-3, 0, {0, 0, 0})},
        {"a place not finite", Announcement(9, 0, {0, std::numeric_limits<float>::infinity(), 0})},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EXPECT_EQ(GameItemController::OnGameItemIdMessage(c.message, templates), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GameItemId"));
        EXPECT_EQ(Table().size(), 1u);
    }
    EXPECT_EQ(w->world.scene->GameItemIndex(), 9) << "only the accepted announcement moved it";
}

TEST_F(PickUpItemTest, ATeammatesPickUpRemovesOnlyAnItemThisPeerHas) {
    Start({.coop = true, .connection = true}, false);
    // Number 2 is the item the steps below name, while number 5 is never announced.
    GameItemController* made = GameItemController::OnGameItemIdMessage(Announcement(2, 0, {3, 0.5f, 4}), Templates());
    ASSERT_NE(made, nullptr);
    engine::Handle<GameItemController> item(made);
    engine::GameObject* mate = w->world.world->CreateObject("Mate");
    // Far from the item, so the replica can't touch it and its gain can come only from the
    // message.
    mate->transform->SetPosition({30, 0, 0});
    auto* replica = mate->AddComponent<ProbeReplica>();
    replica->is_myself = false;

    struct Step { const char* what; NetDataObject message; PlayerController* sender; bool alive; size_t gains; };
    // The order matters: the first two steps must leave the item in place for the third to find,
    // and the fourth repeats the third to show that one item gives only once. The gains are
    // running totals, not gains per step.
    const Step steps[] = {
        {"an item this peer never had", Taken(5, 0), replica, true, 0},
        {"no replica for the sender", Taken(2, 0), nullptr, true, 0},
        {"the item", Taken(2, 0), replica, false, 1},
        {"the same item again", Taken(2, 0), replica, false, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Without a replica for the sender there is no one to credit, and the item stays in the
        // table, so the next message can still take it.
        GameItemController::OnItemGetMessage(s.message, s.sender);
        w->world.Tick();
        EXPECT_EQ(item.IsAlive(), s.alive);
        EXPECT_EQ(replica->got.size(), s.gains);
    }
    EXPECT_EQ(replica->got, std::vector<ItemType>{ItemType::Hp});
    EXPECT_TRUE(Table().empty());
    // The teammate's pick-up shows its effect on this peer too, and only for the one message that
    // found both an item and a replica.
    EXPECT_EQ(Effects(), 1);
    EXPECT_TRUE(Sent("ItemGet").empty()) << "the taker announced it, not this peer";
}

} // namespace
