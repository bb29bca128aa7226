#include "net/ZNetObject.h"

#include "engine/core/Log.h"

void ZNetObject::Send(const ZNetRequest* request) {
    if (!request) return;
    if (!IsConnected()) {
        engine::Log::Error("ZNetObject: not connected, request not sent");
        return;
    }
    Deliver(*request);
}
