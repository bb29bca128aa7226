// Payload encoding and frame building on the coop message path.
#include "bench/net/NetMessages.h"
#include "net/FrameCutter.h"
#include "net/NetDataObject.h"
#include "net/Packer.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace ZNetSdk;
using namespace ZNetSdk::BinaryProtocol;

namespace {

using net_bench::TransformMessage;

// A body of about 4 KiB that compresses the way game payloads do: repeated keys, varying numbers.
std::vector<uint8_t> LargeBody() {
    // Every enemy repeats the keys "id" and "hp" while the values change: enemy 0 has hp 100,
    // enemy 209 has -4.5.
    NetDataArray enemies;
    for (int i = 0; i < 210; ++i) {
        NetDataObject enemy;
        enemy.PutShort("id", int16_t(i));
        enemy.PutFloat("hp", 100.0f - float(i) * 0.5f);
        enemies.AddDataObject(std::move(enemy));
    }
    NetDataObject state;
    state.PutDataArray("enemies", std::move(enemies));
    Packer packer;
    // The number goes in front of the object, and BM_ReceiveCompressedFrame pops the two in this
    // same order; change both together.
    packer.PushUInt16(1);
    packer.PushObject(state);
    return packer.ToByteArray();
}

void BM_EncodeCoopMessage(benchmark::State& state) {
    NetDataObject message = TransformMessage();
    std::vector<uint8_t> out;
    std::string error;
    for (auto _ : state) {
        message.ToBinary(out, error);
        benchmark::DoNotOptimize(out.data());
    }
    // The message never changes, so the size of the last encoding stands for every pass.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_EncodeCoopMessage);

void BM_DecodeCoopMessage(benchmark::State& state) {
    // Encoded once, ahead of the loop, so only decoding is timed, along with freeing each decoded
    // object at the end of its pass.
    std::vector<uint8_t> bytes = TransformMessage().ToBinary();
    std::string error;
    for (auto _ : state) {
        auto message = NetDataObject::NewFromBinaryData(bytes, error);
        benchmark::DoNotOptimize(message);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeCoopMessage);

void BM_MakeCompressedFrame(benchmark::State& state) {
    std::vector<uint8_t> body = LargeBody();
    Packer packer;
    // The body is packed once; each pass then makes its own packet from it, so enciphering never
    // works on the result of an earlier pass.
    packer.PushByteArray(body.data(), body.size());
    auto cipher = MakeFrameCipher("BenchKey1234");
    for (auto _ : state) {
        auto packet = packer.MakePacket(PROTOCOLS::room, CMD::room_broadcast_msg, true);
        EncipherPacket(cipher.get(), *packet);
        benchmark::DoNotOptimize(packet->ByteArray());
    }
    // Counts the body before compression, as the receiving benchmark does, so the two rates can be
    // compared.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
    state.counters["body_bytes"] = double(body.size());
}
BENCHMARK(BM_MakeCompressedFrame);

void BM_ReceiveCompressedFrame(benchmark::State& state) {
    std::vector<uint8_t> body = LargeBody();
    Packer packer;
    packer.PushByteArray(body.data(), body.size());
    // One cipher serves both directions here: it enciphers the packet below and is handed to the
    // cutter that reads it back.
    auto cipher = MakeFrameCipher("BenchKey1234");
    Packet packet = *packer.MakePacket(PROTOCOLS::room, CMD::room_msg_notify, true);
    EncipherPacket(cipher.get(), packet);
    std::vector<uint8_t> buffer(32768);
    std::vector<Packet> frames;
    UnPacker reader;
    for (auto _ : state) {
        // Cut, decipher, inflate and decode the embedded object, as a notification would be.
        std::memcpy(buffer.data(), packet.ByteArray(), size_t(packet.Length()));
        // The bytes and the count are set afresh each pass, so the cutter gets the same enciphered
        // input whatever it did to them before.
        int count = packet.Length();
        // A new cutter carries nothing over from the last pass, and clearing frames makes front()
        // the frame just cut.
        FrameCutter cutter(cipher.get());
        frames.clear();
        cutter.CutFrames(buffer.data(), count, frames);
        reader.ParserPacket(frames.front());
        uint16_t id = 0;
        NetDataObject object;
        reader.PopUInt16(id);
        reader.PopObject(object);
        benchmark::DoNotOptimize(object);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
    // The frame's size after compression; set against the size of the body it shows how far the
    // payload shrank.
    state.counters["frame_bytes"] = double(packet.Length());
}
BENCHMARK(BM_ReceiveCompressedFrame);

} // namespace

BENCHMARK_MAIN();
