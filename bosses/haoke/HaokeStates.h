/*
 * Declares the rush, tank and summon states, which keep their progress in their own fields and
 * reach the boss through a cached pointer. OnEnterState resets the steps and clocks, so one object
 * can serve many uses of the skill.
 */
#pragma once
// The Haoke's three skills; each runs to its end.
#include "enemies/EnemyState.h"

class HaokeController;

class HaokeRush : public HaokeRushState {
public:
    int skill_stpe = 0;
    HaokeController* haoke = nullptr;
    float cur_rush_time = 0;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class HaokeTank : public HaokeTankState {
public:
    // 0 wind-up, 1 ready loop, 2 charge, 3 closing clip, 4 done; the rush has no ready loop and is
    // done at 3.
    int skill_stpe = 0;
    HaokeController* haoke = nullptr;
    float cur_ready_time = 0;
    float cur_rush_time = 0;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class HaokeSummon : public HaokeSummonState {
public:
    HaokeController* haoke = nullptr;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

// Hands the state factory the Haoke's classes.
void RegisterHaokeStates();
