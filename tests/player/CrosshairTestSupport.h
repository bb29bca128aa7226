/*
 * Builds a crosshair under a UI root's control manager and returns its script. The UIBase atlas is
 * loaded into the root's texture module first, then the script gets its lock and unlock colours
 * and its four arms. Each object is activated after its own set-up and the parent last, so the
 * arms are in place by then.
 */
#pragma once
// A crosshair on a UI root: four arms of the atlas's white frame, 10 units out from the centre.
#include "player/SightBeadScript.h"
#include "tests/ui/UiTestSupport.h"
#include "tools/atlas/AtlasPacker.h"
#include "ui/TextResource.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUITextureManager.h"

namespace player_test {

inline SightBeadScript* MakeCrosshair(ZUI* root, engine::Vector3 at = engine::Vector3(0), float arm = 10,
                                      engine::Quaternion rot = engine::Quaternion(1, 0, 0, 0),
                                      engine::Vector3 scale = engine::Vector3(1)) {
    root->GetModule<ZUITextureManager>("ZUITexture")->Initialize(TextResource{atlas::DescriptorPath("UIBase")});
    engine::GameObject* g = ui_test::Dormant("SightBead", root->ControlManager()->transform);
    // The pose is local to the control manager and the arms are local to this object, so they turn
    // and scale with it: at scale 2 an arm of 10 sits 20 units out.
    g->transform->SetLocalPosition(at);
    g->transform->SetLocalRotation(rot);
    g->transform->SetLocalScale(scale);
    auto* bead = g->AddComponent<SightBeadScript>();
    bead->m_lock_color = engine::Color::Red();
    bead->m_unlock_color = engine::Color::Green();
    const struct {
        const char* name;
        engine::Vector3 pos;
    } arms[] = {{"Sight_Bead_Up", {0, arm, 0}}, {"Sight_Bead_Down", {0, -arm, 0}},
                {"Sight_Bead_Left", {-arm, 0, 0}}, {"Sight_Bead_Right", {arm, 0, 0}}};
    for (const auto& a : arms) {
        engine::GameObject* s = ui_test::Dormant(a.name, g->transform);
        s->SetLayer(root->layer);
        s->transform->SetLocalPosition(a.pos);
        s->AddComponent<ZUIMeshSprite>()->m_texture = "white";
        s->SetActive(true);
    }
    g->SetActive(true);
    return bead;
}

} // namespace player_test
