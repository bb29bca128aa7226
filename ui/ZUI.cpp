/*
 * Sets up a UI root on Awake and then serves as the way in for input and atlas lookups. The camera
 * and control manager are fetched on demand and kept in handles, so accessors work before or after
 * Awake. Input is converted through the camera before the control tree sees it.
 */
#include "ui/ZUI.h"

#include "engine/core/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "ui/ZUICamera.h"
#include "ui/ZUIControlManager.h"
#include "ui/ZUITextureManager.h"

#include <algorithm>

ENGINE_DEFINE_COMPONENT(ZUI) {
    b.Field("drawGizmos", &ZUI::drawGizmos);
    b.Field("layer", &ZUI::layer);
    b.Field("depth", &ZUI::depth);
    b.Field("textureXml", &ZUI::textureXml);
}

// The root is put at the world origin, unrotated and with local scale 1, before its modules are
// initialised.
void ZUI::Awake() {
    transform->SetPosition(engine::Vector3(0));
    transform->SetRotation(engine::Quat::Identity());
    transform->SetLocalScale(engine::Vector3(1));
    Camera()->Initialize(layer, depth);
    ControlManager()->Initialize(layer);
    GetModule<ZUITextureManager>("ZUITexture")->Initialize(textureXml);
}

ZUICamera* ZUI::Camera() {
    if (!zuiCamera) zuiCamera = GetModule<ZUICamera>("ZUICamera");
    return zuiCamera.Get();
}

ZUIControlManager* ZUI::ControlManager() {
    if (!zuiControlMgr) zuiControlMgr = GetModule<ZUIControlManager>("ZUIControls");
    return zuiControlMgr.Get();
}

const std::vector<engine::Handle<ZUITextureManager>>& ZUI::TextureManagers() {
    // A flag rather than an empty() test, so a root without managers is not searched again.
    // Managers added after the first call are not picked up.
    if (!texture_managers_filled_) {
        texture_managers_filled_ = true;
        zuiTextureMgrs.clear();
        for (ZUITextureManager* m : game_object->GetComponentsInChildren<ZUITextureManager>(false))
            zuiTextureMgrs.emplace_back(m);
    }
    return zuiTextureMgrs;
}

ZUITextureInfo* ZUI::GetTextureInfo(const std::string& name, bool isRetina) {
    for (const auto& handle : TextureManagers()) {
        ZUITextureManager* m = handle.Get();
        if (!m || m->transform->ChildCount() == 0) continue;
        if (ZUITextureInfo* info = m->GetTextureInfo(name, isRetina)) return info;
    }
    return nullptr;
}

ZUITextureInfo* ZUI::GetTextureInfo(const std::string& name) { return GetTextureInfo(name, IsRetina()); }

void ZUI::SetHandler(ZUIHandler* handler) { ControlManager()->SetHandler(handler); }

bool ZUI::HandleInput(const ZUIInput& input) {
    engine::Camera* cam = Camera()->GetComponent<engine::Camera>();
    ZUIInput converted = input;
    if (cam) {
        // Only x and y are kept from the world point. Without a camera component the position goes
        // on in pixels.
        engine::Vector3 p = cam->ScreenToWorldPoint({input.position.x, input.position.y, cam->near_clip_plane});
        converted.position = engine::Vector2(p.x, p.y);
    }
    return ControlManager()->HandleInput(converted);
}

// 960 x 640 passes, 800 x 480 does not.
bool ZUI::IsRetina() { return std::min(engine::Screen::Width(), engine::Screen::Height()) >= 640; }

bool ZUI::IsDoubleHD() {
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    // 2048 x 1536 passes; 1920 x 1080 fails, as 1080 is below 1280.
    return (w >= 1920 && h >= 1280) || (w >= 1280 && h >= 1920);
}
