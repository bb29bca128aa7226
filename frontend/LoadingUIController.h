#pragma once
// The loading screen between the big scenes: it survives the scene change with its enemy card,
// loads the target named in the profile and removes itself once the target reports ready
// (FinishedLoading), which the profile also sends before it returns to the cover after a long
// absence.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

class LoadingUIController : public engine::Component {
    ENGINE_COMPONENT(LoadingUIController, engine::Component)
public:
    static constexpr const char* CardTexturePrefix = "ZUI/Textures/Loading_";
    static constexpr const char* FallbackScene = "UIShop";
    static constexpr int CardWidth = 263, CardHeight = 401;

    static LoadingUIController* Instance() { return instance; }
    // Marks the live loading screen's loading as finished; nothing when there is none.
    static void FinishedLoading();
    // The first kind not met yet, else one drawn uniformly; empty for an empty list.
    static std::string ChooseCardKind();

    engine::Handle<engine::GameObject> scene_zui_obj;
    engine::Handle<ZUILabel> enemy_content;
    engine::Handle<ZUIMeshSprite> enemy_img;
    bool loading_finished = false;
    std::string card_kind; // the kind the card shows; empty without a card

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task Loading();
    static LoadingUIController* instance;
};
