#pragma once
// Data the game would later divide by zero or look up in vain is refused while its table loads,
// so the store falls back to the shipped table instead of failing in the middle of a mission.
#include <string>

#include "data/OrderedMap.h"
#include "data/config/ConfigXml.h"

namespace table_rules {

// Level curves divide by (top level - 1).
inline void RequireTopLevel(const ConfigXmlReader& r, ConfigNode row, int max_level) {
    if (max_level < 2) r.Fail(row, "maxLevel must be at least 2, not " + std::to_string(max_level));
}

// Day and avatar levels start at 1: some range must cover level 1, and then every level after it.
template <class V>
void RequireLevelRangeFromOne(const ConfigXmlReader& r, const OrderedMap<int, V>& table, const char* tag) {
    if (!FindLevelRangeKey(table, 1)) r.Fail(r.Root(), std::string("no \"") + tag + "\" row covers level 1");
}

// Lists looked up by day or by a cycle over their count need the keys 1..N without a gap.
template <class V>
void RequireKeysOneToN(const ConfigXmlReader& r, const OrderedMap<int, V>& table, const char* tag) {
    for (int key = 1; key <= static_cast<int>(table.size()); ++key)
        if (!table.Contains(key))
            r.Fail(r.Root(), std::string("\"") + tag + "\" rows must be keyed 1.." + std::to_string(table.size()) +
                                 "; key " + std::to_string(key) + " is missing");
}

} // namespace table_rules
