#pragma once
// What a scripted player does with its hands: turns to the nearest enemy and holds the trigger,
// presses the buttons it sees by touch. Shared by the app's scripted coop player, the mission
// runs of the tests and the mission benchmark.
#include <string>

#include "engine/math/Math.h"

namespace engine {
class Component;
class GameObject;
} // namespace engine
class EnemyActor;
class GameSceneController;

namespace scripted {

// The nearest living enemy to the player, on the ground plane; none without a player or enemy.
EnemyActor* NearestEnemy(const GameSceneController& scene);

// Swings the scene's camera towards `where` at a hand's speed (360 degrees a second) for one frame
// of `dt` seconds; true when it was within `tolerance` degrees of it.
bool TurnTo(GameSceneController& scene, const engine::Vector3& where, float dt, float tolerance);

// Swings the camera towards the nearest living enemy at a hand's speed (360 degrees a second)
// for one frame of `dt` seconds and holds the trigger once within 10 degrees of it with the
// crosshair locked (on an enemy, or a box in the way), unless `hold_fire`. Does nothing before
// the scene is up or outside play.
void AimAndFire(GameSceneController& scene, float dt, bool hold_fire = false);

// Buys ammunition through the HUD's button once the current gun's clip and stock are both empty;
// true when it did.
bool BuyAmmunitionWhenDry(GameSceneController& scene);

// A press the way a finger makes it: down where the UI camera draws the button, up there the
// next frame, the screen free the frame after (still busy then, so two presses never touch).
// Step() once a frame, before the world ticks.
class TouchPress {
public:
    // Starts a press on an active button; false (and nothing starts) while a press is under way,
    // or when the button is hidden or has no UI camera above it.
    bool Press(engine::GameObject& button);
    bool Press(engine::Component& button);
    // Starts a press on the first active button under `root` whose handler is `function`.
    bool Press(engine::GameObject& root, const std::string& function);
    void Step();
    bool Busy() const { return stage_ != 0; }

private:
    static constexpr int kFinger = 3;
    int stage_ = 0;
    engine::Vector2 at_{0};
};

} // namespace scripted
