#pragma once
// Events of the room-server connection: their ids, the data handed to listeners, the listeners and
// the tables that hold them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "net/ZNetModel.h"

namespace ZNetSdk::BinaryProtocol {
class Packet;
}

class ZNetObject;

// System table: replies of protocol 1 and the connection's own events (992 to 999).
enum class ZNetEventSystem : int {
    HEARTBEAT = 2,
    LOGIN = 4,
    GetHostAddresses_Error = 992,
    REVERSE_HEART_RENEW = 993,
    REVERSE_HEART_WAITING = 994,
    REVERSE_HEART_TIMEOUT = 995,
    CONNECTION_TIMEOUT = 996,
    CONNECTION_KILLED = 997,
    DISCONNECT = 998,
    CONNECTION = 999,
};

// Room table: replies and notices of protocol 2, by their command id.
enum class ZNetEventRoom : int {
    GET_ROOM_LIST = 2,
    ROOM_CREATION = 4,
    ROOM_REMOVE_RES = 6,
    ROOM_REMOVE = 7,
    ROOM_JOIN = 9,
    USER_ENTER_ROOM = 10,
    USER_EXIT_ROOM = 12,
    USER_BE_KICKED = 14,
    ROOM_NAME_CHANGE = 16,
    ROOM_VARIABLES_UPDATE = 18,
    USER_VARIABLES_UPDATE = 20,
    USER_STATE = 22,
    OBJECT_MESSAGE = 25,
    LOCK_STH = 27,
    UNLOCK_STH = 29,
    ROOM_START = 31,
    ROOM_MASTER_CHANGE = 32,
    ROOM_COMMENT_CHANGE = 34,
};

// The connection's own ids; a server frame never raises them.
constexpr bool IsConnectionEventId(int id) { return id >= 992 && id <= 999; }

// Named values a decoder hands to every listener of its event. Numbers and enumeration values are
// kept as integers.
class ZNetEventData {
public:
    using Value = std::variant<std::monostate, int64_t, std::string, ZNetUserPtr, ZNetRoomPtr,
                               std::vector<ZNetRoomPtr>, NetDataObject>;

    void Put(const std::string& key, Value value) { data[key] = std::move(value); }
    bool Contains(const std::string& key) const { return data.count(key) != 0; }
    size_t Size() const { return data.size(); }
    bool Empty() const { return data.empty(); }

    // The value under the key, or the type's empty value when it is absent or of another type.
    int64_t GetInt(const std::string& key) const { return Get<int64_t>(key); }
    std::string GetText(const std::string& key) const { return Get<std::string>(key); }
    ZNetUserPtr GetUser(const std::string& key) const { return Get<ZNetUserPtr>(key); }
    ZNetRoomPtr GetRoom(const std::string& key) const { return Get<ZNetRoomPtr>(key); }
    std::vector<ZNetRoomPtr> GetRoomList(const std::string& key) const { return Get<std::vector<ZNetRoomPtr>>(key); }
    NetDataObject GetObject(const std::string& key) const { return Get<NetDataObject>(key); }

    std::map<std::string, Value> data;

private:
    template <class T> T Get(const std::string& key) const {
        auto it = data.find(key);
        if (it == data.end()) return T{};
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : T{};
    }
};

// A listener. Copies are the same listener (removal finds them); two delegates made from the same
// callable separately are not.
class EventListenerDelegate {
public:
    using Fn = std::function<void(const ZNetEventData&)>;

    EventListenerDelegate() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, const ZNetEventData&> &&
                                                !std::is_same_v<std::decay_t<F>, EventListenerDelegate>>>
    EventListenerDelegate(F&& fn) : fn_(std::make_shared<Fn>(std::forward<F>(fn))) {}

    void operator()(const ZNetEventData& data) const {
        if (fn_ && *fn_) (*fn_)(data);
    }
    explicit operator bool() const { return fn_ && *fn_; }
    bool operator==(const EventListenerDelegate& o) const { return fn_ == o.fn_; }

private:
    std::shared_ptr<Fn> fn_;
};

// The listener tables of one connection and the dispatch of a frame or a connection event.
class ZEventDispatcher {
public:
    explicit ZEventDispatcher(ZNetObject* target) : target_(target) {}

    void AddEventListener(ZNetEventSystem id, EventListenerDelegate listener) { Add(listeners_sys, int(id), std::move(listener)); }
    void AddEventListener(ZNetEventRoom id, EventListenerDelegate listener) { Add(listeners_room, int(id), std::move(listener)); }
    // Takes out the last occurrence; nothing when absent.
    void RemoveEventListener(ZNetEventSystem id, const EventListenerDelegate& listener) { Remove(listeners_sys, int(id), listener); }
    void RemoveEventListener(ZNetEventRoom id, const EventListenerDelegate& listener) { Remove(listeners_room, int(id), listener); }
    void RemoveAll();
    size_t ListenerCount() const;

    // Decodes the frame (changing the model) and calls the chain of its id, in the order the
    // listeners were added; a chain taken for a dispatch keeps its listeners while it runs. No packet:
    // an event of the connection itself, with empty data.
    void DispatchEvent(uint16_t protocol, uint16_t command, const ZNetSdk::BinaryProtocol::Packet* packet);

    std::map<int, std::vector<EventListenerDelegate>> listeners_sys;
    std::map<int, std::vector<EventListenerDelegate>> listeners_room;

private:
    static void Add(std::map<int, std::vector<EventListenerDelegate>>& table, int id, EventListenerDelegate listener);
    static void Remove(std::map<int, std::vector<EventListenerDelegate>>& table, int id, const EventListenerDelegate& listener);

    ZNetObject* target_;
};
