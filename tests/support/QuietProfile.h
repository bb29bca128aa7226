#pragma once
// The profile built as the game builds it, with no statistics service to reach: the new profile's
// first event is dropped instead of sent to a service that is not there, and later events stay
// unsent (the profile has no statistics address). For test binaries that link the game's data.
#include "data/GameData.h"
#include "engine/core/World.h"
#include "services/wwwClient.h"

namespace testing_support {

inline GameData* CheckGameDataQuietly() {
    engine::World* world = engine::World::Current();
    if (wwwClient* client = wwwClient::Instance(); client && world) world->DestroyImmediate(client->game_object);
    GameData::CheckGameData();
    GameData* profile = GameData::Instance();
    if (profile) profile->statistics_url.clear();
    wwwClient::CheckWwwClient();
    return profile;
}

} // namespace testing_support
