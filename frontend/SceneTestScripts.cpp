/*
 * Holds two independent scene scripts. The first sends one gift-code request when its button is
 * clicked and writes the parsed reply to the log. The second runs once at Start, looks up a camera
 * by object name and puts that camera's render texture on the sprite beside it.
 */
#include "frontend/SceneTestScripts.h"

#include "audio/GameAudioBehaviours.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "services/GameServiceRequests.h"
#include "services/wwwClient.h"
#include "ui/ZUIMeshSprite.h"

ENGINE_DEFINE_COMPONENT(TestUIController) { b.Method("OnTestButton", &TestUIController::OnTestButton); }

ENGINE_DEFINE_COMPONENT(ZS_FindAvatarTexture) {}

namespace {
constexpr int kClick = 3;
using Bytes = std::vector<std::uint8_t>;
} // namespace

// Gift-code test screen --------------------------------------------------------------------------

void TestUIController::Awake() {
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();
    MenuAudioController::CheckGameMenuAudio();
}

void TestUIController::OnTestButton(const ZUIEvent& e) {
    // Other event types of the same control arrive here too and are dropped, so one press sends
    // one request.
    if (e.eventType != kClick) return;
    Test();
}

void TestUIController::Test() {
    engine::Log::Info("upload_data_str:", GameServiceRequests::GiftCodeJson(TestCode));
    // The reply can arrive after the screen is destroyed. The callbacks therefore hold a handle
    // and look it up again instead of keeping the raw pointer.
    const engine::Handle<TestUIController> self(this);
    auto finish = [self](const std::string& action, const Bytes& reply) {
        if (TestUIController* screen = self.Get()) screen->OnTestFinish(action, reply);
    };
    auto error = [self](const std::string& action, const Bytes& sent) {
        if (TestUIController* screen = self.Get()) screen->OnTestError(action, sent);
    };
    wwwClient* client = wwwClient::Instance();
    if (!client) {
        engine::Log::Warning("gift-code test: no web client");
        return;
    }
    client->SendHttpRequest(engine::BuildSettings::Get("test_redeem_url"), GameServiceRequests::GiftCodeBody(TestCode),
                            finish, error, "sendCode");
}

void TestUIController::OnTestFinish(const std::string& action, const Bytes& result_data) {
    const GiftCodeReply reply = GameServiceRequests::ParseGiftCodeReply(result_data, true);
    // A missing reply and an unreadable one are logged apart and end here, since neither has
    // fields worth printing.
    if (reply.status == GiftCodeReply::Status::NoReply) {
        engine::Log::Error("OnTestFinish:", action, " result_data error");
        return;
    }
    if (reply.status == GiftCodeReply::Status::BadFrame) {
        engine::Log::Warning("gcode error!");
        return;
    }
    engine::Log::Info("OnTestFinish:", reply.text, " code:", reply.code, " val:", reply.data);
}

void TestUIController::OnTestError(const std::string&, const Bytes&) {}

// Avatar picture ---------------------------------------------------------------------------------

std::shared_ptr<engine::RenderTexture> ZS_FindAvatarTexture::FindTexture() const {
    // The result is null in three cases: no object of that name, no camera on it, or a camera that
    // has no target texture.
    engine::GameObject* holder = engine::GameObject::Find(CameraObject);
    engine::Camera* camera = holder ? holder->GetComponent<engine::Camera>() : nullptr;
    return camera ? camera->target_texture : nullptr;
}

void ZS_FindAvatarTexture::Start() {
    ZUIMeshSprite* sprite = game_object->GetComponent<ZUIMeshSprite>();
    std::shared_ptr<engine::RenderTexture> texture = FindTexture();
    // Both parts are checked before the sprite is touched, and the message names the one that is
    // missing, the sprite first.
    if (!sprite || !texture) {
        engine::Log::Warning("avatar picture: ", !sprite ? "no sprite on " : "no render texture on ",
                             !sprite ? game_object->name : std::string(CameraObject));
        return;
    }
    // The rectangle is the texture's full pixel size, so the whole picture is used: a 256 by 256
    // target gives 0, 0, 256, 256.
    sprite->SetCustomizeRect(
        engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
    sprite->SetCustomizeTexture(texture);
    // The custom picture is switched on only after its rectangle and texture are in place.
    sprite->SetUseCustomize(true);
    sprite->ForceUpdate();
}
