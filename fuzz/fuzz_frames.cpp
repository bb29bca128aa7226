// Receive path: arbitrary bytes, arriving in arbitrary pieces, through the frame cutter, the
// header and body readers and the connection's dispatch (every decoder and its model change).
// Send path: an arbitrary body framed, enciphered, cut and read back.
#include "net/FrameCutter.h"
#include "net/NetDataObject.h"
#include "net/Packer.h"
#include "net/ZNetObject.h"

#include "engine/core/Log.h"

#include <cstring>

using namespace ZNetSdk;
using namespace ZNetSdk::BinaryProtocol;

namespace {

constexpr int kReceiveBufferSize = 32768;

#define FUZZ_CHECK(cond) \
    do {                 \
        if (!(cond)) __builtin_trap(); \
    } while (0)

const BlowFish* Cipher() {
    static const auto cipher = MakeFrameCipher("FuzzKey12345");
    return cipher.get();
}

// Feeds `data` in pieces whose sizes come from `seed`; returns false on a frame error.
bool Receive(const uint8_t* data, size_t size, const BlowFish* cipher, uint8_t seed, std::vector<Packet>& frames) {
    std::vector<uint8_t> buffer(kReceiveBufferSize);
    int count = 0;
    FrameCutter cutter(cipher);
    size_t pos = 0;
    uint32_t state = seed * 2654435761u + 1;
    while (pos < size) {
        state = state * 1103515245u + 12345u;
        size_t piece = 1 + (state >> 16) % 700;
        size_t n = std::min({piece, size - pos, size_t(kReceiveBufferSize - count)});
        FUZZ_CHECK(n > 0);  // a frame is at most 4096 bytes, so the buffer never fills
        std::memcpy(buffer.data() + count, data + pos, n);
        count += int(n);
        pos += n;
        if (!cutter.CutFrames(buffer.data(), count, frames)) return false;
        FUZZ_CHECK(count >= 0 && count < MAX_PACKET_SIZE);
    }
    return true;
}

void ReadBody(UnPacker& reader) {
    // Read fields of every kind until one does not fit, as the notification decoders do.
    for (int step = 0; step < 64 && !reader.Failed(); ++step) {
        int before = reader.Offset();
        switch (step % 5) {
        case 0: { uint16_t v; reader.PopUInt16(v); break; }
        case 1: { std::string t; reader.PopText(t); break; }
        case 2: { NetDataObject o; reader.PopObject(o); break; }
        case 3: { std::string t; reader.PopFixedText(16, t); break; }
        case 4: { uint64_t v; reader.PopUInt64(v); break; }
        }
        FUZZ_CHECK(reader.Failed() ? reader.Offset() == before : reader.Offset() >= before);
        FUZZ_CHECK(size_t(reader.Offset()) <= reader.ByteArray().size());
    }
}

// A connection with no socket, logged in and in a room of two when `seeded`, so that notices
// about members and the own user reach their model changes.
std::unique_ptr<ZNetObject> Connection(bool seeded) {
    auto net = std::make_unique<ZNetObject>([] { return 1.0; });
    // Listeners read what they are given, as the coop screens do.
    auto reader = [](const ZNetEventData& data) {
        for (auto& [key, value] : data.data) FUZZ_CHECK(!key.empty() && value.index() != 0);
    };
    for (int id = 0; id < 40; ++id) net->AddEventListener(ZNetEventRoom(id), reader);
    for (int id : {2, 4}) net->AddEventListener(ZNetEventSystem(id), reader);
    if (!seeded) return net;
    net->SetMyself(std::make_shared<ZNetUser>(1, "me", true));
    auto room = std::make_shared<ZNetRoom>(5, "room", 1);
    room->Joined();
    room->AddUser(net->MyselfUser());
    room->AddUser(std::make_shared<ZNetUser>(2, "two"));
    net->SetCurRoom(room);
    return net;
}

void Dispatch(ZNetObject& net, const Packet& frame) {
    uint16_t protocol = 0, command = 0;
    if (!frame.WatchUInt16(protocol, 4) || !frame.WatchUInt16(command, 6)) return;
    net.Dispatcher().DispatchEvent(protocol, command, &frame);
    if (ZNetRoomPtr room = net.CurRoom()) {
        // The model stays whole: the member table and its list agree.
        FUZZ_CHECK(room->UserList().size() == size_t(room->userManager.UserCount()));
        for (const ZNetUserPtr& user : room->UserList()) FUZZ_CHECK(room->GetUserById(user->Id()) == user);
    }
}

void ReceivePath(const uint8_t* data, size_t size, const BlowFish* cipher, uint8_t seed) {
    std::vector<Packet> frames;
    Receive(data, size, cipher, seed, frames);
    std::unique_ptr<ZNetObject> net = Connection(seed & 1);
    for (const Packet& frame : frames) {
        Dispatch(*net, frame);
        FUZZ_CHECK(frame.Length() >= HEADER_LENGTH && frame.Length() <= MAX_PACKET_SIZE);
        uint16_t length = 0;
        FUZZ_CHECK(frame.WatchUInt16(length, 0) && length == frame.Length());
        UnPacker reader;
        if (!reader.ParserPacket(frame)) continue;
        FUZZ_CHECK(reader.ByteArray().size() <= UnPacker::kMaxInflatedBody);
        ReadBody(reader);
    }
}

void SendPath(const uint8_t* data, size_t size, const BlowFish* cipher, uint8_t seed) {
    Packer packer;
    packer.PushByteArray(data, size);
    bool compress = seed & 1;
    auto packet = packer.MakePacket(uint16_t(2), uint16_t(seed), compress);
    if (!compress) FUZZ_CHECK(packet.has_value() == (size + HEADER_LENGTH <= size_t(MAX_PACKET_SIZE)));
    if (packet) FUZZ_CHECK(size <= UnPacker::kMaxInflatedBody);
    if (!packet) return;
    EncipherPacket(cipher, *packet);
    std::vector<Packet> frames;
    FUZZ_CHECK(Receive(packet->ByteArray(), size_t(packet->Length()), cipher, seed, frames));
    FUZZ_CHECK(frames.size() == 1);
    UnPacker reader;
    const bool parsed = reader.ParserPacket(frames[0]);
    // A reply too short for its result is dropped rather than read as success.
    if (size < 2 && UnPacker::CarriesResult(2, seed)) {
        FUZZ_CHECK(!parsed);
        return;
    }
    FUZZ_CHECK(parsed);
    FUZZ_CHECK(reader.GetHeader().m_sCmd == seed && reader.GetHeader().m_sVersion == 1);
    const auto& body = reader.ByteArray();
    const size_t readable = body.size() - size_t(reader.Offset());
    // Plain or inflated, the body ends with itself.
    FUZZ_CHECK(readable == size);
    FUZZ_CHECK(size == 0 || std::memcmp(body.data() + reader.Offset(), data, size) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

// Byte 0 picks the path and the cipher, byte 1 the piece sizes; the rest is the stream or the body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const BlowFish* cipher = (data[0] & 1) ? Cipher() : nullptr;
    if (data[0] & 2) SendPath(data + 2, size - 2, cipher, data[1]);
    else ReceivePath(data + 2, size - 2, cipher, data[1]);
    return 0;
}
