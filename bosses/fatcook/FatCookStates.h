/*
 * Declares four of the cook's states, each overriding the entry and the timed step of its own base
 * from EnemyState.h, and the function that registers them.
 */
#pragma once
// The cook's own states; each runs to its end.
#include "enemies/EnemyState.h"

class FatCookController;

class FatCookCombo : public FatCookComboState {
public:
    int skill_stpe = 0;
    float cur_combo_time = 0;
    float cur_combo_rest_time = 0;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class FatCookSummon : public FatCookSummonState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class FatCookMiantuan : public FatCookMiantuanState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

// Draw is virtual and protected, so a subclass can replace how the 0 or 1 is picked without
// touching either state method.
class FatCookAfterAttack : public FatCookAfterAttackState {
public:
    bool IsAfterMiantuan = false;
    int random = 0;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;

protected:
    // 0 or 1.
    virtual int Draw() const;
};

// Hands the state factory the cook's classes.
void RegisterFatCookStates();
