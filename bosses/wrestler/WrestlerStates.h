/*
 * Declares the skill states and their registration; each state object carries its own step and
 * timers and reaches the boss through a cached pointer.
 */
#pragma once
// The wrestler's three skills; each runs to its end.
#include "enemies/EnemyState.h"

class WrestlerController;

class WrestlerWind : public WrestlerWindState {
public:
    int skill_stpe = 0;
    // Null until first needed, then taken from m_enemy; not owned.
    WrestlerController* wrestler = nullptr;
    float cur_wind_time = 0;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class WrestlerBellow : public WrestlerBellowState {
public:
    int skill_stpe = 0;
    WrestlerController* wrestler = nullptr;
    float cur_bellow_time = 0;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class WrestlerRush : public WrestlerRushState {
public:
    int skill_stpe = 0;
    WrestlerController* wrestler = nullptr;
    float cur_rush_time = 0;
    // Counts on through steps 3 and 4, since the landing clip can start before the flight time is
    // over.
    float cur_jump_time = 0;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

// Hands the state factory the wrestler's classes.
void RegisterWrestlerStates();
