#pragma once
// Registers every audio component type that only files name.
void RegisterAudioTypes();
