#pragma once
// A UI root: the top object of one layer of user interface. It owns the UI camera ("ZUICamera"),
// the control manager ("ZUIControls") and the atlas manager ("ZUITexture") as child objects,
// turns touches in screen pixels into UI units and hands them to its control tree.
// The logical screen is 480 x 320 units with the origin at its centre.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "ui/TextResource.h"
#include "ui/ZUIInputHandler.h"
#include "ui/ZUITextureManager.h"

class ZUICamera;
class ZUIControlManager;
class ZUIHandler;

class ZUI : public ZUIInputHandleModel {
    ENGINE_COMPONENT(ZUI, ZUIInputHandleModel)
public:
    bool drawGizmos = true;
    int  layer = 8;
    int  depth = 0;
    TextResource textureXml;
    engine::Handle<ZUICamera> zuiCamera;
    engine::Handle<ZUIControlManager> zuiControlMgr;
    std::vector<engine::Handle<ZUITextureManager>> zuiTextureMgrs;

    ZUICamera* Camera();
    ZUIControlManager* ControlManager();
    // Every atlas manager of the root's active subtree, gathered on first use and kept.
    const std::vector<engine::Handle<ZUITextureManager>>& TextureManagers();

    // The T component of the root's child `name`, creating the child and the component when missing.
    template <class T> T* GetModule(const std::string& name);

    // The first frame of that name among the atlas managers; none when nobody knows it.
    ZUITextureInfo* GetTextureInfo(const std::string& name, bool isRetina);
    ZUITextureInfo* GetTextureInfo(const std::string& name);
    void SetHandler(ZUIHandler* handler);

    bool HandleInput(const ZUIInput& input) override;

    // High-density frames are used when the shorter side has 640 pixels or more.
    static bool IsRetina();
    // At least 1920 x 1280 in either orientation.
    static bool IsDoubleHD();

    void Awake() override;

private:
    bool texture_managers_filled_ = false;
};

template <class T> T* ZUI::GetModule(const std::string& name) {
    return ZUITextureManager::GetModule<T>(game_object, name);
}
