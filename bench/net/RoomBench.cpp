// Four clients in a room broadcasting 50-byte messages at 30 a second each: the round trip over
// loopback through the room server, beside the same frames encoded, cut and decoded in one
// process. Both paths must hand the same messages to the same listeners.
#include "net/FrameCutter.h"
#include "net/KeyHolder.h"
#include "net/ZNetObject.h"
#include "tools/room-server/RoomServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace ZNetSdk;
using namespace ZNetSdk::BinaryProtocol;
using Clock = std::chrono::steady_clock;

namespace {

// Both the number of peers and the size of the room. A broadcast reaches the other three, which is
// where the 3 in the message count of each tick comes from.
constexpr int kClients = 4;
constexpr double kTick = 1.0 / 30.0;

// A message whose binary form is 50 bytes.
NetDataObject Message(int sender, int tick) {
    // The padding is 50 - 3 - 8 - 8 - 6 = 25 characters. Longer keys or another field would change
    // the total, which the message_bytes counter reports. The results are sorted on "s", and "t"
    // tells one tick's message from the next.
    NetDataObject m;
    m.PutInt("s", sender);
    m.PutInt("t", tick);
    m.PutUtfString("p", std::string(50 - 3 - 8 - 8 - 6, 'x'));
    return m;
}

// A client that keeps every room message it hears. The listener captures this, so a Peer must stay
// at one address, and the vectors therefore hold it by unique_ptr. Nothing empties got, so it
// grows over the whole run.
struct Peer {
    ZNetObject net{[] { return 0.0; }};
    std::vector<NetDataObject> got;
    Peer() {
        net.AddEventListener(ZNetEventRoom::OBJECT_MESSAGE,
                             [this](const ZNetEventData& d) { got.push_back(d.GetObject("message")); });
    }
};

// Pumps all peers in turn until done() holds, for ten seconds at most. The condition is tested
// first, so one that is already true returns without pumping. There is no sleep between rounds,
// which keeps waiting time out of the measured round trip.
bool PumpUntil(std::vector<std::unique_ptr<Peer>>& peers, const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > end) return false;
        for (auto& p : peers) p->net.Pump(0);
    }
    return true;
}

// What the server and the receivers do with one broadcast, without a socket: the sender's frame
// enciphered, cut and read by the server, relayed as a notice, enciphered, cut and decoded.
struct InProcess {
    // The same key the server is given, and one cipher for every hop.
    std::unique_ptr<BlowFish> cipher = MakeFrameCipher(KeyHolder::GetKey());
    std::vector<std::unique_ptr<Peer>> peers;
    std::vector<int> ids;

    // Carries one message from sender to the three others. The payload is passed on as bytes and
    // not decoded on the server's side; the notice is built and enciphered once, then cut
    // separately for each receiver.
    void Relay(int sender, const NetDataObject& message) {
        BroadcastMessageRequest request(message);
        // Enciphering works on this copy, not on the packet the request holds.
        Packet out = *request.Message();
        EncipherPacket(cipher.get(), out);
        uint8_t buffer[4096];
        std::memcpy(buffer, out.ByteArray(), size_t(out.Length()));
        int count = out.Length();
        std::vector<Packet> frames;
        FrameCutter server_cutter(cipher.get());
        server_cutter.CutFrames(buffer, count, frames);
        UnPacker reader;
        reader.ParserPacket(frames[0]);
        uint16_t size = 0;
        // The payload's length comes first. Once it is popped, Offset() points at the payload
        // itself, which is what gets copied into the notice.
        reader.PopUInt16(size);
        BufferWriter notice;
        // The notice is the sender's id, the length and the unchanged payload, in that order.
        notice.PushUInt16(uint16_t(ids[size_t(sender)]));
        notice.PushUInt16(size);
        notice.PushByteArray(reader.ByteArray().data() + reader.Offset(), size);
        Packer packer;
        packer.PushByteArray(notice.ToByteArray().data(), notice.ToByteArray().size());
        Packet relayed = *packer.MakePacket(PROTOCOLS::room, CMD::room_msg_notify, true);
        EncipherPacket(cipher.get(), relayed);
        for (int r = 0; r < kClients; ++r) {
            // The sender does not hear its own message, so four relays make twelve deliveries a
            // tick, as over loopback.
            if (r == sender) continue;
            std::memcpy(buffer, relayed.ByteArray(), size_t(relayed.Length()));
            // The buffer, the count and the frames are renewed for each receiver, so each one cuts
            // the full enciphered notice and frames[0] is its own.
            count = relayed.Length();
            frames.clear();
            FrameCutter client_cutter(cipher.get());
            client_cutter.CutFrames(buffer, count, frames);
            peers[size_t(r)]->net.Dispatcher().DispatchEvent(2, 25, &frames[0]);
        }
    }
};

// Compares the messages by their encoded bytes, position by position, so the caller has to put
// both lists in the same order first.
bool Same(const std::vector<NetDataObject>& a, const std::vector<NetDataObject>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].ToBinary() != b[i].ToBinary()) return false;
    return true;
}

void BM_RoomBroadcastLoopbackVsInProcess(benchmark::State& state) {
    room_server::Options options;
    options.key = KeyHolder::GetKey();
    room_server::RoomServer server(options);
    std::string error;
    if (!server.Start(error)) return state.SkipWithError(error.c_str());

    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < kClients; ++i) {
        peers.push_back(std::make_unique<Peer>());
        // The port is asked of the server, which has started by now.
        peers.back()->net.Connect("127.0.0.1", server.Port());
    }
    if (!PumpUntil(peers, [&] {
            for (auto& p : peers)
                if (!p->net.IsConnected()) return false;
            return true;
        }))
        return state.SkipWithError("connect failed");
    for (int i = 0; i < kClients; ++i) peers[size_t(i)]->net.Send(LoginRequest("p" + std::to_string(i)));
    // A peer counts as logged in once it has a user of its own; the ids read further down depend
    // on that.
    if (!PumpUntil(peers, [&] {
            for (auto& p : peers)
                if (!p->net.MyselfUser()) return false;
            return true;
        }))
        return state.SkipWithError("login failed");
    peers[0]->net.Send(CreateRoomRequest("bench", "", 1, kClients, CreateRoomRequest::RoomType::open,
                                         CreateRoomRequest::RoomSwitchMasterType::Auto, ""));
    PumpUntil(peers, [&] { return peers[0]->net.CurRoom() != nullptr; });
    // The other peers join by this id, so the room has to exist before their requests are sent.
    const int room = peers[0]->net.CurRoom()->Id();
    for (int i = 1; i < kClients; ++i) peers[size_t(i)]->net.Send(JoinRoomRequest(room));
    // Waits until every peer sees all four members, not just its own entry. A broadcast sent
    // earlier could miss someone, and the wait for three messages each would then time out.
    if (!PumpUntil(peers, [&] {
            for (auto& p : peers)
                if (!p->net.CurRoom() || p->net.CurRoom()->UserCount() != kClients) return false;
            return true;
        }))
        return state.SkipWithError("join failed");

    InProcess local;
    for (int i = 0; i < kClients; ++i) {
        local.peers.push_back(std::make_unique<Peer>());
        // Indexed by sender in Relay, so the ids must be added in peer order.
        local.ids.push_back(peers[size_t(i)]->net.Myself().Id());
    }
    // The local peers know the same members, so messages name their senders alike.
    for (int i = 0; i < kClients; ++i) {
        auto& net = local.peers[size_t(i)]->net;
        net.SetMyself(peers[size_t(i)]->net.MyselfUser());
        net.SetCurRoom(peers[size_t(i)]->net.CurRoom());
    }

    double loopback_total = 0, local_total = 0;
    int tick = 0;
    bool agree = true;
    for (auto _ : state) {
        const auto tick_start = Clock::now();
        // The total since the start, because got is never emptied: 3 after tick 0, 6 after tick 1,
        // 180 after tick 59.
        const size_t want = size_t(3 * (tick + 1));
        for (int i = 0; i < kClients; ++i) peers[size_t(i)]->net.Send(BroadcastMessageRequest(Message(i, tick)));
        if (!PumpUntil(peers, [&] {
                for (auto& p : peers)
                    if (p->got.size() < want) return false;
                return true;
            }))
            return state.SkipWithError("messages lost");
        // Runs from the first send until the last peer has all its messages. Building the messages
        // is included, as it is in the in-process time.
        const double loopback = std::chrono::duration<double>(Clock::now() - tick_start).count();

        const auto local_start = Clock::now();
        for (int i = 0; i < kClients; ++i) local.Relay(i, Message(i, tick));
        const double in_process = std::chrono::duration<double>(Clock::now() - local_start).count();

        // Only the loopback time is reported as the iteration's; the in-process run, the
        // comparison and the pacing sleep stay out of it.
        state.SetIterationTime(loopback);
        loopback_total += loopback;
        local_total += in_process;
        ++tick;
        // The server relays each sender's messages in order but may interleave senders.
        for (int i = 0; i < kClients; ++i) {
            auto sorted = [](std::vector<NetDataObject> v) {
                // The sort is stable, so each sender's messages keep their order and a swap within
                // one sender still shows. Arrivals from senders 2, 0, 1 become 0, 1, 2. It works
                // on a copy and leaves got as it was.
                std::stable_sort(v.begin(), v.end(), [](const NetDataObject& a, const NetDataObject& b) {
                    return a.GetInt("s") < b.GetInt("s");
                });
                return v;
            };
            // Compares the whole history each tick. After one mismatch agree stays false and the
            // later comparisons are skipped.
            agree = agree && Same(sorted(peers[size_t(i)]->got), sorted(local.peers[size_t(i)]->got));
        }
        // Pace the room at 30 ticks a second.
        std::this_thread::sleep_until(tick_start + std::chrono::duration<double>(kTick));
    }
    if (!agree) state.SkipWithError("the loopback and in-process paths delivered different messages");
    // Mean time of a whole tick, four broadcasts and their twelve deliveries, not of a single
    // message.
    state.counters["loopback_us"] = loopback_total / tick * 1e6;
    state.counters["in_process_us"] = local_total / tick * 1e6;
    // How many times longer the trip through the sockets and the server takes than the same work
    // in process.
    state.counters["ratio"] = loopback_total / local_total;
    state.counters["message_bytes"] = double(Message(0, 0).ToBinary().size());
}
// Sixty ticks at 30 a second take about two seconds. Manual time is what makes the value given to
// SetIterationTime count.
BENCHMARK(BM_RoomBroadcastLoopbackVsInProcess)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

} // namespace
