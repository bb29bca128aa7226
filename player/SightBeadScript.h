#pragma once
// The HUD crosshair: four arms around a centre. Each shot pushes the arms outward by the
// weapon's recoil, never further than the weapon's largest opening; they glide back to a rest
// opening set by the weapon and by whether the avatar stands or runs. The current opening is
// the weapon's spread.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class ZUIMeshSprite;

enum class SightBeadState { None = 0, Recover = 1 };

class SightBeadScript : public engine::Component {
    ENGINE_COMPONENT(SightBeadScript, engine::Component)
public:
    engine::Color m_unlock_color = engine::Color::White();
    engine::Color m_lock_color = engine::Color::White();
    ZUIMeshSprite* Sight_Bead_Up = nullptr;
    ZUIMeshSprite* Sight_Bead_Down = nullptr;
    ZUIMeshSprite* Sight_Bead_Left = nullptr;
    ZUIMeshSprite* Sight_Bead_Right = nullptr;
    engine::Vector3 Sight_Bead_Up_Dir{0}, Sight_Bead_Down_Dir{0}, Sight_Bead_Left_Dir{0}, Sight_Bead_Right_Dir{0};
    engine::Vector3 Sight_Bead_Up_Start{0}, Sight_Bead_Down_Start{0}, Sight_Bead_Left_Start{0}, Sight_Bead_Right_Start{0};
    engine::Vector3 Sight_Bead_Up_Ori{0}, Sight_Bead_Down_Ori{0}, Sight_Bead_Left_Ori{0}, Sight_Bead_Right_Ori{0};
    SightBeadState sight_bead_state = SightBeadState::None;
    float recover_max_speed = 30;
    float stretch_range = 20;

    // One shot's recoil.
    void Stretch(float stretch_val);
    // A random spread offset in screen pixels, inside the up arm's distance from its rest.
    engine::Vector2 GetFireOffset() const;
    // The rest opening the arms glide to.
    void SetSightOriPos(float offset);
    void SetLockColor();
    void SetUnLockColor();
    void ResetSightTexture(const std::string& texture_name, const engine::Quaternion& rot);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Arm {
        ZUIMeshSprite* sprite;
        engine::Vector3* dir;
        engine::Vector3* start;
        engine::Vector3* ori;
    };
    std::array<Arm, 4> Arms();
    void FindArms();
    void Paint(const engine::Color& c);
    // Moves an arm along the crosshair's own axes, in world units.
    void Move(ZUIMeshSprite* arm, const engine::Vector3& delta);
    void SetAll(float opening_from_start);
    bool found_ = false;
};
