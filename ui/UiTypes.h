#pragma once
// Registers the UI kit's component types, so scene files can name them even when no code
// refers to them (a static library drops object files nothing refers to).
void RegisterUiTypes();
