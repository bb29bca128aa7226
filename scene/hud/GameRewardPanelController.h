#pragma once
// The win panel: one row per reward (icon frame and amount) and the OK button that leaves; the
// rows are copies of a stored row template laid out left to right.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "scene/GameReward.h"
#include "ui/UIPanelController.h"

class ZUILabel;
class ZUIMeshSprite;

// One reward row.
class GameRewardItem : public engine::Component {
    ENGINE_COMPONENT(GameRewardItem, engine::Component)
public:
    ZUIMeshSprite* reward_frame = nullptr;
    ZUILabel* reward_count = nullptr;

    // Currency icons sit raised and always show their amount; a single avatar or weapon none.
    void SetReward(const std::string& frame, int count, bool show_count);
    static bool IsCurrencyFrame(const std::string& frame);
    static std::string CountText(int count, bool show_count);
};

class GameRewardPanelController : public UIPanelController {
    ENGINE_COMPONENT(GameRewardPanelController, UIPanelController)
public:
    // The stored template of one row (it carries a GameRewardItem).
    std::string reward_item;
    engine::Handle<engine::GameObject> reward_scoller_root;
    std::vector<engine::Handle<engine::GameObject>> rows;

    // Adds one row per reward at x = -90, -45, 0, ... ; earlier rows stay.
    void ResetGameReward(const std::vector<GameReward>& list);
};
