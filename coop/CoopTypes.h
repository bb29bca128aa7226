#pragma once
// Registers the coop screens' component types, which only scene files name.
void RegisterCoopTypes();
