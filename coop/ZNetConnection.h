#pragma once
// The single room-server connection of coop play and the flag of the room master, kept across
// scene loads by a scene object "ZNetConnection". The holder neither connects nor pumps: the hall,
// the room and the mission do. Everyone who keeps the connection keeps a share of it, so neither
// Disconnect nor a scene dropping it while its pump runs frees an object still in use.
#include <memory>

#include "engine/core/Component.h"
#include "net/ZNetObject.h"

using ZNetObjectPtr = std::shared_ptr<ZNetObject>;

class ZNetConnection : public engine::Component {
    ENGINE_COMPONENT(ZNetConnection, engine::Component)
public:
    // The stored connection, none when none is held. Makes the holder object when there is a
    // world and no holder yet.
    static ZNetObjectPtr Connection();
    // Stores a connection in place of any previous one (making the holder as above).
    static void Connection(ZNetObjectPtr connection);
    static void SetConnection(ZNetObjectPtr connection) { Connection(std::move(connection)); }
    // A connection is stored; never makes the holder.
    static bool IsInitialized() { return znetObj != nullptr; }
    // Removes every listener of the stored connection; nothing when none is stored.
    static void UnregisterSceneCallbacks();
    // Forgets the stored connection: sends nothing, raises nothing, leaves IsServer alone. Its
    // socket closes when the last share goes.
    static void Disconnect() { znetObj.reset(); }
    // The holder component; none until the first use of Connection in a world.
    static ZNetConnection* HolderInstance();

    // This peer is the room master.
    static inline bool IsServer = false;

    void Awake() override;
    void OnDestroy() override;

private:
    static void MakeHolder();
    static inline ZNetObjectPtr znetObj;
    static engine::Handle<ZNetConnection> mInstance;
};
