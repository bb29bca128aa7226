/*
 * Runs the skill states of the boss and its copy: entering one starts its clip and uses up its
 * ready flag, and the step returns to Idle once the clip has played through. The two wind swords
 * share template helpers, while the blades themselves come from the controllers' CheckHit.
 */
#include "bosses/halloween/HalloweenStates.h"

#include "audio/AnimationUtil.h"
#include "bosses/halloween/HalloweenController.h"
#include "bosses/halloween/HalloweenSubController.h"
#include "enemies/navigation/ControllerNavPath.h"

namespace {

using engine::WrapMode;

// A template, because the boss and the copy declare the clip and the flag separately. The flag is
// cleared on entry and not when the blades leave, so an interrupted cast is used up as well.
template <class Boss> void EnterWindSword(Boss* boss) {
    boss->SetPathCatchState(false);
    AnimationUtil::CrossAnimate(boss->game_object, boss->ANI_WINDSWORD, WrapMode::ClampForever);
    boss->windsword_enable = false;
}

template <class Boss> void WindSwordStep(Boss* boss) {
    // While the path is catching, the facing is left to it.
    if (!boss->nav_pather || !boss->nav_pather->GetCatchingState()) boss->AlwaysLookAtTarget();
    if (AnimationUtil::IsAnimationPlayedPercentage(boss->game_object, boss->ANI_WINDSWORD, 1.0f))
        boss->SetState(boss->IDLE_STATE);
}

} // namespace

// The controllers' Init asks for these types through AddState, so the makers have to be registered
// before then.
void RegisterHalloweenStates() {
    EnemyState::SetMaker(EnemyStateType::HalloweenReplication, [] { return std::make_unique<HalloweenReplication>(); });
    EnemyState::SetMaker(EnemyStateType::HalloweenWindSword, [] { return std::make_unique<HalloweenWindSword>(); });
    EnemyState::SetMaker(EnemyStateType::HalloweenWindSwordSub, [] { return std::make_unique<HalloweenWindSwordSub>(); });
}

void HalloweenWindSword::OnEnterState() {
    // The cast is unchecked, so this state may only be added to a HalloweenController; the copy
    // has its own type for that reason.
    if (!halloween) halloween = static_cast<HalloweenController*>(m_enemy);
    EnterWindSword(halloween);
}

void HalloweenWindSword::DoStateLogic(float) {
    if (halloween) WindSwordStep(halloween);
}

void HalloweenWindSwordSub::OnEnterState() {
    if (!halloween) halloween = static_cast<HalloweenSubController*>(m_enemy);
    EnterWindSword(halloween);
}

void HalloweenWindSwordSub::DoStateLogic(float) {
    if (halloween) WindSwordStep(halloween);
}

void HalloweenReplication::OnEnterState() {
    if (!halloween) halloween = static_cast<HalloweenController*>(m_enemy);
    halloween->SetPathCatchState(false);
    AnimationUtil::CrossAnimate(halloween->game_object, halloween->ANI_REPLICATION_01, WrapMode::ClampForever);
    halloween->replication_enable = false;
    // A coop client still plays the clip and uses up its flag, although OnReplicationCast returns
    // there without summoning.
    halloween->OnReplicationCast();
}

void HalloweenReplication::DoStateLogic(float) {
    if (halloween && AnimationUtil::IsAnimationPlayedPercentage(halloween->game_object, halloween->ANI_REPLICATION_01, 1.0f))
        halloween->SetState(halloween->IDLE_STATE);
}
