// Limits by count and time shared by the copies of one event, and the rules per sample name:
// Default slots, Cutoff with and without priorities, Upon with its queue and restart.
#include "engine/core/Log.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace audio_test;
using engine::GameObject;
using Mode = ZAudioRuleMaxTime::Mode;

namespace {

class Rules : public AudioKit {
protected:
    // A one-clip event that restarts its source on every play, so the source shows each start.
    ZAudioEffectRandom* Member(const std::string& name, int ms, engine::Transform* parent = nullptr) {
        return Random(name, {Clip(ms)}, [](ZAudioEffectRandom& r, engine::AudioSource&) { r.cutoff = true; }, parent);
    }
    // Both times are in milliseconds. The order of the names counts when priorities are used,
    // since it sets each member's rank. Fields are filled in while the object is inactive, so the
    // rule starts with all of them.
    ZAudioRuleMaxTime* Rule(Mode mode, std::vector<std::string> names, int max, float judge_ms, float delay_ms,
                            bool prior = false) {
        GameObject* g = GameObject::Create("Rule");
        g->SetActive(false);
        auto* r = g->AddComponent<ZAudioRuleMaxTime>();
        for (auto& n : names) r->evtRefs.push_back({"SoundEvent/" + n, {}});
        r->mode = mode;
        r->max = max;
        r->judgeTime = judge_ms;
        r->delayTime = delay_ms;
        r->usePrior = prior;
        g->SetActive(true);
        Frame(); // registers when it starts
        return r;
    }
    static bool Playing(ZAudioEffectRandom* e) { return SourceOf(e)->IsPlaying(); }
    // Frames of 1 ms until `t` seconds after `from`.
    void Until(double from, double t) {
        while (Now() < from + t - 1e-9) Frame(1);
    }
};

} // namespace

TEST_F(Rules, TimeAndCountLimitsShareOneRecordPerName) {
    // The plays column holds 1 for a trigger that sounds and 0 for one that is refused. In the
    // first case two plays fill the 200 ms window, so 100 ms is refused and 250 ms is let through.
    // In the last, the refusal at 90 ms does not extend the window, or 120 ms would be refused as
    // well.
    struct Case {
        int max;
        float window;
        std::vector<int> at_ms;
        std::vector<int> plays;
    } cases[] = {
        {2, 0.2f, {0, 50, 100, 250}, {1, 1, 0, 1}},
        {0, 0.2f, {0, 300, 5000}, {1, 0, 0}},  // the first creates the record; none after, ever
        {1, 0.1f, {0, 90, 120}, {1, 0, 1}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Lim" + std::to_string(n++);
        RecordingRule* watch = Watch({name});
        // Two copies (two enemies) of one event count together.
        ZAudioEffectRandom* copies[2];
        for (int k = 0; k < 2; ++k) {
            GameObject* owner = GameObject::Create("Enemy");
            copies[k] = Random(name, {Clip(20)}, [&](ZAudioEffectRandom&, engine::AudioSource& s) {
                auto* l = s.game_object->AddComponent<ZAudioLimitTimeAndCount>();
                l->maxCount = c.max;
                l->deltaTime = c.window;
            }, owner->transform);
        }
        const double t0 = Now();
        for (size_t i = 0; i < c.at_ms.size(); ++i) {
            Until(t0, c.at_ms[i] * 0.001);
            const size_t before = watch->plays.size();
            // The copies take turns, so the plays at 0 and 50 ms come from different objects and
            // still fill one shared count. A play is recorded during the trigger itself, so no
            // frame is needed before comparing.
            copies[i % 2]->Trigger();
            EXPECT_EQ(static_cast<int>(watch->plays.size() - before), c.plays[i]) << name << " at " << c.at_ms[i];
        }
    }
}

TEST_F(Rules, DefaultCapsThePlaysAtOnce) {
    auto* a = Member("A", 1000);
    auto* b = Member("B", 1000);
    auto* c = Member("C", 1000);
    // The rule runs a frame to register, so the start time is taken after it.
    Rule(Mode::Default, {"A", "B", "C"}, 2, 0, 0);
    const double t0 = Now();
    a->Trigger();
    b->Trigger();
    EXPECT_TRUE(Playing(a) && Playing(b));
    Until(t0, 0.5);
    c->Trigger();
    EXPECT_FALSE(Playing(c)) << "a third is refused while two play";
    // Two slots taken at 0 s by clips of 1 s are held until 1.0 s; 5 ms earlier the third is still
    // refused.
    Until(t0, 0.995);
    c->Trigger();
    EXPECT_FALSE(Playing(c));
    Until(t0, 1.0);
    c->Trigger();
    EXPECT_TRUE(Playing(c)) << "from the first frame at the end";
}

TEST_F(Rules, AStopFreesTheSlotAtOnceAndARepeatTakesASecondSlot) {
    auto* a = Member("A", 1000);
    auto* b = Member("B", 1000);
    auto* c = Member("C", 1000);
    ZAudioRuleMaxTime* rule = Rule(Mode::Default, {"A", "B", "C"}, 2, 0, 0);
    const double t0 = Now();
    a->Trigger();
    Until(t0, 0.2);
    // A's slots now end at 1.0 s and 1.2 s. The rule counts plays and not events, so A alone fills
    // both and B finds none.
    a->Trigger(); // still holding a slot: takes the other
    b->Trigger();
    EXPECT_FALSE(Playing(b));
    a->Stop(); // frees only the first slot it holds
    int held = 0;
    for (auto& o : rule->Orbits()) held += !o.Free();
    // The slot of A's second play stays taken although A was stopped, and it runs out by time
    // alone.
    EXPECT_EQ(held, 1);
    b->Trigger();
    EXPECT_TRUE(Playing(b));
    c->Trigger();
    EXPECT_FALSE(Playing(c));
    // B took the freed slot at 0.2 s with a 1 s clip, so its slot also ends at 1.2 s.
    Until(t0, 1.2); // A's second play's end frees its slot by time
    c->Trigger();
    EXPECT_TRUE(Playing(c));
}

TEST_F(Rules, CutoffLetsANewcomerCutOnlyNearTheEnd) {
    auto* a = Member("A", 2000);
    auto* b = Member("B", 2000);
    // A maximum of 5 does not let B sound beside A: in this mode a newcomer either replaces the
    // current play or is refused. It may replace it in the last 300 ms.
    Rule(Mode::Cutoff, {"A", "B"}, 5, 300, 0);
    const double t0 = Now();
    a->Trigger();
    Until(t0, 1.0);
    b->Trigger();
    EXPECT_FALSE(Playing(b)) << "1 s left";
    EXPECT_TRUE(Playing(a));
    Until(t0, 1.8);
    b->Trigger();
    EXPECT_TRUE(Playing(b)) << "0.2 s left: it cuts";
    EXPECT_FALSE(Playing(a));
}

TEST_F(Rules, CutoffPrioritiesFollowTheOrderOfRegistration) {
    auto* a = Member("A", 2000);
    auto* b = Member("B", 2000);
    ZAudioRuleMaxTime* rule = Rule(Mode::Cutoff, {"A", "B"}, 1, 300, 200, true);
    EXPECT_EQ(rule->QueryPrior("A"), 0);
    EXPECT_EQ(rule->QueryPrior("B"), 1);
    double t0 = Now();
    a->Trigger();
    // A ends at 2.0 s and the delay adds 0.2 s, so B, ranked behind A, has to wait until 2.2 s. At
    // 1.9 s it is refused although A is within the 300 ms judging time, and at 2.1 s although A is
    // already silent.
    struct { double at; bool plays; } b_asks[] = {{1.0, false}, {1.9, false}, {2.1, false}, {2.25, true}};
    for (auto& s : b_asks) {
        Until(t0, s.at);
        b->Trigger();
        EXPECT_EQ(Playing(b), s.plays) << "B at " << s.at;
    }
    // A cannot cut B early either.
    t0 = Now();
    Until(t0, 1.0);
    a->Trigger();
    EXPECT_FALSE(Playing(a));
    Until(t0, 1.8);
    a->Trigger();
    EXPECT_TRUE(Playing(a));
    EXPECT_FALSE(Playing(b));
}

TEST_F(Rules, UponQueuesOneToFollow) {
    auto* a = Member("A", 3000);
    auto* b = Member("B", 500);
    // A request in the last 1000 ms of the current play is queued, an earlier one is dropped. The
    // queued one starts 100 ms after the end.
    Rule(Mode::Upon, {"A", "B"}, 1, 1000, 100);
    const double t0 = Now();
    a->Trigger();
    Until(t0, 1.0);
    b->Trigger();
    EXPECT_FALSE(Playing(b)) << "2 s before the end: dropped";
    Until(t0, 2.4);
    EXPECT_FALSE(Playing(b)) << "and not queued";
    // 0.5 s before A's end, so B is queued and due at 3.0 + 0.1 = 3.1 s. The checks at 3.098 and
    // 3.102 s close in on that moment.
    Until(t0, 2.5);
    b->Trigger();
    EXPECT_FALSE(Playing(b)) << "queued";
    Until(t0, 3.098);
    EXPECT_FALSE(Playing(b)) << "waits for the end plus the grace time";
    Until(t0, 3.102);
    EXPECT_TRUE(Playing(b));
    EXPECT_LT(SourceOf(b)->Time(), 0.0035f) << "it started at the end plus the grace time";
}

TEST_F(Rules, UponRestartsAMemberThatQueuedItself) {
    auto* a = Member("A", 1000);
    Rule(Mode::Upon, {"A"}, 1, 1000, 300);
    const double t0 = Now();
    a->Trigger();
    Until(t0, 0.5);
    a->Trigger();
    // Members restart their source on every play, so a position beyond 0.4 s proves that the
    // second trigger did not start one.
    EXPECT_GT(SourceOf(a)->Time(), 0.4f) << "queued itself; the first play goes on";
    Until(t0, 1.0);
    // One frame past the end is enough. With the grace time of 300 ms the restart would not come
    // before 1.3 s.
    Frame(1);
    EXPECT_TRUE(Playing(a)) << "restarted at once, without the grace time";
    EXPECT_LT(SourceOf(a)->Time(), 0.002f);
}

TEST_F(Rules, NestedRulesAnswerForTheirMembersToo) {
    auto* a = Member("A", 1000);
    auto* b = Member("B", 1000);
    // The outer rule lists the inner rule's object: its names answer to both.
    GameObject* inner = GameObject::Create("Inner");
    inner->SetActive(false);
    auto* in = inner->AddComponent<ZAudioRuleMaxTime>();
    in->evtRefs = {{"SoundEvent/A", {}}};
    in->max = 5;
    GameObject* outer = GameObject::Create("Outer");
    outer->SetActive(false);
    auto* out = outer->AddComponent<ZAudioRuleMaxTime>();
    // An entry can point to another rule's object in place of a sample. A then takes a slot in the
    // inner rule, which has five, and in the outer rule, which has one, so B is refused by the
    // outer rule alone.
    out->evtRefs = {{"", inner}, {"SoundEvent/B", {}}};
    out->max = 1;
    inner->SetActive(true);
    outer->SetActive(true);
    Frame();
    a->Trigger();
    b->Trigger();
    EXPECT_TRUE(Playing(a));
    EXPECT_FALSE(Playing(b)) << "A holds the outer rule's one slot";
}

TEST_F(Rules, RulesNamingEachOtherInACircleAreReported) {
    // The expected errors are declared before anything is activated, since the rules report them
    // while they start. Each rule reports the circle from its own side: starting at One, the way
    // leads through Two and back to One, and the other way round.
    testing_support::ExpectLogError logged_error("Two: rules name each other in a circle at One");
    testing_support::ExpectLogError logged_error_2("One: A is listed twice under priorities");
    testing_support::ExpectLogError logged_error_3("One: rules name each other in a circle at Two");
    GameObject* g1 = GameObject::Create("One");
    GameObject* g2 = GameObject::Create("Two");
    g1->SetActive(false);
    g2->SetActive(false);
    auto* r1 = g1->AddComponent<ZAudioRuleMaxTime>();
    auto* r2 = g2->AddComponent<ZAudioRuleMaxTime>();
    // A is listed by One itself and again by Two, which One includes, so it would have two ranks.
    // Only One uses priorities, hence a single message about it.
    r1->evtRefs = {{"", g2}, {"SoundEvent/A", {}}};
    r2->evtRefs = {{"", g1}, {"SoundEvent/A", {}}};
    r1->mode = Mode::Cutoff;
    r1->usePrior = true;
    engine::LogCapture log;
    g1->SetActive(true);
    g2->SetActive(true);
    // That this frame returns at all shows that following the references stops at the circle.
    Frame();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "in a circle"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "A is listed twice"));
}
