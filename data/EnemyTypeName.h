#pragma once
// The enumeration's own name of an enemy kind ("E_ZOMBIE_COMMIS"): the logs and the kinds'
// pictures in the shop go by it.
#include <iterator>
#include <string>

#include "data/GameEnums.h"

inline std::string EnemyTypeName(EnemyType type) {
    static const char* const names[] = {"E_ZOMBIE",   "E_ZOMBIE_E",   "E_ZOMBIE_COMMIS", "E_ZOMBIE_COMMIS_E", "E_NURSE",
                                        "E_NURSE_E",  "E_BOOMER",     "E_BOOMER_E",      "E_BOOMER_TIMER",    "E_CROW",
                                        "E_CLOWN",    "E_CLOWN_E",    "E_FATCOOK",       "E_HAOKE_A",         "E_HAOKE_B",
                                        "E_WRESTLER", "E_HALLOWEEN",  "E_HALLOWEEN_SUB", "E_SHARK",           "E_COUNT",
                                        "E_HELL_FIRER"};
    const int n = static_cast<int>(type);
    if (n >= 0 && n < static_cast<int>(std::size(names))) return names[n];
    return n == -1 ? "E_NONE" : std::to_string(n);
}
