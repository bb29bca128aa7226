#pragma once
// The loading screen between the big scenes. So far only the report that the target scene is
// ready, which the profile also sends before it returns to the cover after a long absence.
#include "engine/core/Component.h"

class LoadingUIController : public engine::Component {
    ENGINE_COMPONENT(LoadingUIController, engine::Component)
public:
    static LoadingUIController* Instance() { return instance; }
    // Marks the live loading screen's loading as finished; nothing when there is none.
    static void FinishedLoading();

    bool loading_finished = false;

    void Awake() override;
    void OnDestroy() override;

private:
    static LoadingUIController* instance;
};
