#pragma once
// The single room-server connection, kept across scene loads; none in single-player missions.
// The room client sets it when it connects and clears it when the connection goes away.
#include "net/ZNetObject.h"

class ZNetConnection {
public:
    static ZNetObject* Connection() { return connection; }
    static void SetConnection(ZNetObject* c) { connection = c; }
    // This peer is the room master.
    static inline bool IsServer = false;

private:
    static inline ZNetObject* connection = nullptr;
};
