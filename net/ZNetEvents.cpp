#include "net/ZNetEvents.h"

#include <exception>

#include "net/Packet.h"
#include "net/ZNetDecoders.h"
#include "net/ZNetObject.h"
#include "engine/core/Log.h"

#include <algorithm>

using namespace ZNetSdk::BinaryProtocol;

void ZEventDispatcher::Add(std::map<int, std::vector<EventListenerDelegate>>& table, int id,
                           EventListenerDelegate listener) {
    table[id].push_back(std::move(listener));
}

void ZEventDispatcher::Remove(std::map<int, std::vector<EventListenerDelegate>>& table, int id,
                              const EventListenerDelegate& listener) {
    auto it = table.find(id);
    if (it == table.end()) return;
    auto& chain = it->second;
    auto last = std::find(chain.rbegin(), chain.rend(), listener);
    if (last != chain.rend()) chain.erase(std::next(last).base());
    if (chain.empty()) table.erase(it);
}

void ZEventDispatcher::RemoveAll() {
    listeners_sys.clear();
    listeners_room.clear();
}

size_t ZEventDispatcher::ListenerCount() const {
    size_t n = 0;
    for (auto& [id, chain] : listeners_sys) n += chain.size();
    for (auto& [id, chain] : listeners_room) n += chain.size();
    return n;
}

void ZEventDispatcher::DispatchEvent(uint16_t protocol, uint16_t command, const Packet* packet) {
    std::map<int, std::vector<EventListenerDelegate>>* table = nullptr;
    if (protocol == ToWire(PROTOCOLS::room)) table = &listeners_room;
    else if (protocol == ToWire(PROTOCOLS::sys)) table = &listeners_sys;
    else return;

    ZNetEventData data;
    if (packet) {
        // A server frame must not pass for a disconnect, kill or time-out of this connection.
        if (table == &listeners_sys && IsConnectionEventId(command)) {
            engine::Log::Warning("ZNetObject: dropped a system frame with command ", command,
                                 ": that id belongs to the connection's own events");
            return;
        }
        if (std::unique_ptr<UnPacker> decoder = MakeDecoder(protocol, command)) {
            if (!decoder->ParserPacket(*packet)) {
                engine::Log::Warning("ZNetObject: dropped frame ", protocol, "/", command, " of ", packet->Length(),
                                     " bytes: its body is shorter than its fields or does not decode");
                return;
            }
            if (!decoder->ToZNetEventData(*packet, data, *target_)) return;
        }
    }

    auto it = table->find(command);
    if (it == table->end()) return;
    const std::vector<EventListenerDelegate> chain = it->second;  // listeners added or removed now wait
    const std::shared_ptr<bool> alive = target_->AliveToken();
    for (const EventListenerDelegate& listener : chain) {
        if (!*alive) return;  // a listener released the connection
        // A listener's failure is its own: the rest of the chain and the pump go on.
        try {
            listener(data);
        } catch (const std::exception& e) {
            engine::Log::Error("ZNetObject: a listener of ", protocol, "/", command, " failed: ", e.what());
        } catch (...) {
            engine::Log::Error("ZNetObject: a listener of ", protocol, "/", command, " failed");
        }
    }
}
