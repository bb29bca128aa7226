// A full configuration load of the 21 shipped tables next to pugixml reading and parsing the same
// files: from the shipped resources (editor builds), and from the enciphered local copies a phone
// reads on every later start next to read + plain decipher + parse of the same copies.
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <unistd.h>

#include "bench/BenchSupport.h"
#include "bench/engine/core/AllocationCounter.h"
#include "bench/data/Reference.h"
#include "bench/data/SideBySide.h"
#include "data/GameConfig.h"
#include "data/config/ConfigDoc.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

namespace {

// A private save folder for the local copies, removed when the benchmarks end.
void UseBenchSaveDir() {
    // The static is built on the first call and kept, so the benchmarks here share one folder.
    // Use() still runs on every call, because code elsewhere, FullProfile among it, may have
    // pointed the save folder at its own directory in between.
    static const bench::ScopedSaveDir dir("config-bench");
    dir.Use();
}

// The root is joined without a separator, so ResourceRoot() has to end in a slash: "SkillCfg"
// becomes the root followed by Config/SkillCfg.xml.
std::string ShippedPath(const std::string& name) { return engine::Resources::ResourceRoot() + "Config/" + name + ".xml"; }

// The XPath "//tag" matches at any depth, so the count needs no knowledge of the parent elements.
// The name must match in full: counting "Skill" takes in no element whose name merely starts that
// way.
size_t CountElements(const pugi::xml_document& doc, const char* tag) {
    return doc.select_nodes((std::string("//") + tag).c_str()).size();
}

// The loaded store holds as many rows as pugixml finds elements in the same files.
bool StoreMatchesDocuments(const GameConfig& cfg, std::string& why) {
    // The row counts are taken when the array is built, so the load must be complete before this
    // function is called.
    struct Check { const char* table; const char* tag; size_t rows; };
    // One file can fill two sets: SkillCfg holds avatar and monster skills under the same tag, so
    // 30 rows in one set and 12 in the other must meet 42 Skill elements.
    const Check checks[] = {
        {"AvatarCfg", "Avatar", cfg.AvatarConfig_Set.size()},
        {"WeaponCfg", "Weapon", cfg.WeaponConfig_Set.size()},
        {"EnemyCfg", "Monster", cfg.EnemyConfig_Set.size()},
        {"MainQuestCfg", "MainQuest", cfg.Main_Quest_Order.size()},
        {"SkillCfg", "Skill", cfg.Skill_Avatar_Set.size() + cfg.Skill_Monster_Set.size()},
        {"LotteryCfg", "AwardItem", cfg.Lottery_AwardItem_Set.size()},
        {"CoopBossCfg", "Boss", cfg.Coop_Boss_Cfg_Set.size()},
    };
    // Stops at the first table that disagrees. On success why is left untouched, so it holds a
    // message only when the result is false.
    for (const Check& c : checks) {
        pugi::xml_document doc;
        // The parse result converts to false both for a file that cannot be opened and for one
        // that is not well formed.
        if (!doc.load_file(ShippedPath(c.table).c_str())) {
            why = std::string("pugixml cannot read ") + c.table;
            return false;
        }
        if (CountElements(doc, c.tag) != c.rows) {
            why = std::string(c.table) + ": the store and pugixml disagree on the number of " + c.tag + " rows";
            return false;
        }
    }
    return true;
}

// One untimed load proves that the store is complete and agrees with pugixml; the timed runs then
// repeat Init on the same component, so they measure reloads rather than the building of the
// object.
void BM_ConfigLoadShippedVsPugixml(benchmark::State& state) {
    UseBenchSaveDir();
    // Set before the world and the config exist, so that the first Init already runs under this
    // platform.
    engine::BuildSettings::Override("platform", "editor"); // the shipped resources, nothing written
    engine::World world;
    GameConfig* cfg = world.CreateObject("GameConfig")->AddComponent<GameConfig>();
    cfg->Init();
    std::string why;
    // The failures are branches rather than early returns, so that the overrides are cleared at
    // the end whichever way the benchmark goes.
    if (!cfg->Load_finished) {
        state.SkipWithError(cfg->load_error.c_str());
    } else if (!StoreMatchesDocuments(*cfg, why)) {
        state.SkipWithError(why.c_str());
    } else {
        std::vector<std::string> paths;
        // The paths are built before timing, which leaves only reading, parsing and freeing the
        // trees in the reference's time.
        for (const std::string& name : GameConfig::TableNames()) paths.push_back(ShippedPath(name));
        auto ours = [cfg] {
            cfg->Init();
            benchmark::DoNotOptimize(cfg->Load_finished);
        };
        auto reference = [&paths] {
            for (const std::string& path : paths) {
                pugi::xml_document doc;
                benchmark::DoNotOptimize(doc.load_file(path.c_str()));
            }
        };
        // Our heap allocations of one load, counted outside the timed runs (pugixml allocates
        // through malloc, which the counter does not see).
        bench::StartCountingAllocations();
        ours();
        const long ours_allocations = bench::StopCountingAllocations();
        // The target is the largest accepted ratio of our time to the reference's: 12 ms against
        // 10 ms gives 1.20 and is met, 14 ms gives 1.40 and is missed. A miss shows in the label
        // and does not stop the run.
        SideBySide(state, 1.3, ours, reference);
        // This is the count of the single load above, not an average over the timed runs.
        state.counters["ours_allocs"] = static_cast<double>(ours_allocations);
    }
    // Overrides outlast the function that sets them, so without this the next benchmark would
    // start with the editor platform.
    engine::BuildSettings::ClearOverrides();
}
BENCHMARK(BM_ConfigLoadShippedVsPugixml)->Unit(benchmark::kMillisecond);

// Two starts come before the timing: one to produce the copies, one to read them. Each copy is
// then deciphered by the reference and compared with its shipped table, so both sides are known to
// do the same work.
void BM_ConfigLoadLocalCopiesVsReference(benchmark::State& state) {
    UseBenchSaveDir();
    engine::BuildSettings::Override("platform", "android");
    // Mask and key are read after the override, so they are the values in force for the loads
    // below. The setting is an int; just its low byte is kept, which is what the reference stages
    // take.
    const auto mask = static_cast<std::uint8_t>(engine::BuildSettings::GetInt("scramble_mask"));
    const std::string key = engine::BuildSettings::Get("save_key");
    engine::World world;
    GameConfig* cfg = world.CreateObject("GameConfig")->AddComponent<GameConfig>();
    cfg->Init(); // the first start writes the copies the measured loads read
    // The checks below see the result of this second load, so they cover the path that is timed
    // and not the first start.
    cfg->Init();
    std::vector<std::string> copies;
    std::string why;
    for (const std::string& name : GameConfig::TableNames()) {
        // ReadFile yields an empty string for a file it cannot open, and Decode keeps that empty,
        // so a copy that was not written shows up as a difference from a table with content. The
        // loop goes on after a mismatch, so why names the last table that differed.
        copies.push_back(GameConfig::LocalCopyPath(name));
        // The plain stages read each copy back to exactly the shipped table.
        if (reference::Decode(reference::ReadFile(copies.back()), mask, key) != reference::ReadFile(ShippedPath(name)))
            why = "the reference does not decipher the local copy of " + name + " to the shipped table";
    }
    // A failed load is reported first, since it explains any later mismatch. In the next branch
    // the store is compared only while why is still empty, so a decipher message is not
    // overwritten.
    if (!cfg->Load_finished) {
        state.SkipWithError(cfg->load_error.c_str());
    } else if (!why.empty() || !StoreMatchesDocuments(*cfg, why)) {
        state.SkipWithError(why.c_str());
    } else {
        SideBySide(
            state, 1.3,
            [cfg] {
                cfg->Init();
                benchmark::DoNotOptimize(cfg->Load_finished);
            },
            [&copies, mask, &key] {
                for (const std::string& path : copies) {
                    const std::string text = reference::Decode(reference::ReadFile(path), mask, key);
                    pugi::xml_document doc;
                    // load_buffer parses a private copy of the text, as the deciphered string is
                    // const; that copy is part of the reference's time.
                    benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
                }
            });
    }
    engine::BuildSettings::ClearOverrides();
}
BENCHMARK(BM_ConfigLoadLocalCopiesVsReference)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Each table's loader on its own (editor path) next to pugixml reading the same file, to see
// where a full load spends its time.
void BM_ConfigLoadOneTable(benchmark::State& state) {
    // A pointer to member lets one benchmark body run any of the loaders.
    struct Loader { const char* name; void (GameConfig::*load)(); };
    // The position in this array is the benchmark's argument and the value of the "table" counter,
    // so 6 stands for SkillCfg. A row added here also needs the DenseRange below widened, and
    // reordering the rows changes what earlier results refer to.
    static const Loader loaders[] = {
        {"AvatarCfg", &GameConfig::LoadAvatarConfig},
        {"WeaponCfg", &GameConfig::LoadWeaponConfig},
        {"EnemyCfg", &GameConfig::LoadEnemyConfig},
        {"EnemyWaveNormalCfg", &GameConfig::LoadEnemyWaveNormalConfig},
        {"MainQuestCfg", &GameConfig::LoadMainQuestConfig},
        {"MainQuestDifficultyCfg", &GameConfig::LoadMainQuestDifficultyConfig},
        {"SkillCfg", &GameConfig::LoadSkillConfig},
        {"LotteryCfg", &GameConfig::LoadLotteryConfig},
    };
    const Loader& loader = loaders[state.range(0)];
    UseBenchSaveDir();
    engine::BuildSettings::Override("platform", "editor");
    engine::World world;
    GameConfig* cfg = world.CreateObject("GameConfig")->AddComponent<GameConfig>();
    // A full load comes first, so the single loader is timed on a store that has already been
    // filled once.
    cfg->Init();
    const std::string path = ShippedPath(loader.name);
    SideBySide(
        state, 1.3, [&] { (cfg->*loader.load)(); },
        [&] {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(path.c_str()));
        });
    state.counters["table"] = static_cast<double>(state.range(0));
    engine::BuildSettings::ClearOverrides();
}
// Both ends of DenseRange are included: 0 to 7 gives eight runs, one per row of the loader array.
BENCHMARK(BM_ConfigLoadOneTable)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The tables' reader alone next to pugixml parsing the same 21 texts from memory (both in place,
// so each run parses fresh copies): the reader must not cost more than the parse it replaced.
bool SameElements(const pugi::xml_node& root, const ConfigDocument& doc, std::string& why) {
    // The reader keeps its elements in one flat list in document order, while pugixml has a tree.
    // The walk visits a parent before its children and moves i on by one per element, so a root A
    // with children B and C is held against entries 0, 1 and 2.
    size_t i = 0;
    const auto& elements = doc.Elements();
    bool same = true;
    // A lambda cannot call itself by name, so it receives itself as the second argument.
    auto visit = [&](const pugi::xml_node& node, auto&& self) -> void {
        // Once a difference is found the remaining calls return at once, which keeps the first
        // difference in why.
        if (!same) return;
        if (node.type() == pugi::node_element) {
            // The bound is tested first, so a reader that found too few elements is reported
            // instead of being read past its end.
            if (i >= elements.size() || elements[i].name != node.name()) {
                same = false;
                why = std::string("element ") + node.name() + " differs";
                return;
            }
            ConfigNode ours(&elements[i]);
            size_t k = 0;
            const ConfigAttrSpan* attrs = ours.attributes().begin();
            for (pugi::xml_attribute a : node.attributes()) {
                // Attributes are compared by position, so the same ones in another order count as
                // a difference. The test on k keeps attrs[k] within this element's own attributes.
                if (k >= elements[i].attr_count || attrs[k].name != a.name() || attrs[k].value != a.value()) {
                    same = false;
                    why = std::string("attribute ") + a.name() + " of " + node.name() + " differs";
                    return;
                }
                ++k;
            }
            // The loop above notices missing attributes but not surplus ones: with two in pugixml
            // and three in the reader, k ends at 2 and the difference shows here.
            if (k != elements[i].attr_count) {
                same = false;
                why = std::string("element ") + node.name() + " has another attribute count";
                return;
            }
            ++i;
        }
        for (pugi::xml_node child : node.children()) self(child, self);
    };
    visit(root, visit);
    // Likewise for elements: the walk ends with the tree, so entries left over in the reader's
    // list show up only in this final count.
    if (same && i != elements.size()) {
        why = "the reader finds more elements than pugixml";
        same = false;
    }
    return same;
}

void BM_ConfigReaderVsPugixmlParse(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const std::string& name : GameConfig::TableNames()) texts.push_back(reference::ReadFile(ShippedPath(name)));
    std::string why;
    for (size_t t = 0; t < texts.size() && why.empty(); ++t) {
        // Parsing in place may rewrite the text, so it gets a copy. The copy is declared before
        // the document and therefore outlives it, as a document parsed in place can refer to its
        // text.
        std::string ours_text = texts[t];
        ConfigDocument doc;
        pugi::xml_document ref;
        // The reader reports bad syntax by throwing; caught here, it becomes a skip message and
        // the other benchmarks still run.
        try {
            doc.Parse(ours_text);
        } catch (const ConfigXmlSyntaxError& e) {
            why = GameConfig::TableNames()[t] + ": " + e.what();
            break;
        }
        // SameElements runs only if pugixml accepted the text, so an empty why inside the branch
        // means that pugixml refused it. load_buffer works on its own copy and leaves texts[t]
        // intact for the timed runs.
        if (!ref.load_buffer(texts[t].data(), texts[t].size()) || !SameElements(ref.document_element(), doc, why))
            why = GameConfig::TableNames()[t] + ": " + (why.empty() ? "pugixml refuses it" : why);
    }
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    // The copies start at full size, so the assignments in the timed runs can reuse their buffers
    // instead of allocating.
    std::vector<std::string> copies = texts;
    SideBySide(
        state, 1.0,
        [&] {
            for (size_t t = 0; t < texts.size(); ++t) {
                // Restores the text that the previous in-place parse may have changed. Both sides
                // pay for this copy, which draws the ratio a little towards 1.
                copies[t] = texts[t];
                ConfigDocument doc;
                doc.Parse(copies[t]);
                benchmark::DoNotOptimize(doc.Elements().data());
            }
        },
        [&] {
            for (size_t t = 0; t < texts.size(); ++t) {
                copies[t] = texts[t];
                pugi::xml_document doc;
                benchmark::DoNotOptimize(doc.load_buffer_inplace(copies[t].data(), copies[t].size()));
            }
        });
}
BENCHMARK(BM_ConfigReaderVsPugixmlParse)->Unit(benchmark::kMicrosecond);

} // namespace
