// Payload decode beside the encode of the same bytes, on messages of the sizes the game sends:
// a boss announcement (about 50 bytes), a transform snapshot and a hall room list of about 4 KB.
// Each decode is checked to re-encode to the very bytes it came from. Both sides are timed in the
// thread's CPU time, which other work on a shared machine does not stretch.
#include "bench/net/NetMessages.h"
#include "net/NetDataObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>

using namespace ZNetSdk;

namespace {

NetDataObject SpawnBoss() {
    NetDataArray values;
    values.AddShort(12);
    values.AddShort(305);
    for (float v : {41.5f, 0.25f, -17.0f, 0.0f, 180.0f, 0.0f}) values.AddFloat(v);
    NetDataObject message;
    message.PutDataArray("spawnBoss", std::move(values));
    return message;
}

// What the coop hall receives for a full lobby: every room with its counters and its variables.
NetDataObject RoomList() {
    NetDataArray rooms;
    for (int i = 0; i < 22; ++i) {
        NetDataObject vars;
        vars.PutInt("bossType", 3 + i % 5);
        vars.PutUtfString("owner", "Player_" + std::to_string(10000 + i * 37));
        vars.PutBool("started", i % 3 == 0);
        NetDataObject room;
        room.PutInt("id", 1000 + i);
        room.PutUtfString("name", "Room of survivor number " + std::to_string(i));
        room.PutShort("maxUsers", 4);
        room.PutShort("userCount", int16_t(1 + i % 4));
        room.PutBool("isGame", true);
        room.PutIntArray("users", {100 + i, 200 + i, 300 + i});
        room.PutDataObject("vars", std::move(vars));
        rooms.AddDataObject(std::move(room));
    }
    NetDataObject reply;
    reply.PutShort("zoneId", 1);
    reply.PutDataArray("roomList", std::move(rooms));
    return reply;
}

// A flat object of `keys` integer entries: decode must stay linear in the number of keys.
std::vector<uint8_t> ManyKeys(int keys) {
    NetDataObject object;
    for (int i = 0; i < keys; ++i) object.PutInt("key" + std::to_string(i), i);
    return object.ToBinary();
}

std::chrono::nanoseconds ThreadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

double MegabytesPerSecond(size_t bytes, int64_t times, std::chrono::nanoseconds took) {
    double seconds = std::chrono::duration<double>(took).count();
    return seconds > 0 ? double(bytes) * double(times) / seconds / 1e6 : 0.0;
}

void DecodeBesideEncode(benchmark::State& state, NetDataObject (*make)()) {
    const NetDataObject message = make();
    const std::vector<uint8_t> bytes = message.ToBinary();
    std::string error;
    auto check = NetDataObject::NewFromBinaryData(bytes, error);
    if (!check || check->ToBinary() != bytes) {
        state.SkipWithError("decode does not give back the encoded bytes");
        return;
    }

    auto start = ThreadTime();
    for (auto _ : state) {
        auto decoded = NetDataObject::NewFromBinaryData(bytes, error);
        benchmark::DoNotOptimize(decoded);
    }
    auto decode_time = ThreadTime() - start;

    // The encode of the same object, the same number of times, in the same process.
    std::vector<uint8_t> out;
    start = ThreadTime();
    for (int64_t i = 0; i < int64_t(state.iterations()); ++i) {
        message.ToBinary(out, error);
        benchmark::DoNotOptimize(out.data());
    }
    auto encode_time = ThreadTime() - start;
    if (out != bytes) state.SkipWithError("encode drifted");

    double decode = MegabytesPerSecond(bytes.size(), int64_t(state.iterations()), decode_time);
    double encode = MegabytesPerSecond(bytes.size(), int64_t(state.iterations()), encode_time);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["bytes"] = double(bytes.size());
    state.counters["decode_MB/s"] = decode;
    state.counters["encode_MB/s"] = encode;
    state.counters["decode/encode"] = encode > 0 ? decode / encode : 0.0;
}

BENCHMARK_CAPTURE(DecodeBesideEncode, SpawnBoss, &SpawnBoss);
BENCHMARK_CAPTURE(DecodeBesideEncode, Transform, &net_bench::TransformMessage);
BENCHMARK_CAPTURE(DecodeBesideEncode, RoomList4K, &RoomList);

void BM_DecodeManyKeys(benchmark::State& state) {
    const std::vector<uint8_t> bytes = ManyKeys(int(state.range(0)));
    std::string error;
    for (auto _ : state) {
        auto decoded = NetDataObject::NewFromBinaryData(bytes, error);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeManyKeys)->RangeMultiplier(4)->Range(64, 16384)->Complexity(benchmark::oN);

} // namespace
