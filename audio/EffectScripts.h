#pragma once
// Small components that templates carry to animate their materials, lights and transforms, to
// remove themselves after a time and to hold references to further templates. Each works alone
// on its own object. Scripts with a step rate add up frame times and act once the sum reaches the
// rate, then drop the sum (excess included), moving by the time they summed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

class ZUIMeshSprite;

// Pulses the tint of its renderer's material in alpha and/or brightness.
class AlphaAnimationScript : public engine::Component {
    ENGINE_COMPONENT(AlphaAnimationScript, engine::Component)
public:
    static constexpr float kStep = 0.02f;
    float maxAlpha = 1, minAlpha = 0;
    float animationSpeed = 5.5f; // per second
    float maxBright = 1, minBright = 0;
    bool  enableAlphaAnimation = false;
    bool  enableBrightAnimation = false;
    std::string colorPropertyName = "_TintColor";
    bool  increasing = true;
    float deltaTime = 0;

    void Update() override;
};

// A flip-book: one texture after another on the material.
class Animation2DScript : public engine::Component {
    ENGINE_COMPONENT(Animation2DScript, engine::Component)
public:
    float frameRate = 0.02f; // seconds per picture
    int   currentIndex = 0;
    std::vector<std::shared_ptr<engine::Texture>> textures;
    std::string texturePropertyName = "_MainTex";
    float deltaTime = 0;

    void Update() override;
};

// Scrolls the texture by game time; the offset goes to the property's "_ST" vector (z, w).
class UVAnimationScript : public engine::Component {
    ENGINE_COMPONENT(UVAnimationScript, engine::Component)
public:
    bool  u = true, v = true;
    float scrollSpeed = 1;
    std::string texturePropertyName = "_MainTex";

    void Update() override;
};

class Crazy_UVAnimation : public engine::Component {
    ENGINE_COMPONENT(Crazy_UVAnimation, engine::Component)
public:
    std::string animationname;
    float speed = 1;

    void OnUVAnimation();
    void Pause();
    void Continue();
    void SetTimeFactor(float factor);
};

// Plays its clip once, holding the last frame, and destroys the object when it has played through.
class AutoDestroyAnimation : public engine::Component {
    ENGINE_COMPONENT(AutoDestroyAnimation, engine::Component)
public:
    std::string ani_name;

    void Start() override;
    void Update() override;
};

class SceneAnimation : public engine::Component {
    ENGINE_COMPONENT(SceneAnimation, engine::Component)
public:
    std::string ani_name;
    engine::WrapMode mode = engine::WrapMode::Once;

    void Start() override;
};

// Destroys its object in the first frame more than `life` seconds after its own first frame.
class RemoveTimerScript : public engine::Component {
    ENGINE_COMPONENT(RemoveTimerScript, engine::Component)
public:
    float  life = 3;        // seconds of game time
    double createdTime = 0;

    // What the one-shot effects made outside the pools are given.
    static RemoveTimerScript* AddTo(engine::GameObject* object, float life);

    void Start() override;
    void Update() override;
};

// A one-shot sound event at a point, on an object of its own removed after `life` seconds.
engine::GameObject* CreateAudioOncePlayer(const std::string& event_name, float life, const engine::Vector3& position);

// A light breathing between two intensities while high-detail effects are on.
class SceneLightEff : public engine::Component {
    ENGINE_COMPONENT(SceneLightEff, engine::Component)
public:
    float max_val = 3, mim_val = 0;
    float speed = 1; // intensity per second
    bool  is_bright = false;

    // Whether high-detail effects are on. The game's profile answers it; until it installs its
    // answer they are on, as the profile says today.
    static std::function<bool()> high_effect_query;
    static bool IsHighEffect();

    void Start() override;
    void Update() override;
};

// In-world light bars that flicker between the atlas frames "10001" to "10004".
class SceneLightingEffScript : public engine::Component {
    ENGINE_COMPONENT(SceneLightingEffScript, engine::Component)
public:
    std::vector<engine::Handle<ZUIMeshSprite>> lighting_bar_list;
    float ani_rate = 0.1f;
    float cur_ani_time = 0;

    void Update() override;
};

// Spins a displayed model and bobs it between LowPos and HighPos above its start height.
class ItemRotateScript : public engine::Component {
    ENGINE_COMPONENT(ItemRotateScript, engine::Component)
public:
    static constexpr float kStep = 0.03f;
    engine::Vector3 rotationSpeed{0, 45, 0}; // degrees per second
    bool  enableUpandDown = true;
    float moveSpeed = 0.2f;                  // units per second
    float HighPos = 1.2f, LowPos = 1;
    bool  moveUp = false;
    float ori_y = 0;
    float deltaTime = 0;

    void Start() override;
    void Update() override;
};

// A billboard turned to the main camera each frame.
class LookAtCameraScript : public engine::Component {
    ENGINE_COMPONENT(LookAtCameraScript, engine::Component)
public:
    engine::Handle<engine::Transform> cameraTransform;
    bool Flip_X = false;

    void Start() override;
    void Update() override;
};

class RenderToTextureSetting : public engine::Component {
    ENGINE_COMPONENT(RenderToTextureSetting, engine::Component)
public:
    engine::Vector2 TextureSize{256, 256};
    engine::Handle<engine::Camera> m_camera;
    std::shared_ptr<engine::RenderTexture> rt;

    void StartRender();
};

// Holds references to further templates; weapons and avatars read them from a loaded holder.
class SingleTemplateReference : public engine::Component {
    ENGINE_COMPONENT(SingleTemplateReference, engine::Component)
public:
    std::string Instance;               // resource path of a stored template
    std::vector<std::string> Accessory; // resource paths of stored templates
};

class MaterialTemplateReference : public engine::Component {
    ENGINE_COMPONENT(MaterialTemplateReference, engine::Component)
public:
    std::vector<std::shared_ptr<engine::Material>> material_set;
};

class PlayParticleEffect : public engine::Component {
    ENGINE_COMPONENT(PlayParticleEffect, engine::Component)
public:
    float m_time = 10;
    float m_play_time = 0;
    std::vector<engine::Handle<engine::GameObject>> m_emits;
};

class AnimationEventEditor : public engine::Component {
    ENGINE_COMPONENT(AnimationEventEditor, engine::Component)
public:
    std::string ori_clip, event_clip;
};

// Makes the effect scripts and the pool known to template files.
void RegisterEffectScriptTypes();
