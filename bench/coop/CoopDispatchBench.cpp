// The receiving end of a coop match on a recorded minute of three teammates: decoding the
// messages alone beside decoding and dispatching them (who may speak, the first key, the
// payload's checks, the hook). Both run on the same bytes; they must agree on the count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "coop/CoopMessageDispatch.h"
#include "coop/CoopMessages.h"
#include "net/ZNetObject.h"

namespace {

using namespace coop_message;

struct Recorded {
    int sender = 0;
    std::vector<uint8_t> bytes;
};

// 60 s: each teammate's transform five times a second, its hits three times a second, a kill,
// an injury and a combo change every few seconds, a rocket now and then.
std::vector<Recorded> RecordMinute() {
    std::vector<Recorded> stream;
    auto add = [&](int sender, const NetDataObject& o) {
        Recorded r{sender, {}};
        std::string error;
        o.ToBinary(r.bytes, error);
        stream.push_back(std::move(r));
    };
    for (int tick = 0; tick < 60 * 30; ++tick) {  // 30 frames a second
        const float t = float(tick) / 30.0f;
        for (int mate = 2; mate <= 4; ++mate) {
            if (tick % 6 == mate % 6) add(mate, WriteTrans({{t, 0, float(mate)}, {0, t * 10, 0}, int64_t(t * 1000)}));
            if (tick % 10 == mate) add(mate, WriteEnemyInjured({tick % 40, 12.5f, mate == 3, mate == 3 ? 1.5f : 0}));
            if (tick % 90 == mate) add(mate, WriteEnemyDead({tick % 40, 12.5f}));
            if (tick % 120 == mate) add(mate, WriteHp(Key::playerInjured, {80, 100}));
            if (tick % 150 == mate) add(mate, WriteComboBuff(tick / 150 % 4));
            if (tick % 200 == mate) add(mate, WritePoint(Key::rpgFire, {1, 2, 3}));
        }
    }
    return stream;
}

class Mates : public CoopMessageHooks {
public:
    int64_t seen = 0;
    bool HasTeammate(const ZNetUser&) override { return true; }
    void OnTrans(const ZNetUser&, const Trans& t) override { seen += t.time_ms >= 0; }
    void OnEnemyInjured(const ZNetUser&, const EnemyHit& h) override { seen += h.damage > 0; }
    void OnEnemyDead(const ZNetUser&, const EnemyDeath&) override { ++seen; }
    void OnPlayerInjured(const ZNetUser&, const Hp&) override { ++seen; }
    void OnComboBuff(const ZNetUser&, int) override { ++seen; }
    void OnRpgFire(const ZNetUser&, const engine::Vector3&) override { ++seen; }
};

void DispatchBesideDecode(benchmark::State& state) {
    const std::vector<Recorded> stream = RecordMinute();
    auto net = std::make_shared<ZNetRecorder>(ZNetUser(1, "me", true));
    std::vector<ZNetUserPtr> users;
    for (int id = 0; id <= 4; ++id) users.push_back(std::make_shared<ZNetUser>(id, "mate" + std::to_string(id)));
    Mates hooks;
    CoopMessageDispatch dispatch(net, hooks);
    double decode_seconds = 0, dispatch_seconds = 0;
    int64_t decoded = 0;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        for (const Recorded& r : stream) {
            auto o = NetDataObject::NewFromBinaryData(r.bytes);
            decoded += o.has_value();
            benchmark::DoNotOptimize(o);
        }
        auto b = std::chrono::steady_clock::now();
        for (const Recorded& r : stream) {
            auto o = NetDataObject::NewFromBinaryData(r.bytes);
            ZNetEventData data;
            data.Put("user", users[size_t(r.sender)]);
            if (o) data.Put("message", std::move(*o));
            dispatch.OnObjectMessage(data);
        }
        auto c = std::chrono::steady_clock::now();
        decode_seconds += std::chrono::duration<double>(b - a).count();
        dispatch_seconds += std::chrono::duration<double>(c - b).count();
    }
    if (decoded != hooks.seen || dispatch.handled != hooks.seen) state.SkipWithError("dispatch and decoding disagree");
    state.counters["messages"] = double(stream.size());
    state.counters["decode_ms_per_minute"] = 1000 * decode_seconds / double(state.iterations());
    state.counters["dispatch_ms_per_minute"] = 1000 * dispatch_seconds / double(state.iterations());
    state.counters["dispatch_over_decode"] = decode_seconds > 0 ? dispatch_seconds / decode_seconds : 0;
}
BENCHMARK(DispatchBesideDecode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
