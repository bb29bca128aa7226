/*
 * Drives four crosshair arms between a start position, a rest position and an outer limit. Start
 * records where each arm sits, and SetAll and SetSightOriPos measure openings outward from there.
 * Stretch and SetSightOriPos switch the state to Recover; Update glides the arms while it holds
 * and drops it once the up arm arrives. The limit and the arrival are tested on the up arm alone
 * and applied to all four.
 */
#include "player/SightBeadScript.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "ui/ZUIMeshSprite.h"

using engine::Vector3;

ENGINE_DEFINE_COMPONENT(SightBeadScript) {
    b.Field("m_unlock_color", &SightBeadScript::m_unlock_color);
    b.Field("m_lock_color", &SightBeadScript::m_lock_color);
    b.Field("recover_max_speed", &SightBeadScript::recover_max_speed);
    b.Field("stretch_range", &SightBeadScript::stretch_range);
}

// Pairs each sprite with pointers to its own vectors, so loops write straight into the members.
// Sprite pointers are copied at the call, so FindArms must have run first.
std::array<SightBeadScript::Arm, 4> SightBeadScript::Arms() {
    return {{{Sight_Bead_Up, &Sight_Bead_Up_Dir, &Sight_Bead_Up_Start, &Sight_Bead_Up_Ori},
             {Sight_Bead_Down, &Sight_Bead_Down_Dir, &Sight_Bead_Down_Start, &Sight_Bead_Down_Ori},
             {Sight_Bead_Left, &Sight_Bead_Left_Dir, &Sight_Bead_Left_Start, &Sight_Bead_Left_Ori},
             {Sight_Bead_Right, &Sight_Bead_Right_Dir, &Sight_Bead_Right_Start, &Sight_Bead_Right_Ori}}};
}

void SightBeadScript::FindArms() {
    // Set even when an arm is missing, so ResetSightTexture doesn't repeat the search and its
    // error lines.
    found_ = true;
    auto find = [this](const char* name) -> ZUIMeshSprite* {
        engine::Transform* t = transform->Find(name);
        ZUIMeshSprite* s = t ? t->GetComponent<ZUIMeshSprite>() : nullptr;
        if (!s) engine::Log::Error("crosshair ", game_object->name, ": no arm ", name);
        return s;
    };
    Sight_Bead_Up = find("Sight_Bead_Up");
    Sight_Bead_Down = find("Sight_Bead_Down");
    Sight_Bead_Left = find("Sight_Bead_Left");
    Sight_Bead_Right = find("Sight_Bead_Right");
}

void SightBeadScript::Awake() { FindArms(); }

void SightBeadScript::Start() {
    Paint(m_unlock_color);
    for (Arm& a : Arms()) {
        if (!a.sprite) continue;
        *a.start = *a.ori = a.sprite->transform->LocalPosition();
        *a.dir = engine::Vec::Normalized(*a.start);
    }
}

void SightBeadScript::Paint(const engine::Color& c) {
    for (Arm& a : Arms())
        if (a.sprite) a.sprite->SetColor(c);
}

void SightBeadScript::SetLockColor() { Paint(m_lock_color); }
void SightBeadScript::SetUnLockColor() { Paint(m_unlock_color); }

void SightBeadScript::ResetSightTexture(const std::string& texture_name, const engine::Quaternion& rot) {
    // Covers a call that comes before Awake, when the sprite pointers are still null.
    if (!found_) FindArms();
    for (Arm& a : Arms())
        if (a.sprite) a.sprite->SetTexture(texture_name);
    transform->SetLocalRotation(rot);
}

void SightBeadScript::Move(ZUIMeshSprite* arm, const Vector3& delta) {
    arm->transform->SetPosition(arm->transform->Position() + transform->Rotation() * delta);
}

void SightBeadScript::SetAll(float opening_from_start) {
    for (Arm& a : Arms())
        if (a.sprite) a.sprite->transform->SetLocalPosition(*a.start + engine::Vec::Normalized(*a.start) * opening_from_start);
}

void SightBeadScript::Stretch(float stretch_val) {
    sight_bead_state = SightBeadState::Recover;
    for (Arm& a : Arms())
        if (a.sprite) Move(a.sprite, engine::Vec::Normalized(*a.start) * stretch_val);
    // With the up arm 18 from its start and a limit of 20, a push of 5 reaches 23, so every arm is
    // put at exactly 20.
    if (Sight_Bead_Up && engine::Vec::Distance(Sight_Bead_Up->transform->LocalPosition(), Sight_Bead_Up_Start) >= stretch_range)
        SetAll(stretch_range);
}

void SightBeadScript::SetSightOriPos(float offset) {
    // Start overwrites the rest with the start position, so an offset given before Start is lost.
    for (Arm& a : Arms()) *a.ori = *a.start + engine::Vec::Normalized(*a.start) * offset;
    sight_bead_state = SightBeadState::Recover;
}

void SightBeadScript::Update() {
    const float dt = engine::Time::DeltaTime();
    if (sight_bead_state != SightBeadState::Recover || dt == 0 || engine::Time::TimeScale() == 0 || !Sight_Bead_Up) return;
    for (Arm& a : Arms()) {
        if (!a.sprite) continue;
        *a.dir = engine::Vec::Normalized(*a.ori - a.sprite->transform->LocalPosition());
        // At speed 30 and a 0.02 s frame the step is 0.6. It isn't cut to the distance left, so an
        // arm can pass its rest.
        Move(a.sprite, *a.dir * (recover_max_speed * dt));
    }
    const Vector3 up = Sight_Bead_Up->transform->LocalPosition();
    // Near 1 while the up arm heads outward to its rest, near -1 while it heads inward.
    const float along = glm::dot(Sight_Bead_Up_Dir, engine::Vec::Normalized(Sight_Bead_Up_Ori));
    if (along >= 0.8f) {
        if (engine::Vec::Distance(up, Sight_Bead_Up_Start) >= stretch_range) {
            SetAll(stretch_range);
            sight_bead_state = SightBeadState::None;
        }
    } else if (along <= -0.8f) {
        // Squared lengths suffice here: rest 12, arm 11.8 gives 139.24 <= 144, and all arms snap
        // to rest. An arm that overshot going outward turns back on the next frame and ends here
        // too.
        if (glm::dot(up, up) <= glm::dot(Sight_Bead_Up_Ori, Sight_Bead_Up_Ori)) {
            for (Arm& a : Arms())
                if (a.sprite) a.sprite->transform->SetLocalPosition(*a.ori);
            sight_bead_state = SightBeadState::None;
        }
    }
}

engine::Vector2 SightBeadScript::GetFireOffset() const {
    if (!Sight_Bead_Up) return engine::Vector2(0);
    // Measured from the rest, not the start: 8 units off on a 640-high screen gives a radius of 8
    // * 640 / 320 = 16, and an arm at rest gives 0.
    const float r = engine::Vec::Distance(Sight_Bead_Up->transform->LocalPosition(), Sight_Bead_Up_Ori) *
                    static_cast<float>(engine::Screen::Height()) / 320.0f;
    return engine::Random::InsideUnitCircle() * r;
}
