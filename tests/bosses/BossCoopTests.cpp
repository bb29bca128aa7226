// The shark and the Halloween bosses in a coop match: what their hits and kills tell the room,
// the copy's timed death that tells it nothing, and the copies that only the room master calls.
#include <string>
#include <vector>

#include "bosses/halloween/HalloweenController.h"
#include "bosses/halloween/HalloweenSubController.h"
#include "bosses/shark/SharkController.h"
#include "coop/ZNetConnection.h"
#include "engine/core/Log.h"
#include "tests/bosses/BossTestSupport.h"

namespace bosses_test {
namespace {

// Builds the message a damaging hit is expected to send. Whole objects are compared, so the key
// and the order id, damage, false, 0 must match what the boss packs.
NetDataObject Injured(int16_t id, float damage) {
    NetDataArray a;
    a.AddShort(id);
    a.AddFloat(damage);
    a.AddBool(false);
    a.AddFloat(0);
    NetDataObject o;
    o.PutDataArray("enemyInjured", std::move(a));
    return o;
}

// A kill has its own key and stops after the damage, without the flag and the last float of the
// other message.
NetDataObject Dead(int16_t id, float damage) {
    NetDataArray a;
    a.AddShort(id);
    a.AddFloat(damage);
    NetDataObject o;
    o.PutDataArray("enemyDead", std::move(a));
    return o;
}

class BossCoopTest : public BossWorld {
protected:
    void SetUp() override {
        BossWorld::SetUp();
        GameData::Instance()->cur_game_type = GamePlayType::Coop;
        // The empty first pointer makes this one non-owning: the connection never deletes net,
        // which is a member of the fixture. TearDown has to clear it before net goes.
        ZNetConnection::SetConnection(ZNetObjectPtr(ZNetObjectPtr(), &net));
        ZNetConnection::IsServer = true;
    }
    void TearDown() override {
        ZNetConnection::IsServer = false;
        ZNetConnection::SetConnection(nullptr);
        BossWorld::TearDown();
    }
    // Copies the payloads of the broadcast requests alone, so traffic of other kinds cannot upset
    // the comparisons.
    std::vector<NetDataObject> Sent() const {
        std::vector<NetDataObject> out;
        for (const BroadcastMessageRequest* r : net.Sent<BroadcastMessageRequest>()) out.push_back(r->data);
        return out;
    }

    ZNetRecorder net{ZNetUser(1, "me")};
};

TEST_F(BossCoopTest, ABossTellsTheRoomItsHitsAndItsKillNeverFrozen) {
    NotingPlayer* player = Player({0, 0, 30});
    for (EnemyType type : {EnemyType::E_SHARK, EnemyType::E_HALLOWEEN}) {
        SCOPED_TRACE(int(type));
        auto* boss = SpawnStanding<FlinchingBoss>(type);
        ASSERT_TRUE(boss);
        const int16_t id = static_cast<int16_t>(boss->enemy_id);
        // Drops whatever the spawn sent, so that only the hits below are counted.
        net.sent.clear();
        boss->OnHit(0, nullptr, player, boss->centroid(), {0, 1, 0});
        EXPECT_TRUE(Sent().empty()) << "a hit without damage is not told";
        boss->OnHit(12, nullptr, player, boss->centroid(), {0, 1, 0});
        // Read after the first hit, one point more than is left: with 88 left, both the hit and
        // the kill must report 89, not a damage cut down to 88.
        const float rest = boss->enemy_data.cur_hp + 1;
        boss->OnHit(rest, nullptr, player, boss->centroid(), {0, 1, 0});
        EXPECT_EQ(Sent(), (std::vector<NetDataObject>{Injured(id, 12), Injured(id, rest), Dead(id, rest)}));
        Run(3.5f);
    }
}

TEST_F(BossCoopTest, ACopysTimedDeathTellsTheRoomNothing) {
    auto* sub = SpawnStanding<HalloweenSubController>(EnemyType::E_HALLOWEEN_SUB);
    ASSERT_TRUE(sub);
    net.sent.clear();
    sub->life_time = sub->cur_time + 0.2f;
    Run(0.5f);
    // Without this check a copy that never died would pass the silence test too.
    ASSERT_TRUE(sub->is_dead);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BossCoopTest, OnlyTheRoomMasterCallsTheCopies) {
    auto* boss = SpawnStanding<HalloweenController>(EnemyType::E_HALLOWEEN);
    ASSERT_TRUE(boss);
    struct Case {
        bool master;
        bool asked;  // the scene was asked (and, outside a boss mission, warns)
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.master);
        ZNetConnection::IsServer = c.master;
        // A fresh capture for each case, or the master's warning would still be there in the
        // second one.
        engine::LogCapture log;
        boss->OnReplicationCast();
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "halloween summon disenable."), c.asked);
    }
}

} // namespace
} // namespace bosses_test
