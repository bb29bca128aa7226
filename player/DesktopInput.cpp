#include "player/DesktopInput.h"

#include "engine/input/Input.h"

// The engine holds the key map (settings "input.<name>"); this is the player's one door to it.
namespace desktop_input {

float GetAxis(const std::string& name) { return engine::Input::GetAxis(name); }
bool  GetButton(const std::string& name) { return engine::Input::GetButton(name); }
bool  GetButtonDown(const std::string& name) { return engine::Input::GetButtonDown(name); }
float GetAxis(engine::Symbol name) { return engine::Input::GetAxis(name); }
bool  GetButton(engine::Symbol name) { return engine::Input::GetButton(name); }
bool  GetButtonDown(engine::Symbol name) { return engine::Input::GetButtonDown(name); }
bool  KeysIdle() { return engine::Input::KeysIdle(); }

} // namespace desktop_input
