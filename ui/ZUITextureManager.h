#pragma once
// Texture atlases. A descriptor (XML) lists the frames of each texture image twice: at standard
// density and at high density (twice the pixels). The manager loads each image's material and
// keeps the frames as objects below itself, one per image and one per frame under it:
//
//   <OutputParam>
//     <textureInfo>  <TextureInfo> <textureFile>UIBase</textureFile>
//                      <frames> <FrameInfo> <frameName>ok</frameName>
//                                 <x>0</x> <y>0</y> <width>64</width> <height>32</height>
//                      </FrameInfo> ... </frames> </TextureInfo> ... </textureInfo>
//     <textureInfoHD> ...the same for the high-density images... </textureInfoHD>
//   </OutputParam>
#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "ui/TextResource.h"

// The material that draws one texture image of an atlas.
class ZUIMaterialInfo : public engine::Component {
    ENGINE_COMPONENT(ZUIMaterialInfo, engine::Component)
public:
    std::shared_ptr<engine::Material> material;
};

// Texture coordinates of a frame: u from left to right, v at its top and bottom edges.
struct ZUIFrameUV {
    float uL = 0, uR = 0, vT = 0, vB = 0;
};

// One frame: its pixel rectangle on the image, x from the left edge and y from the top edge.
class ZUITextureInfo : public engine::Component {
    ENGINE_COMPONENT(ZUITextureInfo, engine::Component)
public:
    engine::Rect rect;

    // The material of the image this frame is on; none when its parent carries none.
    std::shared_ptr<engine::Material> material() const;
    // The frame's texture coordinates on its material's main texture; zero without one.
    ZUIFrameUV GetUV() const;
    // The same for a rectangle on an image of w x h pixels.
    static ZUIFrameUV FrameUV(const engine::Rect& rect, float w, float h);
};

class ZUITextureManager : public engine::Component {
    ENGINE_COMPONENT(ZUITextureManager, engine::Component)
public:
    TextResource textureXml;
    std::string m_materialPath = "UI/Materials";
    bool autoLoadWhenAwake = false;
    std::map<std::string, engine::Handle<ZUITextureInfo>> m_TextureCenter;
    std::map<std::string, engine::Handle<ZUITextureInfo>> m_TextureHDCenter;

    // None uses the manager's own descriptor; with none either, nothing happens.
    void Initialize(const TextResource& xml);
    // Loads a descriptor's text; an empty text changes nothing.
    void Initialize(const std::string& content);

    ZUITextureInfo* GetTextureInfo(const std::string& name, bool isRetina) const;
    ZUITextureInfo* GetTextureInfo(const std::string& name) const;

    // The T component of this manager's child `name`, both made when missing.
    template <class T> T* GetSceneObject(const std::string& name) { return GetModule<T>(game_object, name); }
    // The T component of `parent`'s child `name`, both made when missing.
    template <class T> static T* GetModule(engine::GameObject* parent, const std::string& name);

    void Awake() override;

private:
    static engine::GameObject* ChildNamed(engine::GameObject* parent, const std::string& name);
};

template <class T> T* ZUITextureManager::GetModule(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* g = ChildNamed(parent, name);
    T* c = g->GetComponent<T>();
    return c ? c : g->AddComponent<T>();
}
