/*
 * Runs the cover scene: it checks the configuration tables against the announced versions, shows a
 * background that suits the screen and handles the start and redeem buttons. StartUp spreads the
 * opening work over several frames. CheckConfigVersion requests the tables that differ, and the
 * replies reach OnConfigUpdateFinish or OnConfigUpdateError, which count ready_update_file_count
 * down until CheckUpdateFileFinish reloads the configuration. Once Update sets check_time_out,
 * later replies are ignored.
 */
#include "frontend/GameCoverUIController.h"

#include <exception>

#include "audio/GameAudioBehaviours.h"
#include "data/DataCipher.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/GameDefine.h"
#include "data/config/ConfigXml.h"
#include "engine/core/Fields.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "scene/hud/GameMsgBoxController.h"
#include "services/AdverraEasy.h"
#include "services/GameVersion.h"
#include "services/wwwClient.h"
#include "ui/IndicatorBlockController.h"
#include "ui/ZUILayoutAdapters.h"

engine::Handle<GameCoverUIController> GameCoverUIController::instance;

ENGINE_DEFINE_COMPONENT(GameCoverUIController) {
    b.Field("fade", &GameCoverUIController::fade);
    b.Field("mask_ui", &GameCoverUIController::mask_ui);
    b.Field("total_check_time", &GameCoverUIController::total_check_time);
    b.Field("bg_img", &GameCoverUIController::bg_img);
    b.Field("zui_root", &GameCoverUIController::zui_root);
    b.Field("redeem_award_cout_label", &GameCoverUIController::redeem_award_cout_label);
    b.Field("redeem_award_panel", &GameCoverUIController::redeem_award_panel);
    b.Field("redeem_panel", &GameCoverUIController::redeem_panel);
    b.Method("OnStartButton", &GameCoverUIController::OnStartButton);
    b.Method("OnRedeemButton", &GameCoverUIController::OnRedeemButton);
}

namespace {
constexpr int kClick = 3;
using Bytes = std::vector<std::uint8_t>;
} // namespace

// Limits are tested in turn and the first that fits wins. A screen wider than both gets the 1136
// picture, the only one marked auto_size.
GameCoverUIController::CoverPicture GameCoverUIController::PictureFor(float aspect) {
    if (aspect <= kAspect1024) return {"GameCoverUI_1024", 1024, 768, false};
    if (aspect <= kAspect960) return {"GameCoverUI_960", 960, 640, false};
    return {"GameCoverUI_1136", 1136, 640, true};
}

void GameCoverUIController::Awake() {
    instance = this;
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();
    MenuAudioController::CheckGameMenuAudio();
}

void GameCoverUIController::OnDestroy() {
    // Another cover may have taken over instance in the meantime and must keep it.
    if (instance.Get() == this) instance.Reset();
}

void GameCoverUIController::Start() { StartCoroutine(StartUp()); }

engine::Task GameCoverUIController::StartUp() {
    co_await engine::WaitFrames(1);
    if (GameDefine::IS_CONFIG_OUTPUT) GameVersion::OutputVersionCheckFile();
    co_await engine::WaitFrames(1);
    // The mask goes up before the check, because a check with nothing to update hides it at once
    // and stops the timeout. In the other order the mask would then stay up.
    ShowMask(true);
    co_await engine::WaitFrames(1);
    // Cleared first, since the check adds one for each table it requests.
    ready_update_file_count = 0;
    OnServerVersion(true);
    co_await engine::WaitFrames(1);
    if (AdverraEasy* adverts = AdverraEasy::instance()) adverts->Show();
    co_await engine::WaitFrames(1);
    ShowCoverPicture();
    if (GameData* data = GameData::Instance()) data->UploadStatistics("Login", {{"count", 1}});
}

void GameCoverUIController::ShowCoverPicture() {
    // Cast before dividing, or 960 / 640 would give 1 and not 1.5. Screen keeps the height at 1 or
    // more, so there is no division by zero.
    const float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    const CoverPicture picture = PictureFor(aspect);
    ZUIMeshSprite* img = bg_img.Get();
    if (!img) return;
    if (auto texture = engine::Texture2D::Load(TextureFolder + picture.name)) {
        img->SetCustomizeTexture(texture);
        img->SetCustomizeRect({0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)});
        img->SetUseCustomize(true);
    }
    // Reached without the texture too: the sprite then keeps its picture, but scale and auto-size
    // still apply.
    img->transform->SetLocalScale({1, 1, 1});
    if (picture.auto_size) img->game_object->AddComponent<GameUIAutoSize>();
}

void GameCoverUIController::Update() {
    // Set by a timeout or by a check that found nothing to update; either way the clock stops.
    if (check_time_out) return;
    cur_check_time += engine::Time::DeltaTime();
    if (cur_check_time < total_check_time) return;
    engine::Log::Warning("Version check time out!");
    check_time_out = true;
    ShowMask(false);
}

void GameCoverUIController::ShowMask(bool state) {
    if (engine::GameObject* mask = mask_ui.Get()) mask->SetActive(state);
    if (state)
        IndicatorBlockController::ShowIndicator(zui_root.Get(), "");
    else
        IndicatorBlockController::Hide();
}

void GameCoverUIController::OnServerVersion(bool status) {
    engine::Log::Info("OnServerVersion:", status ? "True" : "False");
    if (status) {
        CheckConfigVersion();
        return;
    }
    ShowMask(false);
    engine::Log::Warning("Game version error!");
    // The box may be answered after the cover is gone, so the callback holds a handle and not a
    // plain pointer.
    GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, zui_root.Get(), VersionRefused,
                                     [self = engine::Handle<GameCoverUIController>(this)] {
                                         if (GameCoverUIController* cover = self.Get()) cover->OnVersionUpdate();
                                     },
                                     nullptr, false);
}

void GameCoverUIController::OnServerVersionError() {
    engine::Log::Warning("OnServerVersionError");
    ShowMask(false);
}

void GameCoverUIController::OnVersionUpdate() { engine::UrlOpener::Open(GameDefine::review_url(), "cover"); }

void GameCoverUIController::CheckConfigVersion() {
    if (check_time_out) return;
    GameConfig* config = GameConfig::Instance();
    if (!config) return;
    std::vector<std::string> files;
    // Versions are compared for equality and not for order, so local 3 and announced 2 also means
    // a download. A table without a local version is fetched as well, and local tables that are
    // not announced are left alone.
    for (const auto& [name, announced] : config->Remote_Config_Version_Set) {
        const std::string* local = config->Config_Version_Set.Find(name);
        if (local && *local == announced) continue;
        ++ready_update_file_count;
        files.push_back(name);
        engine::Log::Info("Ready update cfg file:", name);
    }
    wwwClient* client = wwwClient::Instance();
    GameVersion* version = GameVersion::Instance();
    // The callbacks reach the cover through a handle: results after it is gone are dropped.
    const engine::Handle<GameCoverUIController> self(this);
    // Sending waits until the loop above has counted all the tables. With two of them the count
    // starts at 2, so a failure reported at once leaves 1; counting while sending would reach 0
    // after the first and reload early.
    for (const std::string& name : files) {
        if (!client || !version) {
            OnConfigUpdateError(name, {});
            continue;
        }
        client->SendHttpRequest(
            version->ConfigDownloadUrl(name), std::nullopt,
            [self](const std::string& action, const Bytes& data) {
                if (GameCoverUIController* cover = self.Get()) cover->OnConfigUpdateFinish(action, data);
                else engine::Log::Info("Config update after the cover closed, dropped:", action);
            },
            [self](const std::string& action, const Bytes& data) {
                if (GameCoverUIController* cover = self.Get()) cover->OnConfigUpdateError(action, data);
                else engine::Log::Info("Config update error after the cover closed, dropped:", action);
            },
            name);
    }
    // With nothing to fetch the check is over, which keeps Update from reporting a timeout.
    if (files.empty()) check_time_out = true;
    CheckUpdateFileFinish(!files.empty());
}

void GameCoverUIController::CheckUpdateFileFinish(bool is_update_file) {
    // The flag is needed because a check with nothing to fetch also has a count of 0, and must not
    // reload or save.
    if (is_update_file && ready_update_file_count == 0) {
        if (GameConfig* config = GameConfig::Instance()) config->Init();
        if (GameData* data = GameData::Instance()) data->SaveData();
    }
    ShowMask(false);
}

void GameCoverUIController::OnConfigUpdateFinish(const std::string& action, const Bytes& response_data) {
    if (check_time_out) return;
    GameConfig* config = GameConfig::Instance();
    if (!config) return;
    const std::string text(response_data.begin(), response_data.end());
    // A table replaces the local copy only when it deciphers and parses: a bad one would be
    // taken as damaged at the next load and the announced version would never be asked again.
    std::string why;
    std::optional<std::string> plain = DataCipher::Decode(text, &why);
    if (plain) {
        try {
            // Built only to see whether the constructor throws on this table; the reader itself is
            // not used.
            ConfigXmlReader check(action, *plain);
        } catch (const std::exception& e) {
            why = e.what();
            plain.reset();
        }
    }
    if (!plain) {
        engine::Log::Error("Config update of ", action, " refused: ", why);
        OnConfigUpdateError(action, {});
        // OnConfigUpdateError has already lowered the count, so going on would lower it twice.
        return;
    }
    // Writes the text as received, still enciphered; the deciphered copy served the check alone.
    if (!engine::Files::WriteAllText(GameConfig::LocalCopyPath(action), text, &why)) {
        engine::Log::Error("Config update of ", action, " not written: ", why);
        OnConfigUpdateError(action, {});
        return;
    }
    const std::string* announced = config->Remote_Config_Version_Set.Find(action);
    const std::string version = announced ? *announced : std::string();
    engine::Log::Info("Config update finish:", action, " ver:", version);
    // Recorded only once the file is written. A refused table keeps its old version, still differs
    // from the announced one and is asked for again by a later check.
    config->Config_Version_Set.Set(action, version);
    --ready_update_file_count;
    CheckUpdateFileFinish(true);
}

void GameCoverUIController::OnConfigUpdateError(const std::string& action, const Bytes&) {
    if (check_time_out) return;
    engine::Log::Warning("OnConfigUpdateError:", action);
    // A failed table counts as dealt with, so the others can still complete the update: with three
    // tables and one failure, two successes bring the count to 0.
    --ready_update_file_count;
    CheckUpdateFileFinish(true);
}

void GameCoverUIController::OnStartButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    engine::Log::Info("Game start!");
    // Hides the button, so a second click cannot start the game twice.
    if (e.control) e.control->game_object->SetActive(false);
    // Set before the fade to "Loading" begins, so the scene to load is already stored by then.
    if (GameData* data = GameData::Instance()) data->loading_to_scene = "UIShop";
    if (ZUIFade* f = fade.Get()) f->FadeOut("Loading");
}

void GameCoverUIController::OnRedeemButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    if (UIRedeemPanelController* panel = redeem_panel.Get()) panel->Show();
}
