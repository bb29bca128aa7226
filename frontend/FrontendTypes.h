#pragma once
// Registers the front-end component types that only scene files name.
void RegisterFrontendTypes();
