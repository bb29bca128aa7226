/*
 * Defines the rows LoadProbsConfig fills, as a common base with one subclass per kind, whose
 * constructor stamps prob_type so that code holding only the base can tell the kinds apart.
 */
#pragma once
// Rows of GameProbsCfg: the descriptions of the drop items. The three kinds share one key space.
#include <string>

#include "data/GameDataInt.h"

class GameProbsCfg {
public:
    enum class ProbType : int { None = 0, WeaponIntensifier = 1, WeaponFragment = 2, GameStory = 3 };

    // Makes the rows polymorphic, so one held as GameProbsCfg can be cast down to its kind at run
    // time.
    virtual ~GameProbsCfg() = default;

    ProbType    prob_type = ProbType::None;
    std::string prob_name;
};

class GameStoryProbsCfg : public GameProbsCfg {
public:
    GameStoryProbsCfg() { prob_type = ProbType::GameStory; }

    int         level = 0;
    int         weight = 0;
    std::string image_name;
};

class WeaponFragmentProbsCfg : public GameProbsCfg {
public:
    enum class WeaponFragmentType : int { none = 0, part1 = 1, part2 = 2, part3 = 3, part4 = 4, part5 = 5, part6 = 6 };

    WeaponFragmentProbsCfg() { prob_type = ProbType::WeaponFragment; }

    std::string        weapon_name;
    std::string        image_name;
    WeaponFragmentType type = WeaponFragmentType::none;
    // Stays 0 when the row has no sellPrice.
    GameDataInt        sell_price{0};
};

class WeaponIntensifierProbsCfg : public GameProbsCfg {
public:
    WeaponIntensifierProbsCfg() { prob_type = ProbType::WeaponIntensifier; }

    std::string weapon_name;
    int         weight = 0;
    std::string image_name;
};
