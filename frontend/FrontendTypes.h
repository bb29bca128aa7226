#pragma once
// Registers the front-end component types that only scene files name, and installs what the
// front end does for the profile (the return from a long absence).
void RegisterFrontendTypes();
