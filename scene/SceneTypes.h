#pragma once
// Makes the mission scene's component types known to scene files.
void RegisterSceneTypes();
// Everything a mission scene file names, from the ui and engine types up to the scene's own.
void RegisterMissionSceneTypes();
