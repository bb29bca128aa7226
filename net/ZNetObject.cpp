/*
 * Runs one connection to the room server across two threads. The worker thread does the
 * connecting, reading and writing, cuts the byte stream into frames and puts them, with its own
 * state changes, into a ring. The owner's thread calls Pump, which empties the ring, passes each
 * entry to the listeners through the dispatcher and then takes the heartbeat step. The atomic
 * status is what both sides agree on, and requests from the owner reach the socket as tasks posted
 * to the worker. Without regular calls to Pump no frame is dispatched and no heartbeat goes out.
 */
#include "net/ZNetObject.h"

#include "net/BlowFish.h"
#include "net/CircleBuffer.h"
#include "net/FrameCutter.h"
#include "net/KeyHolder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <asio.hpp>

#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

using namespace ZNetSdk;
using namespace ZNetSdk::BinaryProtocol;
using asio::ip::tcp;
using TYPE = Event::TYPE;

const char* StatusName(STATUS status) {
    switch (status) {
    case STATUS::kReady: return "kReady";
    case STATUS::kConnecting: return "kConnecting";
    case STATUS::kConnected: return "kConnected";
    case STATUS::kClosed: return "kClosed";
    }
    return "kUnknown";
}

// The thread the socket's completions run on; one per connection object, started by Connect.
struct ZNetObject::Worker {
    asio::io_context io;
    // Keeps run() from returning while nothing is pending, so the thread outlives the gaps between
    // connections.
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    std::thread thread;
};

// Everything the worker touches. Completions hold it, so one that is still pending when the
// connection object goes away runs on this, never on the freed object.
struct ZNetObject::Link : std::enable_shared_from_this<ZNetObject::Link> {
    asio::io_context* io = nullptr;
    std::optional<tcp::socket> socket;  // worker thread only
    // Goes from kReady to kConnecting to kConnected, then to kClosed while a disconnect is under
    // way, and back to kReady. Steps that both threads could race for use compare_exchange, so
    // only one of them wins.
    std::atomic<STATUS> status{STATUS::kReady};
    std::atomic<bool> inited{false};
    std::atomic<bool> released{false};
    std::shared_ptr<const BlowFish> cipher;  // read-only once made
    FrameCutter cutter;                      // holds the decrypt-pending flag
    std::array<uint8_t, DefaultBufferSize> recv{};
    // Bytes at the front of recv that have not yet been cut into a frame.
    int rcv_length = 0;
    CircleBuffer<Event, kEventRingSize> ring;
    // Events that met a full ring and are not frames: a close is never lost.
    std::atomic<uint32_t> held{0};
    std::deque<std::unique_ptr<Packet>> outbox;  // worker thread only
    // True from the start of a write until the outbox is empty; it keeps a second async_write from
    // starting on the same socket.
    bool writing = false;
    // The log is the owner's; the worker leaves its lines here for the next Pump.
    std::mutex log_mutex;
    std::vector<std::pair<engine::LogLevel, std::string>> log_lines;

    void Later(engine::LogLevel level, std::string text) {
        std::lock_guard<std::mutex> lock(log_mutex);
        log_lines.emplace_back(level, std::move(text));
    }

    void Queue(TYPE type, std::unique_ptr<Packet> packet = nullptr) {
        if (released) return;
        Event event;
        event.m_type = type;
        event.m_packet = std::move(packet);
        // When the ring is full, the code below still needs the packet in this event for its
        // warning.
        if (ring.write(event)) return;
        if (type == TYPE::kPacked) {
            uint16_t protocol = 0, command = 0;
            event.m_packet->WatchUInt16(protocol, 4);
            event.m_packet->WatchUInt16(command, 6);
            Later(engine::LogLevel::Warning, "ZNetObject: the event ring is full; dropped frame " +
                                                 std::to_string(protocol) + "/" + std::to_string(command) + " of " +
                                                 std::to_string(event.m_packet->Length()) + " bytes");
            return;
        }
        // One bit per event type, so the same event held twice before a Pump is handled once.
        held.fetch_or(1u << unsigned(type));
    }

    void StartReceive() {
        // New bytes go behind the part of a frame already held, so a frame split over several
        // reads comes together in place.
        socket->async_read_some(asio::buffer(recv.data() + rcv_length, recv.size() - size_t(rcv_length)),
                                [self = shared_from_this()](const asio::error_code& ec, size_t n) { self->OnReceive(ec, n); });
    }

    void OnReceive(const asio::error_code& ec, size_t n) {
        if (released || status != STATUS::kConnected || !socket || !socket->is_open()) return;
        if (ec || n == 0) {
            // The worker only reports the end of the stream. The owner's Pump turns this into
            // SystemClose, which changes the status; no further read is started meanwhile.
            Queue(TYPE::kSystemClose);
            return;
        }
        rcv_length += int(n);
        for (;;) {
            // Zero means the frame is not complete yet, a negative value a broken stream, anything
            // else the length of the frame at the front. With 50 bytes held and a frame of 30, the
            // frame is queued, the other 20 move to the front and are checked again, since one
            // read can bring several frames.
            const int length = cutter.OnCheckPacket(recv.data(), rcv_length);
            if (length == 0) break;
            if (length < 0) {
                Later(engine::LogLevel::Error, "!!!!!!!!!!!!!!!!!!!!!!!!!!!!packet error!!!!!!!!!!!!!!!");
                Queue(TYPE::kSystemClose);
                return;
            }
            Queue(TYPE::kPacked, std::make_unique<Packet>(recv.data(), length));
            rcv_length -= length;
            if (rcv_length > 0) std::memmove(recv.data(), recv.data() + length, size_t(rcv_length));
        }
        StartReceive();
    }

    void WriteNext() {
        writing = true;
        // The outbox must not be empty here. The packet stays at its front until the write
        // completes, because asio::buffer only points at its bytes.
        const Packet& front = *outbox.front();
        asio::async_write(*socket, asio::buffer(front.ByteArray(), size_t(front.Length())),
                          [self = shared_from_this()](const asio::error_code& ec, size_t) {
                              if (ec || self->status == STATUS::kClosed || !self->socket) {
                                  if (ec && ec != asio::error::operation_aborted && self->status != STATUS::kClosed)
                                      self->Later(engine::LogLevel::Warning, "ZNetObject: send failed: " + ec.message());
                                  // The frames still waiting are dropped with the failed one. No
                                  // close event is queued from here.
                                  self->outbox.clear();
                                  self->writing = false;
                                  return;
                              }
                              self->outbox.pop_front();
                              if (self->outbox.empty()) self->writing = false;
                              else self->WriteNext();
                          });
    }

    // The end of a disconnect, on the worker: the socket goes, the event is queued, the object is
    // ready again with its heartbeat off.
    void Disconnect(TYPE event, bool shutdown) {
        if (socket) {
            asio::error_code ignored;
            if (shutdown) socket->shutdown(tcp::socket::shutdown_both, ignored);
            socket->close(ignored);
            socket.reset();
        }
        // The status is set last. Once it reads kReady, the owner may replace the cipher or
        // connect again, so the socket must be gone by then, and a later write to inited could
        // undo an Initialize. The heartbeat stays off until Initialize is called again.
        Queue(event);
        inited = false;
        status = STATUS::kReady;
    }
};

ZNetObject::ZNetObject(Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return engine::Time::ScaledTime(); })),
      link_(std::make_shared<Link>()) {
    Initialize();
}

ZNetObject::~ZNetObject() {
    *alive_ = false;
    // Set before the join, so a completion that is still running queues nothing more. The log is
    // flushed after the join, when no more lines can arrive.
    link_->released = true;
    if (worker_) {
        worker_->guard.reset();
        worker_->io.stop();
        if (worker_->thread.joinable()) worker_->thread.join();
    }
    // The worker has stopped: nothing else touches the socket now.
    if (link_->socket) {
        // The socket uses the worker's io_context and so has to go before it.
        asio::error_code ignored;
        link_->socket->close(ignored);
        link_->socket.reset();
    }
    FlushWorkerLog();
    link_.reset();
    worker_.reset();  // drops the completions that never ran, and with them the last hold on the link
}

// May be called again for a later connection: the dispatcher and the time manager are kept, and so
// are the listeners. The silence of the server is counted anew from this moment.
void ZNetObject::Initialize() {
    if (!dispatcher) dispatcher = std::make_unique<ZEventDispatcher>(this);
    if (!time_manager) time_manager = std::make_unique<ZNetTimeManager>(this);
    link_->inited = true;
    m_reverse_heart_time = GameClock();
    // The worker reads the cipher only while a socket is up.
    if (link_->status == STATUS::kReady) {
        // The cutter holds a plain pointer to the cipher, so the two are replaced together.
        link_->cipher = MakeFrameCipher(KeyHolder::GetKey());
        link_->cutter = FrameCutter(link_->cipher.get());
    }
}

STATUS ZNetObject::GetStatus() const { return link_->status; }
bool ZNetObject::IsConnected() const { return link_->status == STATUS::kConnected; }
bool ZNetObject::Inited() const { return link_->inited; }
size_t ZNetObject::PendingEvents() const { return link_->ring.Count(); }
int ZNetObject::HeldEvents() const { return __builtin_popcount(link_->held.load()); }
float ZNetObject::GameClock() const { return float(clock_()); }

// Without a current user this is a shared blank user with id -1, so callers need no null check.
const ZNetUser& ZNetObject::Myself() const {
    static const ZNetUser nobody;
    return cur_user ? *cur_user : nobody;
}

// The thread is started once and serves later connections too.
void ZNetObject::StartWorker() {
    if (worker_) return;
    worker_ = std::make_unique<Worker>();
    link_->io = &worker_->io;
    worker_->thread = std::thread([io = &worker_->io] { io->run(); });
}

// Does nothing unless the status is kReady. The name is resolved on the calling thread, which
// waits for the answer; only the connecting itself is left to the worker.
void ZNetObject::Connect(const std::string& host, int port) {
    if (link_->status != STATUS::kReady) return;
    link_->status = STATUS::kConnecting;
    StartWorker();
    asio::error_code ec;
    tcp::resolver resolver(worker_->io);
    tcp::resolver::results_type results;
    // A port out of range, such as 70000, skips the lookup and ends in the same failure branch
    // with the text "no such address".
    if (port >= 0 && port <= 0xFFFF) results = resolver.resolve(host, std::to_string(port), ec);
    if (port < 0 || port > 0xFFFF || ec || results.empty()) {
        link_->status = STATUS::kReady;
        engine::Log::Warning("ZNetObject: cannot connect to ", host, ":", port, ": ",
                             ec ? ec.message() : std::string("no such address"));
        // Raised from within Connect, not by a later Pump. The status is already kReady again, so
        // a listener may call Connect at once.
        DispatchOwn(ZNetEventSystem::GetHostAddresses_Error);
        return;
    }
    const bool v6 = results.begin()->endpoint().address().is_v6();
    engine::Log::Info(v6 ? "Connect InterNetworkV6" : "Connect InterNetwork");
    std::vector<tcp::endpoint> endpoints;
    for (const auto& entry : results) endpoints.push_back(entry.endpoint());

    asio::post(worker_->io, [link = link_, endpoints = std::move(endpoints), v6] {
        // Close may have been called between the post and this task.
        if (link->released || link->status != STATUS::kConnecting) return;
        link->socket.emplace(*link->io);
        asio::error_code error;
        link->socket->open(v6 ? tcp::v6() : tcp::v4(), error);
        if (error) {
            // Any failure to connect is reported this way, not just a timeout. The status stays
            // kConnecting, and Close brings it back to kReady.
            link->Queue(TYPE::kConnectTimeout);
            return;
        }
        // A new connection starts with an empty buffer and the first frame still to decipher.
        link->rcv_length = 0;
        link->cutter.Reset();
        asio::async_connect(*link->socket, endpoints, [link](const asio::error_code& result, const tcp::endpoint&) {
            if (link->released) return;
            if (result) {
                if (link->status == STATUS::kConnecting) link->Queue(TYPE::kConnectTimeout);
                return;
            }
            STATUS expected = STATUS::kConnecting;
            if (!link->status.compare_exchange_strong(expected, STATUS::kConnected)) return;  // closed meanwhile
            asio::error_code ignored;
            link->socket->set_option(tcp::no_delay(true), ignored);
            // Queued before the first read starts, so it stands ahead of the connection's frames
            // in the ring.
            link->Queue(TYPE::kConnected);
            link->StartReceive();
        });
    });
}

void ZNetObject::Send(const ZNetRequest* request) {
    if (!request || !request->Message()) return;
    if (!IsConnected()) {
        engine::Log::Error("Send Error, STATUS.kConnected:", StatusName(GetStatus()));
        return;
    }
    Deliver(*request);
}

// Expects a request whose Message() is not null, which Send has checked. The enciphering is done
// on a local Packet.
void ZNetObject::Deliver(const ZNetRequest& request) {
    Packet packet = *request.Message();
    EncipherPacket(link_->cipher.get(), packet);
    SendPacket(std::move(packet));
}

void ZNetObject::SendPacket(Packet packet) {
    const STATUS status = link_->status;
    if (status != STATUS::kConnected || !worker_) {
        engine::Log::Error("Send Error, STATUS.kConnected:", StatusName(status));
        return;
    }
    // The frame belongs to the task and then to the outbox. Tasks run in the order they were
    // posted, so frames leave in the order they were sent.
    asio::post(worker_->io, [link = link_, frame = std::make_unique<Packet>(std::move(packet))]() mutable {
        if (link->status == STATUS::kClosed || !link->socket) return;
        link->outbox.push_back(std::move(frame));
        if (!link->writing) link->WriteNext();
    });
}

void ZNetObject::Close() {
    STATUS status = link_->status;
    switch (status) {
    case STATUS::kConnecting:
    case STATUS::kConnected:
        // A failed exchange means the worker changed the status first; the call starts over with
        // the new one. After a successful exchange the local status still holds the old value,
        // which tells the task below whether there is a connection to shut down.
        if (!link_->status.compare_exchange_strong(status, STATUS::kClosed)) return Close();  // moved on meanwhile
        asio::post(worker_->io, [link = link_, shutdown = status == STATUS::kConnected] {
            link->Disconnect(TYPE::kDisconnect, shutdown);
        });
        return;
    case STATUS::kClosed:
        link_->status = STATUS::kReady;
        link_->inited = false;
        if (worker_)
            asio::post(worker_->io, [link = link_] {
                asio::error_code ignored;
                if (link->socket) link->socket->close(ignored);
                link->socket.reset();
            });
        return;
    case STATUS::kReady: return;
    }
}

// Only a connected object gets past the exchange, so a second kSystemClose for the same connection
// has no effect. Listeners hear CONNECTION_KILLED once the worker has closed the socket and a Pump
// reads its event.
void ZNetObject::SystemClose() {
    STATUS expected = STATUS::kConnected;
    if (!link_->status.compare_exchange_strong(expected, STATUS::kClosed)) return;
    asio::post(worker_->io, [link = link_] {
        std::ostringstream id;
        id << std::this_thread::get_id();
        link->Later(engine::LogLevel::Info, "SystemDisconnectCallback " + id.str());
        link->Disconnect(TYPE::kSystemDisconnect, true);
    });
}

void ZNetObject::Pump(float elapsed) {
    // A listener may let go of the connection during the loop. If a shared_ptr owns the object,
    // this one keeps it until Pump returns; otherwise the alive flag, held by its own pointer,
    // shows that no member may be touched any more.
    const std::shared_ptr<ZNetObject> self = weak_from_this().lock();
    const std::shared_ptr<bool> alive = alive_;
    FlushWorkerLog();
    Event event;
    while (link_->ring.read(event)) {
        Handle(event);
        if (!*alive) return;
    }
    // Read and cleared in one step, so a bit set afterwards waits for the next Pump. Held events
    // come after those in the ring and in the fixed order below, not in the order they happened.
    const uint32_t held = link_->held.exchange(0);
    for (TYPE type : {TYPE::kConnected, TYPE::kConnectTimeout, TYPE::kSystemClose, TYPE::kDisconnect, TYPE::kSystemDisconnect}) {
        if (!(held & (1u << unsigned(type)))) continue;
        Event control;
        control.m_type = type;
        Handle(control);
        if (!*alive) return;
    }
    FlushWorkerLog();
    if (link_->inited && link_->status == STATUS::kConnected) HeartbeatStep(elapsed);
}

void ZNetObject::Handle(Event& event) {
    switch (event.m_type) {
    case TYPE::kConnected: OnConnected(); break;
    case TYPE::kPacked:
        if (event.m_packet) OnPacket(*event.m_packet);
        break;
    case TYPE::kConnectTimeout: OnConnectTimeout(); break;
    case TYPE::kDisconnect: OnClosed(); break;
    case TYPE::kSystemClose: SystemClose(); break;
    case TYPE::kSystemDisconnect: OnKilled(); break;
    case TYPE::kUnknown: break;
    }
}

void ZNetObject::OnConnected() { DispatchOwn(ZNetEventSystem::CONNECTION); }
void ZNetObject::OnClosed() { DispatchOwn(ZNetEventSystem::DISCONNECT); }
void ZNetObject::OnKilled() { DispatchOwn(ZNetEventSystem::CONNECTION_KILLED); }
void ZNetObject::OnConnectTimeout() { DispatchOwn(ZNetEventSystem::CONNECTION_TIMEOUT); }

// The protocol is read at byte 4 and the command at byte 6; a frame too short for either is
// dropped silently.
void ZNetObject::OnPacket(const Packet& packet) {
    uint16_t protocol = 0, command = 0;
    if (!packet.WatchUInt16(protocol, 4) || !packet.WatchUInt16(command, 6)) return;
    dispatcher->DispatchEvent(protocol, command, &packet);
}

void ZNetObject::DispatchOwn(ZNetEventSystem id) { dispatcher->DispatchEvent(ToWire(PROTOCOLS::sys), uint16_t(id), nullptr); }

void ZNetObject::HeartbeatStep(float elapsed) {
    heart_beat_interval += elapsed;
    // At most one heartbeat per step, and the surplus is not carried over: with a rate of 3 and
    // steps of 2, the second step reaches 4, sends, and starts again from 0. A last ping of
    // 65540.7 is sent as 4.
    if (heart_beat_interval >= heart_beat_rate) {
        // Whole milliseconds, cut toward zero; the request keeps them modulo 65536.
        HeartBeatRequest heartbeat(int(int64_t(std::trunc(time_manager->LastPing())) & 0xFFFF));
        Send(&heartbeat);
        time_manager->TimeSyncRequest();
        heart_beat_interval = 0;
    }
    const float silence = GameClock() - m_reverse_heart_time;
    // The flags keep an event from repeating on every step while the silence lasts. With limits of
    // 10 for waiting and 30 for the timeout, a silence of 12 raises REVERSE_HEART_WAITING and one
    // of 31 REVERSE_HEART_TIMEOUT.
    if (silence > heart_beat_timeout && !is_time_out) {
        is_time_out = true;
        DispatchOwn(ZNetEventSystem::REVERSE_HEART_TIMEOUT);
    } else if (silence > heart_beat_waiting && !is_wait_server) {
        is_wait_server = true;
        DispatchOwn(ZNetEventSystem::REVERSE_HEART_WAITING);
    }
}

void ZNetObject::OnHeartBeatProess(double server_time) {
    time_manager->Synchronize(server_time);
    m_reverse_heart_time = GameClock();
    // REVERSE_HEART_RENEW is raised only to answer an earlier REVERSE_HEART_WAITING, not on every
    // heartbeat.
    if (is_wait_server) {
        is_wait_server = false;
        DispatchOwn(ZNetEventSystem::REVERSE_HEART_RENEW);
    }
}

void ZNetObject::AddEventListener(ZNetEventSystem id, EventListenerDelegate listener) {
    dispatcher->AddEventListener(id, std::move(listener));
}
void ZNetObject::AddEventListener(ZNetEventRoom id, EventListenerDelegate listener) {
    dispatcher->AddEventListener(id, std::move(listener));
}
void ZNetObject::RemoveEventListener(ZNetEventSystem id, const EventListenerDelegate& listener) {
    dispatcher->RemoveEventListener(id, listener);
}
void ZNetObject::RemoveEventListener(ZNetEventRoom id, const EventListenerDelegate& listener) {
    dispatcher->RemoveEventListener(id, listener);
}
void ZNetObject::RemoveAllEventListeners() { dispatcher->RemoveAll(); }

// Uses an io_context of its own, so it works before any Connect, and blocks until the lookup ends.
// Gives the first address found; on failure it raises the error event before returning an empty
// string.
std::string ZNetObject::GetHostAddresses(const std::string& host) {
    asio::io_context io;
    tcp::resolver resolver(io);
    asio::error_code ec;
    auto results = resolver.resolve(host, "", ec);
    if (ec || results.empty()) {
        engine::Log::Warning("ZNetObject: cannot resolve host ", host);
        DispatchOwn(ZNetEventSystem::GetHostAddresses_Error);
        return {};
    }
    return results.begin()->endpoint().address().to_string();
}

void ZNetObject::FlushWorkerLog() {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    {
        // The lines are swapped out under the lock and written after it, so the worker never waits
        // for the log.
        std::lock_guard<std::mutex> lock(link_->log_mutex);
        lines.swap(link_->log_lines);
    }
    for (auto& [level, text] : lines) engine::Log::Write(level, text);
}
