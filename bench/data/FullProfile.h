/*
 * Builds a throwaway game world with a filled profile, saves it once and hands the result to the
 * benchmarks that need a realistic save. Get() creates the single shared instance on first use;
 * Stored() and Plain() go through it and cache the file's contents and its deciphered text. The
 * save folder and platform must be set before the config and profile are created, and the platform
 * override stays on afterwards.
 */
#pragma once
// A full profile on the phone path with the shipped keys: every table row as a record, raised
// levels, held items, written once as the main save in a private folder.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

struct FullProfile {
    std::string dir;
    std::unique_ptr<engine::World> world;
    GameData* profile = nullptr;

    FullProfile() {
        // mkdtemp writes the generated name into this array, so it cannot be a pointer to a
        // literal.
        char pattern[] = "/tmp/morbrik-savebench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        dir = pattern;
        engine::Paths::SetSaveDir(dir);
        engine::BuildSettings::Override("platform", "android");
        world = std::make_unique<engine::World>();
        GameConfig::CheckGameConfig();
        GameData::CheckGameData();
        profile = GameData::Instance();
        if (!profile) std::abort();
        int i = 0;
        for (auto& [name, weapon] : profile->WeaponData_Set) {
            weapon->exist_state = WeaponExistState::Owned;
            weapon->level = weapon->damage_level = 1 + i % 5;
            // The counter moves on here, after the levels have used it: the sixth weapon has i =
            // 5, so level 1 and 500 bullets.
            weapon->total_bullet_count = 100 * i++;
        }
        for (auto& [type, avatar] : profile->AvatarData_Set) {
            avatar->exist_state = AvatarExistState::Owned;
            avatar->hp_level = avatar->damage_level = avatar->armor_level = 3;
        }
        if (GameConfig* cfg = GameConfig::Instance())
            for (const auto& [name, row] : cfg->ProbsConfig_Set)
                profile->WeaponFragmentProbs_Set.Set(name, GameProb{row, 2});
        profile->NickName = "Zo\xC3\xAB #1";
        profile->SaveData();
    }
    ~FullProfile() {
        // The world goes first, so its objects are gone before their save folder is deleted.
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static FullProfile& Get() {
        static FullProfile full;
        return full;
    }

    // The main save as stored, and as text.
    static const std::string& Stored() {
        static const std::string stored = [] {
            // Creates the profile, and with it the file, before the read below.
            Get();
            std::string text;
            engine::Files::ReadAllText(GameData::MainSavePath(), text);
            return text;
        }();
        return stored;
    }
    static const std::string& Plain() {
        // A save that does not decipher becomes an empty string, which the encode benchmark treats
        // as a reason to skip.
        static const std::string plain = GameData::DataDecrypt(Stored()).value_or("");
        return plain;
    }
};
