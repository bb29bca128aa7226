#pragma once
// A scripted coop player, one per game process: from the coop hall it creates a private room (and
// starts the match once enough members are in) or joins one by its number, plays the match by
// turning to the nearest enemy and firing, presses the result's buttons and stops in the shop.
// What it saw goes to stdout, a line each, for whoever runs the processes:
//   coop room <number>                      the host's room, once made
//   coop before: <profile>                  as the match starts
//   coop match: <s> s, <n> enemies, boss <hp>/<capacity>, hp <hp>, deaths <n>, nearest <d> m
//                                           every 10 s
//   coop decided: <profile>                 as it is won or lost, before the rewards
//   coop result: won | lost | quit
//   coop row: <nick> damage <n> <CASH|CRYSTAL|NONE> <n> prize <type>:<frame>|none [mine]
//   coop after: <profile>                   in the shop
//   coop script failed: <why>               and the game ends with status 1
// where <profile> is "cash <n> crystals <n> fragments <a,b,..> weapons <a,b,..>".
#include <chrono>
#include <optional>
#include <string>

#include "app/Options.h"
#include "scene/ScriptedPlayer.h"

namespace engine {
class Component;
class GameObject;
class World;
} // namespace engine
class GameData;

namespace app {

class CoopScript {
public:
    explicit CoopScript(const CoopOptions& options);

    // One frame's hands, before the world ticks `dt`.
    void Step(engine::World& world, float dt);
    bool Done() const { return stage_ == Stage::Done || stage_ == Stage::Failed; }
    // The game's exit status once done.
    int Status() const { return stage_ == Stage::Failed ? 1 : 0; }

    // "cash <n> crystals <n> fragments <a,..> weapons <a,..>".
    static std::string DescribeProfile(const GameData& profile);

private:
    enum class Stage { Hall, Boss, Room, Match, Result, Shop, Done, Failed };
    void Enter(Stage stage);
    void Fail(const std::string& why);
    double StageSeconds() const;
    double StageLimit() const;
    const char* StageName() const;
    void Say(const std::string& line);
    // Presses `button` (or the `function` button under `root`) again every second until `done`;
    // true once done.
    bool PressUntil(bool done, engine::Component* button);
    bool PressUntil(bool done, engine::GameObject* root, const std::string& function);
    void Hall();
    void Room();
    void Match(float dt);
    void Result();
    void Shop(engine::World& world);

    CoopOptions options_;
    Stage stage_ = Stage::Hall;
    std::chrono::steady_clock::time_point stage_start_;
    scripted::TouchPress touch_;
    int step_ = 0;  // progress within a stage
    int frames_ = 0;
    int since_press_ = 1000;  // frames since the last press began
    std::string result_;
};

} // namespace app
