/*
 * Calls StaticType once on each of the coop scene, room, mission and reward classes, gathered in a
 * single function.
 */
#include "coop/CoopTypes.h"

#include "coop/BossCoopMissionController.h"
#include "coop/GameRewardCoopPanelController.h"
#include "coop/GameSceneCoopController.h"
#include "coop/UICoopHallController.h"
#include "coop/UICoopRoomController.h"
#include "coop/ZNetConnection.h"

// The return values are dropped, so only the effect of the calls counts. A coop type added later
// is not covered until it gets its own line here.
void RegisterCoopTypes() {
    ZNetConnection::StaticType();
    GameSceneCoopController::StaticType();
    UICoopHallController::StaticType();
    UICoopBossItem::StaticType();
    CoopBossInfo::StaticType();
    AutoMatchButton::StaticType();
    UICoopPanelController::StaticType();
    UISearchRoomPanelController::StaticType();
    UICoopRoomController::StaticType();
    CoopRoomUserItem::StaticType();
    // The coop mission kinds and the result panel.
    BossCoopMissionController::StaticType();
    CoopMissionController::StaticType();
    GameRewardCoopItem::StaticType();
    GameRewardCoopPanelController::StaticType();
}
