#pragma once
// The advert-rewarded currency-pack centre on the scene object "IapCenter". The packs come with
// the service subsystem; for now the object only exists and survives scene loads.
#include "engine/core/Component.h"

class IapCenter : public engine::Component {
    ENGINE_COMPONENT(IapCenter, engine::Component)
public:
    static IapCenter* Instance() { return instance; }
    // Creates the object "IapCenter" at the origin with the centre when there is none.
    static void CheckIapCenter();

    void Awake() override;
    void OnDestroy() override;

private:
    static IapCenter* instance;
};
