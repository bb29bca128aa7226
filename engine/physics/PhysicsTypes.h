#pragma once
// Registers the physics component types, so scene files can name them even when no code refers
// to them.
namespace engine {
void RegisterPhysicsTypes();
} // namespace engine
