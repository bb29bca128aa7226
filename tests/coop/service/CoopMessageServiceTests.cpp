// The match's messages over the loopback room server: a teammate's broadcast reaches the others'
// dispatch; our own, echoed back by the server's knob, changes nothing here.
#include "tests/coop/service/CoopServiceSupport.h"

#include <set>

#include "coop/CoopMessageDispatch.h"

namespace coop_service {
namespace {

// Takes the place of the match and records what the dispatch asks of it. HasTeammate answers from
// the same set that CreateTeammate fills, so a sender is unknown until its teammate is made and
// known from then on. Creating the same id twice returns false, because insert reports no new
// element.
class CountingHooks : public CoopMessageHooks {
public:
    std::set<int> mates;
    std::vector<std::pair<int, float>> injuries;  // sender, hp
    bool HasTeammate(const ZNetUser& u) override { return mates.count(u.Id()) != 0; }
    bool CreateTeammate(const ZNetUser& u, const coop_message::AvatarVar&) override { return mates.insert(u.Id()).second; }
    void OnPlayerInjured(const ZNetUser& s, const coop_message::Hp& hp) override { injuries.push_back({s.Id(), hp.hp}); }
};

using MatchMessages = CoopScreens;

TEST_F(MatchMessages, OwnEchoChangesNothingAndTeammatesHearIt) {
    profile->cur_game_type = GamePlayType::Coop;
    Peer a, b;
    ASSERT_TRUE(a.Login(server->Port(), "a"));
    ASSERT_TRUE(b.Login(server->Port(), "b"));
    ASSERT_TRUE(a.Create("", 8001, "0"));
    ASSERT_TRUE(b.Join(a.net->CurRoom()->Id(), ""));
    const coop_message::AvatarVar avatar{"a", AvatarType::Human, 1, 1, 1, 1, "AK47", "x", "y"};
    a.net->Send(SetUserVariableRequest(ZNetUserVarType::AvatarData, coop_message::WriteAvatarData(avatar)));
    // The avatar must have reached b before a's broadcast does, since b makes a's teammate from
    // that stored variable.
    ASSERT_TRUE(b.PumpUntil([&] {
        ZNetUserPtr seen = b.net->CurRoom()->GetUserById(a.net->Myself().Id());
        return seen && seen->ContainsVariable(ZNetUserVarType::AvatarData);
    })) << "the joiner learns the member and its variables";

    // The hooks are declared before the dispatches built on them and are therefore destroyed after
    // them.
    CountingHooks hooks_a, hooks_b;
    CoopMessageDispatch dispatch_a(a.net, hooks_a), dispatch_b(b.net, hooks_b);
    dispatch_a.Register();
    dispatch_b.Register();
    server->SetEcho(a.net->Myself().Id(), true);

    ASSERT_TRUE(coop_message::Broadcast(a.net, coop_message::WriteHp(coop_message::Key::playerInjured, {42, 100})));
    // Counted before a pumps again, so the growth awaited next is the echo.
    const size_t before = a.messages.size();
    ASSERT_TRUE(a.PumpUntil([&] { return a.messages.size() > before; })) << "the knob echoes it back";
    ASSERT_TRUE(b.PumpUntil([&] { return !hooks_b.injuries.empty(); }));
    EXPECT_EQ(hooks_a.injuries.size(), 0u) << "our own broadcast back changes nothing";
    // The echo did arrive in a.messages, yet the dispatch counts nothing handled: it is dropped
    // there, before any hook.
    EXPECT_EQ(dispatch_a.handled, 0);
    EXPECT_EQ(hooks_b.injuries, (std::vector<std::pair<int, float>>{{a.net->Myself().Id(), 42.0f}}));
    EXPECT_EQ(hooks_b.mates, (std::set<int>{a.net->Myself().Id()})) << "its teammate made from its AvatarData";

    server->SetEcho(a.net->Myself().Id(), false);
    ASSERT_TRUE(coop_message::Broadcast(a.net, coop_message::WriteHp(coop_message::Key::playerInjured, {30, 100})));
    ASSERT_TRUE(b.PumpUntil([&] { return hooks_b.injuries.size() == 2; }));
    // By now b has the second broadcast, so the server has dealt with it. One pump without waiting
    // then shows whether a copy came back, and the total stays at the single earlier echo.
    a.net->Pump(0);
    EXPECT_EQ(a.messages.size(), before + 1) << "without the knob nothing comes back";
}

} // namespace
} // namespace coop_service
