#pragma once
// The version check on the scene object "GameVersion". Reading the service's version file comes
// with the service subsystem; for now the object only exists and survives scene loads.
#include "engine/core/Component.h"

class GameVersion : public engine::Component {
    ENGINE_COMPONENT(GameVersion, engine::Component)
public:
    static GameVersion* Instance() { return instance; }
    // Creates the object "GameVersion" at the origin with the check when there is none.
    static void CheckGameVersionInstance();

    void Awake() override;
    void OnDestroy() override;

private:
    static GameVersion* instance;
};
