#pragma once
// The client's one connection to the room server. A worker thread owns the socket: it only fills
// the receive buffer, cuts frames and queues socket events into a 512-slot ring. Pump, on the
// owner's thread, drains the ring: every decoder, model change and listener runs there.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/NetDataObject.h"
#include "net/Packet.h"
#include "net/ZNetEvents.h"
#include "net/ZNetModel.h"
#include "net/ZNetRequests.h"
#include "net/ZNetTimeManager.h"

namespace ZNetSdk {
class BlowFish;
}

enum class STATUS : int { kReady = 0, kConnecting = 1, kConnected = 2, kClosed = 3 };
const char* StatusName(STATUS status);

// A socket event waiting for Pump.
struct Event {
    enum class TYPE : int {
        kUnknown = 0, kConnected = 1, kPacked = 2, kConnectTimeout = 3, kDisconnect = 4, kSystemClose = 5,
        kSystemDisconnect = 6,
    };
    TYPE m_type = TYPE::kUnknown;
    std::unique_ptr<ZNetSdk::BinaryProtocol::Packet> m_packet;  // kPacked only
};

class ZDispatchable {
public:
    virtual ~ZDispatchable() = default;
    virtual ZEventDispatcher& Dispatcher() = 0;
    virtual void AddEventListener(ZNetEventSystem id, EventListenerDelegate listener) = 0;
    virtual void AddEventListener(ZNetEventRoom id, EventListenerDelegate listener) = 0;
};

class ZNetObject : public ZDispatchable, public std::enable_shared_from_this<ZNetObject> {
public:
    // The game clock in seconds; the engine's scaled game time unless a test steps its own.
    using Clock = std::function<double()>;
    static constexpr int kEventRingSize = 512;
    static constexpr int DefaultBufferSize = 32768;

    explicit ZNetObject(Clock clock = {});
    // Closes the socket without raising anything; completions still pending hold the socket's
    // state, never this object.
    ~ZNetObject() override;
    ZNetObject(const ZNetObject&) = delete;
    ZNetObject& operator=(const ZNetObject&) = delete;

    // Makes the dispatcher and clock when missing, arms the heartbeat, takes the cipher key.
    void Initialize();

    STATUS GetStatus() const;
    virtual bool IsConnected() const;
    bool IsContected() const { return IsConnected(); }

    ZEventDispatcher& Dispatcher() override { return *dispatcher; }
    ZNetRoomPtr CurRoom() const { return cur_room; }
    void SetCurRoom(ZNetRoomPtr room) { cur_room = std::move(room); }
    // Own user; none until the first successful login.
    ZNetUserPtr MyselfUser() const { return cur_user; }
    void SetMyself(ZNetUserPtr user) { cur_user = std::move(user); }
    // The own user as a value, an empty user (id -1) before login.
    virtual const ZNetUser& Myself() const;
    ZNetTimeManager& TimeManager() { return *time_manager; }
    const ZNetTimeManager& TimeManager() const { return *time_manager; }

    void Connect(const std::string& host, int port);
    // Nothing for a missing request or one without a frame. The frame is enciphered on a copy,
    // so a request may be sent again.
    void Send(const ZNetRequest* request);
    void Send(const ZNetRequest& request) { Send(&request); }
    void SendPacket(ZNetSdk::BinaryProtocol::Packet packet);
    // A connection held by a shared handle keeps itself alive until its pump returns, so a
    // listener may drop the last handle meanwhile.
    void Pump(float elapsed);
    void Close();

    void AddEventListener(ZNetEventSystem id, EventListenerDelegate listener) override;
    void AddEventListener(ZNetEventRoom id, EventListenerDelegate listener) override;
    void RemoveEventListener(ZNetEventSystem id, const EventListenerDelegate& listener);
    void RemoveEventListener(ZNetEventRoom id, const EventListenerDelegate& listener);
    void RemoveAllEventListeners();

    // The first address of the host as text; empty (raising 992) when it does not resolve.
    std::string GetHostAddresses(const std::string& host);

    // A heartbeat reply (from its decoder).
    void OnHeartBeatProess(double server_time);

    float GameClock() const;
    bool Inited() const;
    // Socket events queued and not yet pumped.
    size_t PendingEvents() const;
    // Events other than frames that met a full ring and wait for the next Pump.
    int HeldEvents() const;
    // False once the object is destroyed; dispatch checks it between listeners.
    const std::shared_ptr<bool>& AliveToken() const { return alive_; }

    float heart_beat_rate = 3;
    float heart_beat_waiting = 10;
    float heart_beat_timeout = 30;
    float heart_beat_interval = 0;
    float m_reverse_heart_time = 0;
    bool is_wait_server = false;
    bool is_time_out = false;

protected:
    virtual void OnConnected();
    virtual void OnClosed();
    virtual void OnKilled();
    virtual void OnConnectTimeout();
    virtual void OnPacket(const ZNetSdk::BinaryProtocol::Packet& packet);
    // Where a request's frame goes: the socket here, a list in the recorder.
    virtual void Deliver(const ZNetRequest& request);

private:
    struct Link;
    struct Worker;

    void DispatchOwn(ZNetEventSystem id);
    void Handle(Event& event);
    void SystemClose();
    void HeartbeatStep(float elapsed);
    void FlushWorkerLog();
    void StartWorker();

    Clock clock_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<Worker> worker_;
    std::shared_ptr<Link> link_;
    std::unique_ptr<ZEventDispatcher> dispatcher;
    ZNetRoomPtr cur_room;
    ZNetUserPtr cur_user;
    std::unique_ptr<ZNetTimeManager> time_manager;
};

// A connection that keeps what it is asked to send, for tests and tools.
class ZNetRecorder : public ZNetObject {
public:
    explicit ZNetRecorder(ZNetUser myself = ZNetUser(1, "me")) : myself_(std::move(myself)) {}
    bool connected = true;
    std::vector<std::unique_ptr<ZNetRequest>> sent;

    bool IsConnected() const override { return connected; }
    const ZNetUser& Myself() const override { return myself_; }

    // The sent requests of one kind, in order.
    template <class R> std::vector<const R*> Sent() const {
        std::vector<const R*> out;
        for (auto& r : sent)
            if (auto* t = dynamic_cast<const R*>(r.get())) out.push_back(t);
        return out;
    }

protected:
    void Deliver(const ZNetRequest& request) override { sent.push_back(request.Clone()); }

private:
    ZNetUser myself_;
};
