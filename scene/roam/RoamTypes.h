#pragma once
// Makes the camera show's component types known to scene files.
void RegisterRoamTypes();
