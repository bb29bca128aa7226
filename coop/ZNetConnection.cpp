/*
 * Keeps one static share of the room connection and a scene object that survives loads; both forms
 * of Connection make that object first if it is missing.
 */
#include "coop/ZNetConnection.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

engine::Handle<ZNetConnection> ZNetConnection::mInstance;

ENGINE_DEFINE_COMPONENT(ZNetConnection) {}

void ZNetConnection::MakeHolder() {
    if (mInstance) return;
    engine::World* world = engine::World::Current();
    if (!world) return;  // a test without a world keeps the connection all the same
    engine::GameObject* object = world->CreateObject("ZNetConnection");
    // The handle is set in Awake, not here.
    object->AddComponent<ZNetConnection>();
}

ZNetObjectPtr ZNetConnection::Connection() {
    MakeHolder();
    return znetObj;
}

void ZNetConnection::Connection(ZNetObjectPtr connection) {
    MakeHolder();
    // A previous connection loses only this share; others may still hold theirs.
    znetObj = std::move(connection);
}

ZNetConnection* ZNetConnection::HolderInstance() { return mInstance.Get(); }

void ZNetConnection::UnregisterSceneCallbacks() {
    if (znetObj) znetObj->RemoveAllEventListeners();
}

void ZNetConnection::Awake() {
    if (mInstance && mInstance.Get() != this) return;  // one holder; a second is inert
    mInstance = this;
    if (engine::World* world = engine::World::Current()) world->DontDestroyOnLoad(game_object);
}

void ZNetConnection::OnDestroy() {
    // Destroying an inert second holder must not clear the handle of the real one.
    if (mInstance.Get() == this) mInstance.Reset();
}
