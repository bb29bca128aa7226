#pragma once
// The named desktop axes and buttons the player reads: "Horizontal", "Vertical", "Mouse X",
// "Mouse Y", "Fire1", "SwitchGun", "Reload", "Skill1", "Skill2", "Jump".
#include <string>

#include "engine/core/Symbol.h"

namespace desktop_input {

float GetAxis(const std::string& name);
bool  GetButton(const std::string& name);
bool  GetButtonDown(const std::string& name);
// By interned name: the per-frame reads keep theirs.
float GetAxis(engine::Symbol name);
bool  GetButton(engine::Symbol name);
bool  GetButtonDown(engine::Symbol name);
// No key or button held or changed this frame: every key axis reads 0 and every button is up.
bool  KeysIdle();

} // namespace desktop_input
