/*
 * Serves a room-based game protocol over TCP from one background thread, and can on request send a
 * client broken or oddly timed frames. Bytes run from Accept through Read and Handle to the
 * request handlers, whose replies pass through Send, Queue and WriteNext. Sessions, users, rooms
 * and locks belong to the server's thread alone and so carry no mutex; the calls that change a
 * session post their work there and wait for it. The log of received frames has its own mutex and
 * the session count is atomic, so both can be read from outside. Start must succeed before the
 * knobs have any effect, and Stop drops all state.
 */
#include "tools/room-server/RoomServer.h"

#include "net/BlowFish.h"
#include "net/Buffer.h"
#include "net/FrameCutter.h"
#include "net/NetDataObject.h"
#include "net/Packer.h"

#include <asio.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace room_server {

using asio::ip::tcp;
using namespace ZNetSdk;
using namespace ZNetSdk::BinaryProtocol;

namespace {

constexpr uint16_t kSys = 1;
constexpr uint16_t kRoom = 2;
constexpr int kMaxRoomsPerPage = 30;  // 30 records of 110 bytes fit a frame uncompressed

// FaultName indexes this table by the enumerator's value and FaultFromName casts the position
// back, so the order here must be the order of Fault's enumerators.
const char* const kFaultNames[] = {"length-9", "length-4097", "split-frame", "two-in-one-write", "truncated-body",
                                   "corrupt-zlib", "inflate-bomb", "command-997", "command-999", "stall",
                                   "abrupt-close"};

uint16_t C(CMD command) { return ToWire(command); }

// A fixed-width ASCII field, cut to its width and padded with NUL bytes.
void PushFixed(BufferWriter& w, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        uint8_t b = i < text.size() ? uint8_t(text[i]) : 0;
        // Replacement works byte by byte: a two-byte UTF-8 character becomes two question marks
        // and still takes two places of the width.
        w.PushByte(b > 127 ? uint8_t('?') : b);
    }
}

// An object field relayed as the bytes the client sent: the server never decodes payloads.
bool PopBlock(BufferReader& r, std::vector<uint8_t>& block) {
    // The length is checked against the bytes left before the block is resized, so a length that
    // promises more than the frame holds fails without an allocation.
    uint16_t length = 0;
    if (!r.PopUInt16(length) || !r.CheckBytesLeft(length)) return false;
    block.resize(length);
    return r.PopByteArray(block.data(), length);
}

void PushBlock(BufferWriter& w, const std::vector<uint8_t>& block) {
    // Blocks come from PopBlock, whose length was itself 16 bits, so the cast loses nothing.
    w.PushUInt16(uint16_t(block.size()));
    w.PushByteArray(block.data(), block.size());
}

} // namespace

const char* FaultName(Fault fault) { return kFaultNames[int(fault)]; }

// The match is exact and case-sensitive; `fault` keeps its old value when no name fits.
bool FaultFromName(const std::string& name, Fault& fault) {
    for (int i = 0; i < int(std::size(kFaultNames)); ++i)
        if (name == kFaultNames[i]) {
            fault = Fault(i);
            return true;
        }
    return false;
}

// One client connection. Pending socket and timer callbacks hold a SessionPtr, so the object
// outlives its removal from the tables until the last of them has run.
struct Session {
    explicit Session(asio::io_context& io) : socket(io) {}
    tcp::socket socket;
    FrameCutter cutter;
    // Received bytes not yet cut into frames sit at the front, `count` of them, and Read appends
    // behind them. If they ever filled the array, the next read would have no room, deliver 0
    // bytes and end in Drop.
    std::array<uint8_t, 32768> buffer{};
    int count = 0;
    // Stays -1 until the first login; Handle ignores room requests while it is.
    int user_id = -1;
    std::string name;
    int room = -1;
    int seat = -1;
    // Kept when the user changes rooms, so Join can replay them to the members of the next one.
    std::map<uint16_t, std::vector<uint8_t>> vars;
    // Only Send looks at this. Requests are still read and carried out, and bytes handed straight
    // to Queue, as Inject and SendRaw do, still go out.
    bool stalled = false;
    bool echo = false;  // its broadcasts come back to it
    // Never goes back to false. Callbacks that were pending when the socket closed check it and
    // return.
    bool closed = false;
    // The delay counts from the moment the entry reaches the front of the outbox, not from when it
    // was queued.
    struct Write { std::vector<uint8_t> bytes; int delay_ms = 0; };
    // A deque, because push_back leaves references to its elements valid: async_write reads from
    // the front entry while Queue may be adding others.
    std::deque<Write> outbox;
    // True while a write or a delay is pending. It keeps the session to one write at a time,
    // without which the bytes of two frames could mix.
    bool writing = false;
    std::optional<asio::steady_timer> timer;
};
using SessionPtr = std::shared_ptr<Session>;

struct Room {
    int id = 0;
    int group = 0;
    int master = 0;
    int max_users = 4;
    std::string name, password, creator, comment;
    bool gaming = false;
    // Leave relies on this order: the front member is the one who inherits the room.
    std::vector<int> members;  // user ids in joining order
    // The setter's id stays with the object after the setter has left, and Join still reports it
    // to newcomers.
    std::map<uint16_t, std::pair<int, std::vector<uint8_t>>> vars;  // key: setter, object
};

struct RoomServer::State {
    explicit State(Options o) : options(std::move(o)) {}

    Options options;
    asio::io_context io;  // first: destroyed last, after every session it served
    // Keeps run() from returning when nothing is pending; Stop has to release it.
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    std::optional<tcp::acceptor> acceptor;
    std::thread thread;
    // Each session's FrameCutter gets the raw pointer, so this must be set before the first Accept
    // and not be replaced while sessions are reading.
    std::shared_ptr<const BlowFish> cipher;
    std::set<SessionPtr> sessions;
    // Logged-in sessions only, while `sessions` also holds connections that have not logged in.
    std::map<int, SessionPtr> users;
    std::map<int, Room> rooms;
    std::map<std::pair<int, std::string>, int> locks;  // (room, key): owner
    int next_user = 1;
    int next_room = 1;
    mutable std::mutex received_mutex;
    std::vector<ReceivedFrame> received;
    std::atomic<int> session_count{0};

    // Called on the server's thread, so the callback must not call back into anything that waits
    // for that thread, such as Stop or SetEcho.
    void Log(const std::string& text) const {
        if (options.log) options.log(text);
    }

    // Gives an empty vector when the packer makes no packet. Queue skips an empty vector; Send
    // logs it first.
    std::vector<uint8_t> Frame(uint16_t protocol, uint16_t command, const std::vector<uint8_t>& body) const {
        Packer packer;
        packer.PushByteArray(body.data(), body.size());
        std::optional<Packet> packet = packer.MakePacket(protocol, command, true);
        if (!packet) return {};
        EncipherPacket(cipher.get(), *packet);
        return std::vector<uint8_t>(packet->ByteArray(), packet->ByteArray() + packet->Length());
    }

    // A frame with its header and body as given (a wrong length or flag included), enciphered.
    std::vector<uint8_t> RawFrame(uint16_t length, uint16_t protocol, uint16_t command, uint16_t flag,
                                  const std::vector<uint8_t>& body) const {
        // Five 16-bit fields make the 10 header bytes, so a body of 40 asks for a packet of 50;
        // the request is capped at 4096. The length field written below is the caller's and need
        // not agree.
        Packet packet(int(std::min<size_t>(10 + body.size(), 4096)));
        packet.PushUInt16(length);
        packet.PushUInt16(1);
        packet.PushUInt16(protocol);
        packet.PushUInt16(command);
        packet.PushUInt16(flag);
        packet.PushByteArray(body.data(), int(body.size()));
        EncipherPacket(cipher.get(), packet);
        return std::vector<uint8_t>(packet.ByteArray(), packet.ByteArray() + packet.Length());
    }

    std::vector<uint8_t> MessageFrame(const std::string& key, const std::string& value) const {
        NetDataObject message;
        message.PutUtfString(key, value);
        BufferWriter body;
        // Sender 0 is no user's id, since ids start at 1.
        body.PushUInt16(0);
        body.PushObject(message);
        return Frame(kRoom, C(CMD::room_msg_notify), body.ToByteArray());
    }

    // ---- Writing ----

    void Queue(const SessionPtr& s, std::vector<uint8_t> bytes, int delay_ms = 0) {
        // Starts the chain only when it is idle; otherwise the running WriteNext reaches the new
        // entry in its turn.
        if (s->closed || bytes.empty()) return;
        s->outbox.push_back({std::move(bytes), delay_ms});
        if (!s->writing) WriteNext(s);
    }

    // Sends the front entry and calls itself from the completion callback until the outbox is
    // empty or the session closes.
    void WriteNext(const SessionPtr& s) {
        if (s->closed || s->outbox.empty()) {
            s->writing = false;
            return;
        }
        s->writing = true;
        if (int delay = s->outbox.front().delay_ms) {
            // Cleared before waiting, so the second pass over the same entry goes on to write it
            // instead of waiting again.
            s->outbox.front().delay_ms = 0;
            s->timer.emplace(io, std::chrono::milliseconds(delay));
            // The error code can be ignored: when Drop cancels the timer, WriteNext finds the
            // session closed and stops.
            s->timer->async_wait([this, s](const asio::error_code&) { WriteNext(s); });
            return;
        }
        const auto& bytes = s->outbox.front().bytes;
        asio::async_write(s->socket, asio::buffer(bytes), [this, s](const asio::error_code& ec, size_t) {
            if (ec) {
                Drop(s);
                return;
            }
            // Removed only once the write has finished, because the buffer given to async_write
            // points into this entry and does not own it.
            s->outbox.pop_front();
            WriteNext(s);
        });
    }

    void Send(const SessionPtr& s, uint16_t protocol, CMD command, const BufferWriter& body) {
        if (s->stalled) return;
        std::vector<uint8_t> frame = Frame(protocol, C(command), body.ToByteArray());
        if (frame.empty()) {
            Log("room-server: a reply " + std::to_string(C(command)) + " does not fit a frame; not sent");
            return;
        }
        Queue(s, std::move(frame));
    }

    // The default of -1 matches no user id, so everyone is told. Sending only queues, and asio
    // never runs a completion callback inside the call that starts it, so the member list cannot
    // change during the loop.
    void ToMembers(const Room& room, CMD command, const BufferWriter& body, int except = -1) {
        for (int id : room.members) {
            if (id == except) continue;
            auto it = users.find(id);
            if (it != users.end()) Send(it->second, kRoom, command, body);
        }
    }

    // ---- Connections ----

    void Accept() {
        // The session is created first because async_accept needs its socket to accept into; it
        // joins `sessions` only once a client has connected.
        auto s = std::make_shared<Session>(io);
        acceptor->async_accept(s->socket, [this, s](const asio::error_code& ec) {
            if (ec) {
                // Stop closes the acceptor, which ends the chain here; any other error is passed
                // over and the server goes on accepting.
                if (ec != asio::error::operation_aborted && acceptor && acceptor->is_open()) Accept();
                return;
            }
            asio::error_code ignored;
            // Small writes would otherwise be held back and merged, and the separate pieces of
            // SplitFrame might arrive as one.
            s->socket.set_option(tcp::no_delay(true), ignored);
            s->cutter = FrameCutter(cipher.get());
            sessions.insert(s);
            session_count = int(sessions.size());
            Read(s);
            Accept();
        });
    }

    void Read(const SessionPtr& s) {
        s->socket.async_read_some(asio::buffer(s->buffer.data() + s->count, s->buffer.size() - size_t(s->count)),
                                  [this, s](const asio::error_code& ec, size_t n) {
                                      // Drop or Stop may have closed the session while this read
                                      // was pending; its clean-up must not run again.
                                      if (s->closed) return;
                                      if (ec || n == 0) {
                                          Drop(s);
                                          return;
                                      }
                                      s->count += int(n);
                                      std::vector<Packet> frames;
                                      const bool ok = s->cutter.CutFrames(s->buffer.data(), s->count, frames);
                                      // Frames cut before a broken one are still handled; the
                                      // error is acted on after the loop.
                                      for (const Packet& frame : frames) {
                                          // A frame may close its own session, as a login does
                                          // when the fault set for logins is AbruptClose. The
                                          // frames behind it are then discarded.
                                          if (s->closed) return;
                                          Handle(s, frame);
                                      }
                                      if (!ok) {
                                          Log("room-server: frame error from user " + std::to_string(s->user_id));
                                          Drop(s);
                                          return;
                                      }
                                      if (!s->closed) Read(s);
                                  });
    }

    void Drop(SessionPtr s, bool reset = false) {  // a copy: the tables it leaves may hold the caller's
        if (s->closed) return;
        // Set before anything else, so the leave notice that would go to this very session is
        // discarded in Queue and a second Drop does nothing.
        s->closed = true;
        asio::error_code ignored;
        // Lingering for zero seconds makes close() reset the connection and discard unsent data
        // instead of ending it in an orderly way.
        if (reset) s->socket.set_option(asio::socket_base::linger(true, 0), ignored);
        s->socket.close(ignored);
        if (s->timer) s->timer->cancel();
        // Done while the user is still in `users`, so any id in a room's member list also has an
        // entry there.
        if (s->room >= 0) Leave(s, CMD::room_leave_notify);
        if (s->user_id >= 0) users.erase(s->user_id);
        sessions.erase(s);
        session_count = int(sessions.size());
    }

    // ---- Requests ----

    void Handle(const SessionPtr& s, const Packet& frame) {
        UnPacker reader;
        // A frame that cannot be parsed is skipped but the connection stays, unlike a cutting
        // error in Read, which ends it.
        if (!reader.ParserPacket(frame)) {
            Log("room-server: dropped a malformed frame");
            return;
        }
        const Header& h = reader.GetHeader();
        {
            // Every parsed frame is recorded before it is dispatched, including those no handler
            // answers. A connection's first login is recorded under user -1, since the id is given
            // later. The block ends before dispatch so that handlers run without the mutex.
            std::lock_guard<std::mutex> lock(received_mutex);
            const auto& data = reader.ByteArray();
            received.push_back({s->user_id, h.m_sProtocol, h.m_sCmd, h.m_sCompressType,
                                std::vector<uint8_t>(data.begin() + reader.Offset(), data.end())});
        }
        if (h.m_sProtocol == kSys) return HandleSys(s, h.m_sCmd, reader);
        if (h.m_sProtocol == kRoom && s->user_id >= 0) return HandleRoom(s, h.m_sCmd, reader);
    }

    void HandleSys(const SessionPtr& s, uint16_t command, UnPacker& r) {
        // Answered before login too; the reply is the system clock in milliseconds since its
        // epoch.
        if (command == C(CMD::sys_heartbeat)) {
            BufferWriter w;
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            w.PushUInt64(uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
            return Send(s, kSys, CMD::sys_heartbeat_res, w);
        }
        if (command == C(CMD::sys_login)) {
            std::string account, password, nickname;
            if (!r.PopText(account) || !r.PopText(password) || !r.PopText(nickname)) return;
            // A second login on the same connection keeps its user id and only changes the name.
            if (s->user_id < 0) {
                s->user_id = next_user++;
                users[s->user_id] = s;
            }
            s->name = nickname;
            BufferWriter w;
            w.PushUInt16(0);
            w.PushUInt16(uint16_t(s->user_id));
            w.PushText(nickname);
            Send(s, kSys, CMD::sys_login_res, w);
            // Comes after the login reply has been queued, so the fault's bytes follow it on the
            // wire.
            if (options.fault_on_login) Inject(*options.fault_on_login, s);
            return;
        }
    }

    // The pointer stays valid until that room is erased, since a std::map does not move its
    // elements. The result is null for room -1, as ids start at 1.
    Room* CurrentRoom(const SessionPtr& s) {
        auto it = rooms.find(s->room);
        return it == rooms.end() ? nullptr : &it->second;
    }

    // Both branches must write the same size: seven 16-bit fields are 14 bytes, and the texts add
    // 16 + 16 + 64, which makes 110. A change to the fields must also change the zero fill and
    // kMaxRoomsPerPage.
    void PushRoomInfo(BufferWriter& w, const Room* room) {
        if (!room) {
            for (int i = 0; i < 110; ++i) w.PushByte(0);
            return;
        }
        w.PushUInt16(uint16_t(room->id));
        w.PushUInt16(uint16_t(room->group));
        w.PushUInt16(uint16_t(room->master));
        w.PushUInt16(uint16_t(room->members.size()));
        w.PushUInt16(uint16_t(room->max_users));
        w.PushUInt16(room->gaming ? 1 : 0);
        w.PushUInt16(room->password.empty() ? 0 : 1);
        PushFixed(w, room->creator, 16);
        PushFixed(w, room->name, 16);
        PushFixed(w, room->comment, 64);
    }

    void RoomList(const SessionPtr& s, UnPacker& r) {
        uint16_t group = 0, page = 0, per_page = 0, type = 0;
        if (!r.PopUInt16(group) || !r.PopUInt16(page) || !r.PopUInt16(per_page) || !r.PopUInt16(type)) return;
        std::vector<const Room*> listed;
        for (auto& [id, room] : rooms) {
            if (room.group != group) continue;
            const bool full = int(room.members.size()) >= room.max_users;
            // Type 1 leaves out full rooms, type 2 also those already playing; any other value
            // lists the whole group.
            if (type == 1 && full) continue;
            if (type == 2 && (full || room.gaming)) continue;
            listed.push_back(&room);
        }
        // A page size of 0 becomes 1 and one of 100 becomes 30. With 31 rooms and 30 per page, the
        // division rounds up: (31 + 29) / 30 = 2 pages.
        const size_t per = std::clamp<size_t>(per_page, 1, kMaxRoomsPerPage);
        const size_t pages = (listed.size() + per - 1) / per;
        BufferWriter w;
        w.PushUInt16(page);
        w.PushUInt16(uint16_t(pages));
        w.PushUInt16(type);
        // Pages count from 0. With 31 rooms at 30 per page, page 1 runs from 30 to 31 and holds
        // one record; page 2 starts and ends at 31 and gives an empty list, not an error.
        const size_t first = std::min(listed.size(), size_t(page) * per);
        const size_t last = std::min(listed.size(), first + per);
        w.PushUInt16(uint16_t(last - first));
        for (size_t i = first; i < last; ++i) PushRoomInfo(w, listed[i]);
        Send(s, kRoom, CMD::room_drag_list_res, w);
    }

    void Create(const SessionPtr& s, UnPacker& r) {
        std::string name, password, comment;
        uint16_t group = 0, max_users = 0, type = 0, master_switch = 0;
        if (!r.PopText(name) || !r.PopText(password) || !r.PopUInt16(group) || !r.PopUInt16(max_users) ||
            !r.PopUInt16(type) || !r.PopUInt16(master_switch) || !r.PopText(comment))
            return;
        BufferWriter w;
        // Room ids travel as 16 bits and are not reused, so 65535 is the last one given out. This
        // check precedes Leave, so a refused user keeps the room they are in.
        if (int(rooms.size()) >= options.max_rooms || next_room > 0xFFFF) {
            w.PushUInt16(1);  // full
            w.PushUInt16(0);
            return Send(s, kRoom, CMD::room_create_res, w);
        }
        Room room;
        room.id = next_room++;
        room.group = group;
        room.master = s->user_id;
        // A limit of 0 is raised to 1; otherwise Join would find the new room full and turn its
        // creator away.
        room.max_users = std::max<int>(1, max_users);
        room.name = name;
        room.password = password;
        room.creator = s->name;
        room.comment = comment;
        const int id = room.id;
        if (s->room >= 0) Leave(s, CMD::room_leave_notify);
        rooms[id] = std::move(room);
        w.PushUInt16(0);
        w.PushUInt16(uint16_t(id));
        Send(s, kRoom, CMD::room_create_res, w);
        // The room is empty, not playing and given its own password, so the join succeeds. The
        // client gets room_create_res first, then room_join_res.
        Join(s, id, password);
    }

    void Join(const SessionPtr& s, int id, const std::string& password) {
        auto it = rooms.find(id);
        uint16_t result = 0;
        // The first match decides. Being in the room already comes before the full, playing and
        // password checks, so a repeated join of a full or running room still gets a 0.
        if (it == rooms.end()) result = 2;  // no_exist
        else if (s->room == id) result = 0;
        else if (int(it->second.members.size()) >= it->second.max_users) result = 1;  // full
        else if (it->second.gaming) result = 3;
        else if (!it->second.password.empty() && password != it->second.password) result = 4;
        BufferWriter reply;
        reply.PushUInt16(result);
        if (result != 0) {
            reply.PushUInt16(0);
            PushRoomInfo(reply, nullptr);
            return Send(s, kRoom, CMD::room_join_res, reply);
        }
        if (s->room == id) {  // already in: the reply again, no notices
            reply.PushUInt16(uint16_t(s->seat));
            PushRoomInfo(reply, &it->second);
            return Send(s, kRoom, CMD::room_join_res, reply);
        }
        if (s->room >= 0) Leave(s, CMD::room_leave_notify);
        // Leave can erase the old room from the map, so the target is looked up afresh.
        it = rooms.find(id);
        if (it == rooms.end()) return;
        Room& room = it->second;
        std::set<int> seats;
        // Collects the taken seats so that the lowest free one can be chosen: with 0 and 2 taken
        // the newcomer gets 1. The -1 of a member without a session blocks no seat.
        for (int member : room.members) seats.insert(users.count(member) ? users[member]->seat : -1);
        int seat = 0;
        while (seats.count(seat)) ++seat;
        // Added before the record is written, so the member count in the reply includes the
        // newcomer.
        room.members.push_back(s->user_id);
        s->room = id;
        s->seat = seat;
        reply.PushUInt16(uint16_t(seat));
        PushRoomInfo(reply, &room);
        Send(s, kRoom, CMD::room_join_res, reply);

        // The newcomer learns every member and their variables; the others learn the newcomer.
        for (int member : room.members) {
            if (member == s->user_id || !users.count(member)) continue;
            const SessionPtr& m = users[member];
            BufferWriter notice;
            notice.PushUInt16(uint16_t(m->user_id));
            notice.PushText(m->name);
            notice.PushUInt16(uint16_t(m->seat));
            Send(s, kRoom, CMD::room_join_notify, notice);
            // Follows that member's join notice, so the client knows the user before it hears of
            // their variables.
            for (auto& [key, block] : m->vars) Send(s, kRoom, CMD::room_user_var_notify, VarNotice(m->user_id, key, block));
        }
        for (auto& [key, var] : room.vars) Send(s, kRoom, CMD::room_var_notify, VarNotice(var.first, key, var.second));
        BufferWriter arrival;
        arrival.PushUInt16(uint16_t(s->user_id));
        arrival.PushText(s->name);
        arrival.PushUInt16(uint16_t(seat));
        ToMembers(room, CMD::room_join_notify, arrival, s->user_id);
        for (auto& [key, block] : s->vars) ToMembers(room, CMD::room_user_var_notify, VarNotice(s->user_id, key, block), s->user_id);
    }

    // The shared layout of the room variable, user variable and user status notices: user id, key,
    // then the block behind its length.
    static BufferWriter VarNotice(int user, uint16_t key, const std::vector<uint8_t>& block) {
        BufferWriter w;
        w.PushUInt16(uint16_t(user));
        w.PushUInt16(key);
        PushBlock(w, block);
        return w;
    }

    // Takes the user out of its room, telling every member (the user too, when its socket is
    // open); the next member becomes master when the master goes; an empty room goes.
    void Leave(const SessionPtr& s, CMD notice) {
        // Looked up before the session's room is cleared, since CurrentRoom goes by that field.
        Room* room = CurrentRoom(s);
        s->room = -1;
        s->seat = -1;
        if (!room) return;
        BufferWriter w;
        w.PushUInt16(uint16_t(s->user_id));
        // Sent before the user is taken off the list, which is how the leaving or kicked user
        // hears of it as well.
        ToMembers(*room, notice, w);
        room->members.erase(std::remove(room->members.begin(), room->members.end(), s->user_id), room->members.end());
        // Releases the locks this user held in the room, so others can take them; erase returns
        // the next position, which keeps the loop valid.
        for (auto it = locks.begin(); it != locks.end();)
            it = (it->first.first == room->id && it->second == s->user_id) ? locks.erase(it) : std::next(it);
        if (room->members.empty()) {
            // `room` points at nothing after this, so the function must return.
            rooms.erase(room->id);
            return;
        }
        if (room->master == s->user_id) {
            // With members 4, 7 and 9 and master 4 leaving, 7 takes over.
            room->master = room->members.front();
            BufferWriter m;
            m.PushUInt16(uint16_t(room->master));
            ToMembers(*room, CMD::room_creater_notify, m);
        }
    }

    // Requests whose fields run short, or that need a room the user does not have, are mostly
    // ignored without a reply. Locking, unlocking and destroying report refusal with a result of
    // 1.
    void HandleRoom(const SessionPtr& s, uint16_t command, UnPacker& r) {
        Room* room = CurrentRoom(s);
        switch (CMD(command)) {
        case CMD::room_drag_list: return RoomList(s, r);
        case CMD::room_create: return Create(s, r);
        case CMD::room_join: {
            uint16_t id = 0;
            std::string password;
            if (!r.PopUInt16(id) || !r.PopText(password)) return;
            return Join(s, id, password);
        }
        case CMD::room_leave: return Leave(s, CMD::room_leave_notify);
        case CMD::room_kick_user: {
            uint16_t target = 0;
            if (!room || !r.PopUInt16(target) || room->master != s->user_id || target == s->user_id) return;
            if (std::find(room->members.begin(), room->members.end(), target) == room->members.end()) return;
            // Uses Leave with a different notice, so a kick frees seat and locks just as leaving
            // does. The target is a member and therefore in `users`, so the lookup cannot insert
            // an empty entry.
            return Leave(users[target], CMD::room_kick_user_notify);
        }
        case CMD::room_rename: {
            std::string name;
            if (!room || !r.PopText(name)) return;
            room->name = name;
            BufferWriter w;
            w.PushUInt16(uint16_t(s->user_id));
            w.PushText(name);
            return ToMembers(*room, CMD::room_rename_notify, w);
        }
        case CMD::room_set_var: {
            uint16_t key = 0;
            std::vector<uint8_t> block;
            if (!room || !r.PopUInt16(key) || !PopBlock(r, block)) return;
            // Replaces the setter along with the object: the last writer counts as the owner of
            // the value.
            room->vars[key] = {s->user_id, block};
            return ToMembers(*room, CMD::room_var_notify, VarNotice(s->user_id, key, block));
        }
        case CMD::room_set_user_var:
        case CMD::room_set_user_status: {
            uint16_t key = 0;
            std::vector<uint8_t> block;
            if (!r.PopUInt16(key) || !PopBlock(r, block)) return;
            const bool status = CMD(command) == CMD::room_set_user_status;
            // A variable is kept for later replay; a status is only passed on, so someone who
            // joins afterwards does not learn it.
            if (!status) s->vars[key] = block;
            const CMD notice = status ? CMD::room_user_status_notify : CMD::room_user_var_notify;
            // The setter hears its own change too.
            if (room) return ToMembers(*room, notice, VarNotice(s->user_id, key, block));
            // Outside a room the setter alone gets the notice.
            return Send(s, kRoom, notice, VarNotice(s->user_id, key, block));
        }
        case CMD::room_send_msg: {
            uint16_t target = 0;
            std::vector<uint8_t> block;
            // The target may be in another room or in none. Checking `users` first also keeps the
            // operator[] below from inserting a null session.
            if (!r.PopUInt16(target) || !PopBlock(r, block) || !users.count(target)) return;
            BufferWriter w;
            w.PushUInt16(uint16_t(s->user_id));
            PushBlock(w, block);
            return Send(users[target], kRoom, CMD::room_msg_notify, w);
        }
        case CMD::room_broadcast_msg: {
            std::vector<uint8_t> block;
            if (!room || !PopBlock(r, block)) return;
            BufferWriter w;
            w.PushUInt16(uint16_t(s->user_id));
            PushBlock(w, block);
            return ToMembers(*room, CMD::room_msg_notify, w, s->echo ? -1 : s->user_id);  // back to its sender only by the knob
        }
        case CMD::room_lock_req:
        case CMD::room_unlock_req: {
            std::string key;
            if (!r.PopText(key)) return;
            const bool lock = CMD(command) == CMD::room_lock_req;
            const auto slot = std::make_pair(s->room, key);
            auto it = locks.find(slot);
            uint16_t result = 1;
            // Nobody waits for a lock: the answer is 0 when granted and 1 when another user holds
            // it. Asking again for a lock one already holds is granted, and only the holder can
            // release it.
            if (lock && (it == locks.end() || it->second == s->user_id)) {
                locks[slot] = s->user_id;
                result = 0;
            } else if (!lock && it != locks.end() && it->second == s->user_id) {
                locks.erase(it);
                result = 0;
            }
            BufferWriter w;
            w.PushUInt16(result);
            w.PushText(key);
            return Send(s, kRoom, lock ? CMD::room_lock_res : CMD::room_unlock_res, w);
        }
        case CMD::room_start: {
            if (!room) return;
            // From here Join answers newcomers with 3, and type 2 room lists leave the room out.
            room->gaming = true;
            BufferWriter w;
            w.PushUInt16(uint16_t(s->user_id));
            return ToMembers(*room, CMD::room_start_notify, w);
        }
        case CMD::room_destroy: {
            BufferWriter w;
            if (!room || room->master != s->user_id) {
                w.PushUInt16(1);
                return Send(s, kRoom, CMD::room_destroy_res, w);
            }
            w.PushUInt16(0);
            Send(s, kRoom, CMD::room_destroy_res, w);
            ToMembers(*room, CMD::room_destroy_notify, BufferWriter(), s->user_id);
            // Clears the members directly instead of calling Leave, which would send leave notices
            // and name new masters for a room that is going. It must precede the erase, since the
            // loop reads the room's member list.
            for (int member : room->members)
                if (users.count(member)) users[member]->room = -1, users[member]->seat = -1;
            rooms.erase(room->id);
            return;
        }
        case CMD::room_set_create_param: {
            uint16_t id = 0;
            std::string comment;
            // The id must name the sender's own room; a different one is ignored.
            if (!room || !r.PopUInt16(id) || !r.PopText(comment) || id != room->id) return;
            room->comment = comment;
            BufferWriter w;
            w.PushUInt16(uint16_t(s->user_id));
            w.PushText(comment);
            return ToMembers(*room, CMD::room_create_param_change, w);
        }
        default: return;
        }
    }

    // ---- Faults ----

    std::vector<uint8_t> Sentinel(Fault fault) const { return MessageFrame(kSentinelKey, FaultName(fault)); }

    // Everything goes through Queue, so faults reach a stalled session too. The split, paired,
    // truncated, zlib and command cases end with a Sentinel naming the fault, a valid frame that
    // shows the client read past it. The two length cases, Stall and AbruptClose send none.
    void Inject(Fault fault, const SessionPtr& s) {
        // Joins two frames into one buffer, so that a single write carries both.
        auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        switch (fault) {
        case Fault::Length9:
        case Fault::Length4097: {
            const uint16_t length = fault == Fault::Length9 ? 9 : 4097;
            // A good frame leads in the same write, so a client must deliver it even though the
            // next header is invalid: 9 is less than the 10-byte header and 4097 is one above
            // 4096.
            Queue(s, cat(MessageFrame("before", FaultName(fault)), RawFrame(length, kRoom, C(CMD::room_msg_notify), 0, {})));
            return;
        }
        case Fault::SplitFrame: {
            const auto a = MessageFrame("split", "after 12 bytes");
            const auto b = MessageFrame("split", "after 4 bytes");
            // The first 12 bytes hold the whole 10-byte header and two bytes of body, while the 4
            // bytes of the second frame end inside its header. The 30 ms pauses keep the pieces
            // apart.
            Queue(s, {a.begin(), a.begin() + 12});
            Queue(s, {a.begin() + 12, a.end()}, 30);
            Queue(s, {b.begin(), b.begin() + 4}, 30);
            Queue(s, {b.begin() + 4, b.end()}, 30);
            Queue(s, Sentinel(fault), 30);
            return;
        }
        case Fault::TwoInOneWrite:
            Queue(s, cat(MessageFrame("pair", "first"), MessageFrame("pair", "second")));
            Queue(s, Sentinel(fault));
            return;
        case Fault::TruncatedBody: {
            BufferWriter join;  // ok, seat, then 40 of the record's 110 bytes
            join.PushUInt16(0);
            join.PushUInt16(1);
            for (int i = 0; i < 40; ++i) join.PushByte(uint8_t(i));
            // Frame builds the header from the body it is given, so the framing is correct in all
            // three cases and only the fields inside end early.
            Queue(s, Frame(kRoom, C(CMD::room_join_res), join.ToByteArray()));
            BufferWriter notice;  // a nickname of 20 bytes that brings 3
            notice.PushUInt16(7);
            notice.PushUInt16(20);
            notice.PushByteArray(reinterpret_cast<const uint8_t*>("abc"), 3);
            Queue(s, Frame(kRoom, C(CMD::room_join_notify), notice.ToByteArray()));
            BufferWriter login;  // ok, and nothing of the user id or nickname
            login.PushUInt16(0);
            Queue(s, Frame(kSys, C(CMD::sys_login_res), login.ToByteArray()));
            Queue(s, Sentinel(fault));
            return;
        }
        case Fault::CorruptZlib:
            // The length is honest, 10 + 40 = 50, and flag 1 marks the body as compressed. A zlib
            // stream has 8 in the low four bits of its first byte and 0xAB has 11, so inflating
            // fails at once.
            Queue(s, RawFrame(50, kRoom, C(CMD::room_msg_notify), 1, std::vector<uint8_t>(40, 0xAB)));
            Queue(s, Sentinel(fault));
            return;
        case Fault::InflateBomb: {
            // Three MiB of zeros, 3145728 bytes, shrink to roughly 3 KB at zlib's best ratio of
            // about 1000 to 1, so a frame within the 4096 limit unpacks to far more than a frame
            // can hold.
            std::vector<uint8_t> zeros(size_t(3) << 20, 0);
            uLongf size = compressBound(uLong(zeros.size()));
            std::vector<uint8_t> stream(size);
            compress2(stream.data(), &size, zeros.data(), uLong(zeros.size()), Z_BEST_COMPRESSION);
            // compress2 has put the real size into `size`, which until then held the upper bound.
            stream.resize(size);
            Queue(s, RawFrame(uint16_t(10 + stream.size()), kRoom, C(CMD::room_msg_notify), 1, stream));
            Queue(s, Sentinel(fault));
            return;
        }
        case Fault::Command997:
        case Fault::Command999:
            Queue(s, Frame(kSys, fault == Fault::Command997 ? 997 : 999, {}));
            Queue(s, Sentinel(fault));
            return;
        // Lasts until SetStalled turns it off.
        case Fault::Stall: s->stalled = true; return;
        case Fault::AbruptClose: Drop(s, true); return;
        }
    }

    // Runs on the server's thread and returns once it has: a knob is in force when it returns.
    template <class F> void OnSession(int user_id, F&& f) {
        std::promise<void> done;
        // Capturing `f` and `done` by reference works only because this function waits until the
        // posted work has finished.
        asio::post(io, [this, user_id, &f, &done] {
            auto it = users.find(user_id);
            // Passes its own SessionPtr, because `f` may drop the session and so erase the entry
            // `it` points to. An unknown user is skipped, and the caller is released all the same.
            if (it != users.end()) f(SessionPtr(it->second));
            done.set_value();
        });
        // Must not be reached from the server's own thread, which would then wait for itself.
        done.get_future().wait();
    }
};

RoomServer::RoomServer(Options options) : options_(std::move(options)) {}

RoomServer::~RoomServer() { Stop(); }

bool RoomServer::Start(std::string& error) {
    // Starting twice is harmless: the second call reports success and ignores `error`. On failure
    // the new state is discarded and `state_` stays empty, so Start can be tried again.
    if (state_) return true;
    auto state = std::make_shared<State>(options_);
    state->cipher = MakeFrameCipher(options_.key);
    asio::error_code ec;
    const asio::ip::address address = asio::ip::make_address(options_.bind, ec);
    if (ec) {
        error = "bad bind address " + options_.bind + ": " + ec.message();
        return false;
    }
    state->acceptor.emplace(state->io);
    const tcp::endpoint endpoint(address, options_.port);
    state->acceptor->open(endpoint.protocol(), ec);
    // Lets a restarted server bind a port whose old connections are still winding down. Each step
    // runs only if the one before succeeded, so `ec` keeps the first failure.
    if (!ec) state->acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) state->acceptor->bind(endpoint, ec);
    if (!ec) state->acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port) + ": " + ec.message();
        return false;
    }
    // Asked of the socket rather than copied from the options, since port 0 lets the system
    // choose.
    port_ = state->acceptor->local_endpoint().port();
    state->Accept();
    // The thread borrows a raw pointer; Stop joins it before releasing the state.
    state->thread = std::thread([s = state.get()] { s->io.run(); });
    state_ = std::move(state);
    return true;
}

// The order matters: sockets close on the server's thread, then the loop is stopped and joined,
// and only then is the state destroyed. The recorded frames go with it.
void RoomServer::Stop() {
    if (!state_) return;
    State* s = state_.get();
    std::promise<void> done;
    asio::post(s->io, [s, &done] {
        asio::error_code ignored;
        s->acceptor->close(ignored);
        for (const SessionPtr& session : std::vector<SessionPtr>(s->sessions.begin(), s->sessions.end())) {
            // Set by hand instead of through Drop, so clients get no leave notices while
            // everything closes. Callbacks still pending see the flag and return.
            session->closed = true;
            session->socket.close(ignored);
            if (session->timer) session->timer->cancel();
        }
        s->sessions.clear();
        s->users.clear();
        done.set_value();
    });
    done.get_future().wait();
    s->guard.reset();
    // Ends run() even if cancelled callbacks are still queued; those are destroyed with the
    // io_context.
    s->io.stop();
    s->thread.join();
    state_.reset();
}

void RoomServer::Inject(Fault fault, int user_id) {
    if (!state_) return;
    State* s = state_.get();
    s->OnSession(user_id, [s, fault](const SessionPtr& session) { s->Inject(fault, session); });
}

void RoomServer::SetStalled(int user_id, bool stalled) {
    if (state_) state_->OnSession(user_id, [stalled](const SessionPtr& session) { session->stalled = stalled; });
}

void RoomServer::SetEcho(int user_id, bool echo) {
    if (state_) state_->OnSession(user_id, [echo](const SessionPtr& session) { session->echo = echo; });
}

void RoomServer::SendRaw(int user_id, std::vector<std::vector<uint8_t>> writes) {
    if (!state_) return;
    State* s = state_.get();
    s->OnSession(user_id, [s, writes = std::move(writes)](const SessionPtr& session) {
        // The bytes go out as given, neither framed nor enciphered here. The first entry is sent
        // without a pause and each later one 30 ms after the one before, which keeps them separate
        // writes.
        for (size_t i = 0; i < writes.size(); ++i) s->Queue(session, writes[i], i ? 30 : 0);
    });
}

std::vector<uint8_t> RoomServer::MakeFrame(uint16_t protocol, uint16_t command, const std::vector<uint8_t>& body) const {
    if (state_) return state_->Frame(protocol, command, body);
    // Without a running server a temporary state with just a cipher is enough, because Frame uses
    // nothing else. With one, Frame runs on the caller's thread and only reads the cipher.
    State scratch(options_);
    scratch.cipher = MakeFrameCipher(options_.key);
    return scratch.Frame(protocol, command, body);
}

std::vector<ReceivedFrame> RoomServer::Received() const {
    if (!state_) return {};
    std::lock_guard<std::mutex> lock(state_->received_mutex);
    // Returns a copy made under the lock, so later frames do not change what the caller holds.
    return state_->received;
}

void RoomServer::ClearReceived() {
    if (!state_) return;
    std::lock_guard<std::mutex> lock(state_->received_mutex);
    state_->received.clear();
}

// Counts connections that have not logged in too.
int RoomServer::SessionCount() const { return state_ ? state_->session_count.load() : 0; }

} // namespace room_server
