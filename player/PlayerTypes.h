#pragma once
// Makes the player folder's component types known to scene and template files.
void RegisterPlayerTypes();
