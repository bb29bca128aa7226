#pragma once
// Makes the mission scene's component types known to scene files.
void RegisterSceneTypes();
