#pragma once
// Registers the boss classes, their projectiles and their states with the engine and the state
// factory.
void RegisterBossTypes();
