#pragma once
// One display row of a weapon's fragment state in the shop: which part, how many are held, and
// its picture.
#include <string>
#include <utility>

struct WeaponFragmentList {
    WeaponFragmentList(std::string prob_name, int count, std::string image_name)
        : prob_name(std::move(prob_name)), count(count), image_name(std::move(image_name)) {}

    std::string prob_name;
    int         count = 0;
    std::string image_name;
};
