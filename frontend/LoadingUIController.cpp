/*
 * Carries the player from one big scene to the next behind a card that shows an enemy. Awake makes
 * the object and its card outlast the scene change and fills the card; the coroutine from Start
 * waits for the tables, loads the scene named in the profile and then polls a flag. The arriving
 * scene raises that flag through the static FinishedLoading, after which the card and then the
 * object are destroyed.
 */
#include "frontend/LoadingUIController.h"

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"

LoadingUIController* LoadingUIController::instance = nullptr;

ENGINE_DEFINE_COMPONENT(LoadingUIController) {
    b.Field("scene_zui_obj", &LoadingUIController::scene_zui_obj);
    b.Field("enemy_content", &LoadingUIController::enemy_content);
    b.Field("enemy_img", &LoadingUIController::enemy_img);
}

void LoadingUIController::FinishedLoading() {
    // The flag stays set, so a report that arrives before the coroutine begins to poll is not
    // lost.
    if (instance) instance->loading_finished = true;
}

std::string LoadingUIController::ChooseCardKind() {
    GameData* data = GameData::Instance();
    if (!data || data->Enemy_Loading_Set.empty()) return {};
    for (const auto& [name, seen] : data->Enemy_Loading_Set)
        if (seen == 0) return name;
    // The upper bound is exclusive, so a list of 5 gives an index from 0 to 4.
    const int index = engine::Random::Range(0, static_cast<int>(data->Enemy_Loading_Set.size()));
    return (data->Enemy_Loading_Set.begin() + index)->first;
}

// The latest loading screen is the live one.
void LoadingUIController::Awake() {
    engine::World* world = engine::World::Current();
    // The coroutine belongs to this object and must go on running after the old scene is gone.
    world->DontDestroyOnLoad(game_object);
    if (engine::GameObject* card = scene_zui_obj.Get()) world->DontDestroyOnLoad(card);
    instance = this;
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();

    card_kind = ChooseCardKind();
    if (card_kind.empty()) {
        engine::Log::Warning("loading screen: no enemy kinds to show, no card");
        // Only the card is skipped here; Start still runs the scene change.
        return;
    }
    engine::Log::Info("load_enemy_name:", card_kind);
    if (ZUIMeshSprite* img = enemy_img.Get()) {
        if (auto texture = engine::Texture2D::Load(CardTexturePrefix + card_kind)) {
            img->SetCustomizeTexture(texture);
            img->SetCustomizeRect({0, 0, static_cast<float>(CardWidth), static_cast<float>(CardHeight)});
            img->SetUseCustomize(true);
        }
    }
    if (ZUILabel* label = enemy_content.Get()) {
        GameConfig* config = GameConfig::Instance();
        if (config)
            if (const auto* row = config->EnemyConfig_Set.Find(GameConfig::GetEnemyTypeFromCfg(card_kind)); row && *row)
                label->SetText((*row)->load_content.str());
    }
}

void LoadingUIController::Start() { StartCoroutine(Loading()); }

engine::Task LoadingUIController::Loading() {
    while (!GameConfig::Instance() || !GameConfig::Instance()->Load_finished) co_await engine::WaitFrames(1);
    co_await engine::WaitFrames(1);
    GameData* data = GameData::Instance();
    // A copy is taken, so a later change of the profile's target cannot alter this load or its
    // error message.
    const std::string target = data ? data->loading_to_scene : std::string();
    engine::World* world = engine::World::Current();
    // A refused target would leave the card up for good: the shop reports ready and takes it.
    if (!world->LoadScene(target)) {
        engine::Log::Error("loading screen: cannot load \"", target, "\"; loading ", FallbackScene, " instead");
        world->LoadScene(FallbackScene);
    }
    co_await engine::WaitFrames(1);
    while (!loading_finished) co_await engine::WaitFrames(1);
    if (engine::GameObject* card = scene_zui_obj.Get()) world->Destroy(card);
    co_await engine::WaitFrames(1);
    world->Destroy(game_object);
}

void LoadingUIController::OnDestroy() {
    // A newer loading screen may already have taken the pointer in its Awake, and the older one
    // must not clear it.
    if (instance == this) instance = nullptr;
}
