// The content lint: every sound event and template that the game's code names by a fixed text,
// and every template and sound event that a stored template names, exists under
// assets/resources. The names are read from the sources at test time, so a name added in code
// without its content fails here.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/Type.h"
#include "ui/ZUIControl.h"

namespace {

namespace fs = std::filesystem;

struct Source {
    std::string path; // relative to the source root
    std::string code; // comments blanked, string literals kept
};

struct Named {
    std::string name;
    std::string where; // the file that names it
};

// Comments become spaces (line breaks kept), so a name in a comment is no name and positions
// stay put. String and character literals are kept whole, "//" inside them included.
std::string StripComments(const std::string& text) {
    std::string out = text;
    enum { Code, Line, Block, String, Char } state = Code;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i], next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (state) {
        case Code:
            if (c == '/' && next == '/')
                state = Line, out[i] = ' ';
            else if (c == '/' && next == '*')
                state = Block, out[i] = ' ';
            else if (c == '"')
                state = String;
            else if (c == '\'')
                state = Char;
            break;
        case Line:
            if (c == '\n')
                state = Code;
            else
                out[i] = ' ';
            break;
        case Block:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case String:
        case Char:
            if (c == '\\')
                ++i;
            else if ((state == String && c == '"') || (state == Char && c == '\''))
                state = Code;
            break;
        }
    }
    return out;
}

// The game's own sources: every folder at the top of the tree but the tests, benchmarks,
// fuzzers, content tools, content and build trees.
std::vector<Source> GameSources() {
    static const std::set<std::string> skip = {"assets", "bench", "build", "cmake", "docs",
                                               "fuzz",   "test",  "tests", "tools"};
    std::vector<Source> out;
    const fs::path root = GAME_SOURCE_DIR;
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || skip.count(name) || name.starts_with(".") || name.starts_with("build")) continue;
        for (const auto& f : fs::recursive_directory_iterator(top.path())) {
            const std::string ext = f.path().extension().string();
            if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::string text;
            if (!engine::Files::ReadAllText(f.path().string(), text)) continue;
            out.push_back({fs::relative(f.path(), root).string(), StripComments(text)});
        }
    }
    return out;
}

// The literals of a piece of code, in order, each with the offset just past its closing quote.
std::vector<std::pair<std::string, size_t>> LiteralsAt(const std::string& code) {
    std::vector<std::pair<std::string, size_t>> out;
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '\'') { // a character literal, such as '"'
            for (++i; i < code.size() && code[i] != '\''; ++i)
                if (code[i] == '\\') ++i;
            continue;
        }
        if (code[i] != '"') continue;
        std::string text;
        for (++i; i < code.size() && code[i] != '"'; ++i) {
            if (code[i] == '\\' && i + 1 < code.size()) text += code[i++];
            text += code[i];
        }
        out.emplace_back(std::move(text), i + 1);
    }
    return out;
}

std::vector<std::string> Literals(const std::string& code) {
    std::vector<std::string> out;
    for (auto& [text, end] : LiteralsAt(code)) out.push_back(text);
    return out;
}

// Every place `word` stands as a whole word in `code`.
std::vector<size_t> WordsAt(const std::string& code, const std::string& word) {
    auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::vector<size_t> out;
    for (size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1)) {
        const size_t after = at + word.size();
        if ((at == 0 || !is_word(code[at - 1])) && (after >= code.size() || !is_word(code[after]))) out.push_back(at);
    }
    return out;
}

// From `at` to the end of its statement (the next ';', '{' or '}'), at most `limit` characters.
std::string StatementFrom(const std::string& code, size_t at, size_t limit = 400) {
    const size_t end = code.find_first_of(";{}", at);
    return code.substr(at, std::min(end == std::string::npos ? code.size() : end + 1, at + limit) - at);
}

// From the start of the statement holding `at` (after the last ';', '{' or '}') to its end.
std::string StatementAround(const std::string& code, size_t at) {
    const size_t begin = code.find_last_of(";{}", at);
    return StatementFrom(code, begin == std::string::npos ? 0 : begin + 1);
}

// The body of the function `name` defined in `code`, from its opening brace to the matching one.
std::string FunctionBody(const std::string& code, const std::string& name) {
    static const std::regex head(R"(^\s*\([^;{}]*\)\s*(const\s*)?(noexcept\s*)?\{)");
    for (size_t at : WordsAt(code, name)) {
        const std::string rest = code.substr(at + name.size(), 300);
        std::smatch m;
        if (!std::regex_search(rest, m, head)) continue;
        const size_t open = at + name.size() + static_cast<size_t>(m.length(0)) - 1;
        int depth = 0;
        for (size_t i = open; i < code.size(); ++i) {
            if (code[i] == '{')
                ++depth;
            else if (code[i] == '}' && --depth == 0)
                return code.substr(open, i - open + 1);
        }
    }
    return {};
}

// Sound event names the code plays, stops or looks up by a fixed text. The argument of a sound
// call is a literal, a constant defined with one (anywhere in the sources, class constants
// included), or a variable of the calling file whose assignments hold literals or call a
// function of that file that returns them. Parameters that pass a caller's name on add nothing.
std::vector<Named> SoundEventNames(const std::vector<Source>& sources) {
    static const char* const kCalls[] = {"PlayAudio", "StopAudio", "PlayPlayerAudio",      "StopPlayerAudio",
                                         "AudioCopy", "PlaySound", "CreateAudioOncePlayer"};
    static const std::regex constant(R"re(\bconst(expr)?\b[^;{}()]*?\b(\w+)\s*=\s*"((?:[^"\\]|\\.)*)"\s*;)re");
    static const std::regex argument(R"(^\s*\(\s*([^,()]*))");
    static const std::regex qualified(R"(^[A-Za-z_][\w:]*$)");
    static const std::regex called(R"(\b([A-Za-z_]\w*)\s*\()");
    static const std::regex returned(R"re(\breturn\s+"((?:[^"\\]|\\.)*)")re");
    std::map<std::string, std::vector<std::string>> constants;
    for (const Source& s : sources)
        for (size_t at = s.code.find("= \""); at != std::string::npos; at = s.code.find("= \"", at + 1)) {
            const std::string statement = StatementAround(s.code, at);
            std::smatch m;
            if (std::regex_search(statement, m, constant)) constants[m[2]].push_back(m[3]);
        }

    std::vector<Named> out;
    for (const Source& s : sources) {
        for (const char* fn : kCalls) {
            for (size_t at : WordsAt(s.code, fn)) {
                const std::string rest = s.code.substr(at + std::strlen(fn), 200);
                std::smatch m;
                if (!std::regex_search(rest, m, argument)) continue;
                std::string arg = m[1];
                while (!arg.empty() && std::isspace(static_cast<unsigned char>(arg.back()))) arg.pop_back();
                if (arg.starts_with('"')) {
                    for (const std::string& l : Literals(arg)) out.push_back({l, s.path});
                    continue;
                }
                if (!std::regex_match(arg, qualified)) continue; // a declaration or an expression
                const size_t colon = arg.rfind(':');
                const std::string ident = colon == std::string::npos ? arg : arg.substr(colon + 1);
                if (auto c = constants.find(ident); c != constants.end()) {
                    for (const std::string& v : c->second) out.push_back({v, s.path});
                    continue;
                }
                // A variable of this file: what its assignments and initialisers give it.
                for (size_t use : WordsAt(s.code, ident)) {
                    // Another object's member of that name is another variable.
                    if (use > 0 && (s.code[use - 1] == '.' || s.code[use - 1] == '>')) continue;
                    size_t eq = use + ident.size();
                    while (eq < s.code.size() && std::isspace(static_cast<unsigned char>(s.code[eq]))) ++eq;
                    if (eq + 1 >= s.code.size() || s.code[eq] != '=' || s.code[eq + 1] == '=') continue;
                    const std::string value = StatementFrom(s.code, eq + 1);
                    for (const std::string& l : Literals(value)) out.push_back({l, s.path});
                    for (std::sregex_iterator f(value.begin(), value.end(), called), fend; f != fend; ++f) {
                        const std::string body = FunctionBody(s.code, (*f)[1]);
                        for (std::sregex_iterator r(body.begin(), body.end(), returned), rend; r != rend; ++r)
                            out.push_back({(*r)[1], s.path});
                    }
                }
            }
        }
    }
    return out;
}

// Resource folders whose paths the code spells out. "ZUI/" is left out: the code's "ZUI/..." are
// paths of scene objects as often as templates, and the templates it makes are checked by their
// own tests.
bool LooksLikeResourcePath(const std::string& text) {
    static const std::regex path(R"(^(Prefabs|Prefab|SoundEvent|SoundRule|Models|UI|Materials|Audio)/[\w/.\-]*[\w]$)");
    return text.find('/') != std::string::npos && std::regex_match(text, path);
}

// Whole resource paths written as literals. A literal joined to more text ("Prefabs/Weapon/" +
// name) is a prefix, not a path.
std::vector<Named> TemplatePaths(const std::vector<Source>& sources) {
    std::vector<Named> out;
    for (const Source& s : sources)
        for (const auto& [text, end] : LiteralsAt(s.code)) {
            size_t next = end;
            while (next < s.code.size() && std::isspace(static_cast<unsigned char>(s.code[next]))) ++next;
            if (next < s.code.size() && s.code[next] == '+') continue;
            if (LooksLikeResourcePath(text)) out.push_back({text, s.path});
        }
    return out;
}

std::string ContentRoot() { return std::string(GAME_ASSETS_DIR) + "/resources/"; }

// A resource file under any of the content's extensions, or a folder of them.
bool Exists(const std::string& resource_path) {
    static const char* const kExtensions[] = {".json", ".gltf", ".glb", ".modelbin", ".png",   ".wav", ".ogg",
                                              ".xml",  ".mat",  ".fnt", ".txt",      ".bytes", "",     nullptr};
    if (!engine::Resources::IsSafeRelativePath(resource_path)) return false;
    std::error_code ec;
    if (fs::is_directory(ContentRoot() + resource_path, ec)) return true;
    for (const char* const* e = kExtensions; *e; ++e)
        if (fs::is_regular_file(ContentRoot() + resource_path + *e, ec)) return true;
    return false;
}

std::set<std::string> NamesOf(const std::vector<Named>& named) {
    std::set<std::string> out;
    for (const Named& n : named) out.insert(n.name);
    return out;
}

TEST(ContentLint, TheGathererReadsEveryFormTheCodeNamesASoundIn) {
    const struct {
        const char* what;
        const char* code;
        std::set<std::string> names;
    } cases[] = {
        {"a literal", R"(void F(P* p) { p->PlayPlayerAudio("Reload01"); })", {"Reload01"}},
        {"a file constant",
         "constexpr const char* kFire = \"ShotA\";\nvoid F() { player->StopPlayerAudio(kFire); }",
         {"ShotA"}},
        {"a class constant elsewhere", "void F() { scene->PlaySound(Other::kClick); }", {"Click01"}},
        {"a variable given a choice",
         R"(void F() { music = a ? "MapA" : "MapB"; audio->PlayAudio(music); })",
         {"MapA", "MapB"}},
        {"a variable from a function of the file",
         "const char* HitSound(int w) {\n  switch (w) { case 1: return \"HitA\"; default: return nullptr; }\n}\n"
         "void F(int w) { const char* sound = HitSound(w); audio->PlayAudio(sound); }",
         {"HitA"}},
        {"names in comments are none", "// PlayAudio(\"Old\")\n/* PlayAudio(\"Older\") */ void F() {}", {}},
        {"a declaration or a passed-on name adds none",
         "void PlayPlayerAudio(const std::string& name);\nvoid G(const std::string& name) { a->PlayAudio(name); }",
         {}},
        {"a \"//\" inside a literal is no comment",
         R"(void F() { u = "http://x"; a->PlayAudio("Net01"); })",
         {"Net01"}},
    };
    for (const auto& c : cases) {
        const std::vector<Source> sources = {
            {"game/F.cpp", StripComments(c.code)},
            {"game/Other.h", "struct Other { static constexpr const char* kClick = \"Click01\"; };"}};
        EXPECT_EQ(NamesOf(SoundEventNames(sources)), c.names) << c.what;
    }
    const std::vector<Source> paths = {
        {"game/P.cpp", StripComments(R"(Make("Prefabs/Effect/BoomS"); Make("Prefabs/Weapon/" + n);
        // Make("Prefabs/Old");
        Find("ZUI/ZUIControls/FailedPanel");)")}};
    EXPECT_EQ(NamesOf(TemplatePaths(paths)), std::set<std::string>{"Prefabs/Effect/BoomS"});
}

TEST(ContentLint, EverySoundEventTheCodeNamesHasItsTemplate) {
    const std::vector<Named> named = SoundEventNames(GameSources());
    // The gatherer reaches each form the game uses: literals, constants, a music choice, the
    // hit sound's function, the outcome's music.
    const std::set<std::string> names = NamesOf(named);
    for (const char* known :
         {"MusicMenu", "MusicMap01", "MusicMap03", "MusicWin", "MusicLose", "BulletHitBody01", "BluntHitBody01",
          "ShotGatlin01Release", "ShotLaserGun01", "UI_click", "BulletBustBody01"})
        EXPECT_TRUE(names.count(known)) << known << " was not gathered from the sources";
    for (const Named& n : named)
        EXPECT_TRUE(Exists("SoundEvent/" + n.name))
            << n.where << " names the sound event " << n.name << ", which has no template SoundEvent/" << n.name
            << " (add it to assets/sound-src/sounds.json and run the sound_assets target)";
}

TEST(ContentLint, EveryTemplateTheCodeNamesExists) {
    const std::vector<Named> named = TemplatePaths(GameSources());
    EXPECT_TRUE(NamesOf(named).count("Prefabs/ObjectPool")) << "the gatherer reads the sources";
    for (const Named& n : named)
        EXPECT_TRUE(Exists(n.name)) << n.where << " names " << n.name << ", which does not exist";
}

// Stored templates name further templates ("Instance", "Accessory", pools' "obj_ref"), sound
// events ("m_AudioName", "audioEffectRefs") and models by resource path.
TEST(ContentLint, EveryNameAStoredTemplateGivesExists) {
    int files = 0, checked = 0;
    std::function<void(const nlohmann::json&, const std::string&, const std::string&)> walk =
        [&](const nlohmann::json& v, const std::string& key, const std::string& file) {
            if (v.is_object()) {
                for (auto it = v.begin(); it != v.end(); ++it) walk(it.value(), it.key(), file);
            } else if (v.is_array()) {
                for (const auto& x : v) walk(x, key, file);
            } else if (v.is_string()) {
                const std::string text = v.get<std::string>();
                if (key == "m_AudioName" && !text.empty()) {
                    ++checked;
                    EXPECT_TRUE(Exists("SoundEvent/" + text)) << file << " plays the sound event " << text;
                } else if (LooksLikeResourcePath(text)) {
                    ++checked;
                    EXPECT_TRUE(Exists(text)) << file << " (" << key << ") names " << text << ", which does not exist";
                }
            }
        };
    for (const auto& f : fs::recursive_directory_iterator(ContentRoot())) {
        if (!f.is_regular_file() || f.path().extension() != ".json") continue;
        std::string text;
        ASSERT_TRUE(engine::Files::ReadAllText(f.path().string(), text)) << f.path();
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << f.path() << " is not JSON";
        ++files;
        walk(doc, "", fs::relative(f.path(), ContentRoot()).string());
    }
    EXPECT_GT(files, 100);
    EXPECT_GT(checked, 100) << "the walk finds the templates' references";
}

// The friendly characters' looks are joined from text: the default and one per avatar row, each
// a holder whose model carries the hp bar the character binds.
TEST(ContentLint, EveryAvatarHasAFriendlyCharacterLook) {
    std::string table;
    ASSERT_TRUE(engine::Files::ReadAllText(ContentRoot() + "Config/AvatarCfg.xml", table));
    std::vector<std::string> looks = {"Prefabs/NPC/NPC"};
    const std::regex name(R"re(avatar_name="([^"]+)")re");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), name); it != std::sregex_iterator(); ++it)
        looks.push_back("Prefabs/NPC/NPC" + (*it)[1].str());
    ASSERT_GT(looks.size(), 4u) << "the avatar table names its avatars";
    for (const std::string& look : looks) {
        ASSERT_TRUE(Exists(look)) << look;
        std::string text;
        ASSERT_TRUE(engine::Files::ReadAllText(ContentRoot() + look + ".json", text));
        const nlohmann::json holder = nlohmann::json::parse(text, nullptr, false);
        const std::string model = holder["root"]["components"][0]["fields"].value("Instance", "");
        ASSERT_TRUE(Exists(model)) << look << " names the model " << model;
        ASSERT_TRUE(engine::Files::ReadAllText(ContentRoot() + model + ".json", text));
        EXPECT_NE(text.find("\"Hp_Bar\""), std::string::npos) << model << " has its hp bar";
        EXPECT_NE(text.find("\"layer\": 13"), std::string::npos) << model << " lies on the NPC layer";
    }
}

} // namespace

namespace {

// The literal first arguments of the calls `fn(` in `code`.
std::set<std::string> LiteralArguments(const std::string& code, const char* fn) {
    static const std::regex first(R"re(^\s*\(\s*"((?:[^"\\]|\\.)*)")re");
    std::set<std::string> out;
    for (size_t at : WordsAt(code, fn)) {
        const std::string rest = code.substr(at + std::strlen(fn), 200);
        std::smatch m;
        if (std::regex_search(rest, m, first)) out.insert(m[1]);
    }
    return out;
}

// The rock thrower and the wrestler find their effects, triggers and view point on their models by
// name; every name their set-up looks up is a node of the model they are made from.
TEST(ContentLint, EveryChildTheChargeBossesLookUpIsOnTheirModel) {
    const struct {
        const char* source;
        const char* model;
        size_t least;
    } bosses[] = {{"bosses/haoke/HaokeController.cpp", "Zombie_Haoke02", 10},
                  {"bosses/wrestler/WrestlerController.cpp", "Zombie_Wrestler", 5}};
    for (const auto& b : bosses) {
        SCOPED_TRACE(b.source);
        std::string text, model;
        ASSERT_TRUE(engine::Files::ReadAllText(std::string(GAME_SOURCE_DIR) + "/" + b.source, text));
        ASSERT_TRUE(engine::Files::ReadAllText(ContentRoot() + "Models/Enemy/" + b.model + ".gltf", model));
        const nlohmann::json gltf = nlohmann::json::parse(model, nullptr, false);
        ASSERT_FALSE(gltf.is_discarded());
        std::set<std::string> nodes;
        for (const auto& n : gltf.at("nodes")) nodes.insert(n.value("name", ""));
        const std::string code = StripComments(text);
        std::set<std::string> names;
        for (const char* fn : {"effect", "FindDeep", "Find"})
            for (const std::string& n : LiteralArguments(code, fn)) names.insert(n);
        EXPECT_GE(names.size(), b.least) << "the gatherer reads the set-up's look-ups";
        for (const std::string& name : names) EXPECT_TRUE(nodes.count(name)) << b.model << " has no node " << name;
        EXPECT_TRUE(nodes.count("cg_view")) << "the rage and death shows look from it";
    }
}

// Every scene the coop boss table names is there, with the nests, graves and boss points its
// waves and its boss come from; the coop scene base carries the coop driver with templates that
// exist.
TEST(ContentLint, EveryCoopSceneHasItsSpawnPointsAndTheCoopBaseItsDriver) {
    std::string table;
    ASSERT_TRUE(engine::Files::ReadAllText(ContentRoot() + "Config/CoopBossCfg.xml", table));
    std::set<std::string> scenes;
    static const std::regex scene_val(R"re(<scene\s+val="([^"]+)")re");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), scene_val); it != std::sregex_iterator(); ++it)
        scenes.insert((*it)[1]);
    ASSERT_GE(scenes.size(), 3u);
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        std::string text;
        ASSERT_TRUE(engine::Files::ReadAllText(ContentRoot() + "../scenes/" + name + ".json", text)) << "no scene " << name;
        const nlohmann::json scene = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(scene.is_discarded());
        const nlohmann::json* config = nullptr;
        for (const auto& o : scene.at("objects"))
            if (o.value("name", "") == "Scene_Config") config = &o;
        ASSERT_NE(config, nullptr);
        for (const char* points : {"Nest", "Grave", "Boss", "PlayerSpawn"}) {
            size_t count = 0;
            for (const auto& c : config->value("children", nlohmann::json::array()))
                if (c.value("name", "") == points) count = c.value("children", nlohmann::json::array()).size();
            EXPECT_GE(count, std::string(points) == "PlayerSpawn" ? 4u : 1u) << points;
        }
    }

    std::string base_text;
    ASSERT_TRUE(engine::Files::ReadAllText(ContentRoot() + "Prefabs/Scene/GameSceneCoopBase.json", base_text));
    const nlohmann::json base = nlohmann::json::parse(base_text, nullptr, false);
    const nlohmann::json* driver = nullptr;
    for (const auto& o : base.at("root").at("children"))
        if (o.contains("components"))
            for (const auto& c : o.at("components"))
                if (c.value("type", "") == "GameSceneCoopController") driver = &c;
    ASSERT_NE(driver, nullptr);
    const nlohmann::json& f = driver->at("fields");
    for (const char* ref : {"team_bar_root", "wait_server_tip", "reward_coop_panel", "game_main_panel"})
        EXPECT_TRUE(f.contains(ref) && f.at(ref).contains("ref")) << ref;
    const std::string bar = f.at("ui_teammate_bar_ref").get<std::string>();
    EXPECT_TRUE(fs::exists(ContentRoot() + bar + ".json")) << bar;
    ASSERT_EQ(f.at("game_item_ref_list").size(), 3u) << "Hp, Gold, Bullet_PrimaryWeapon";
    for (const auto& item : f.at("game_item_ref_list"))
        EXPECT_TRUE(fs::exists(ContentRoot() + item.get<std::string>() + ".json")) << item;
    EXPECT_TRUE(fs::exists(ContentRoot() + f.at("pgm_sight").get<std::string>() + ".json"));
}

// ---- The coop result panel and the coop boss mission's panel ----

// The values of one attribute of every element of a kind in a configuration file.
std::vector<std::string> XmlAttribute(const std::string& file, const std::string& element, const std::string& attribute) {
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAllText(ContentRoot() + "Config/" + file, text)) << file;
    std::vector<std::string> out;
    const std::regex tag("<" + element + R"(\s[^>]*)");
    const std::regex attr("\\s" + attribute + R"re(="([^"]*)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::string t = it->str();
        std::smatch m;
        if (std::regex_search(t, m, attr)) out.push_back(m[1]);
    }
    return out;
}

// Every string under `key` anywhere in a JSON document.
void StringsUnder(const nlohmann::json& v, const std::string& key, std::vector<std::string>& out, const std::string& at = "") {
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) StringsUnder(it.value(), key, out, it.key());
    } else if (v.is_array()) {
        for (const auto& x : v) StringsUnder(x, key, out, at);
    } else if (v.is_string() && at == key) {
        out.push_back(v.get<std::string>());
    }
}

nlohmann::json ReadTemplate(const std::string& path) {
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAllText(ContentRoot() + path + ".json", text)) << path;
    return nlohmann::json::parse(text, nullptr, false);
}

// The standard-density frame names of an atlas descriptor.
std::set<std::string> AtlasFrames(const std::string& descriptor) {
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAllText(ContentRoot() + descriptor + ".xml", text)) << descriptor;
    text = text.substr(0, text.find("textureInfoHD"));
    std::set<std::string> out;
    const std::regex frame("<frameName>([^<]*)</frameName>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), frame); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1]);
    return out;
}

// The coop scene base draws every frame its result rows and its boss panel can show: the
// portraits of every avatar in every state (rows "_icon", teammate bars and boss panel "_icon_s"),
// the money icons and marks, every coop boss's icon and prizes.
TEST(ContentLint, EveryFrameTheCoopResultAndBossPanelShowIsInTheCoopBasesAtlases) {
    const nlohmann::json base = ReadTemplate("Prefabs/Scene/GameSceneCoopBase");
    ASSERT_FALSE(base.is_discarded());
    std::vector<std::string> atlases, rows;
    StringsUnder(base, "textureXml", atlases);
    StringsUnder(base, "reward_item_ref", rows);
    ASSERT_EQ(rows, std::vector<std::string>{"ZUI/RewardCoopItem"}) << "the base carries one result panel";
    std::set<std::string> frames;
    for (const std::string& a : atlases)
        for (const std::string& f : AtlasFrames(a)) frames.insert(f);
    EXPECT_GT(frames.size(), 100u) << "the base's atlases were read";

    std::vector<std::string> wanted = {"shuijing", "jinbi", "BIAOTILAN", "BIAOTILAN-2"};
    const nlohmann::json row = ReadTemplate(rows.front());
    ASSERT_FALSE(row.is_discarded());
    StringsUnder(row, "m_texture", wanted);
    StringsUnder(base, "m_texture", wanted);
    const std::vector<std::string> avatars = XmlAttribute("AvatarCfg.xml", "Avatar", "avatar_name");
    EXPECT_EQ(avatars.size(), 5u);
    for (const std::string& a : avatars)
        for (int state = 1; state <= 3; ++state)
            for (const char* end : {"_icon", "_icon_s"}) wanted.push_back(a + "_0" + std::to_string(state) + end);
    const std::vector<std::string> bosses = XmlAttribute("CoopBossCfg.xml", "Boss", "name");
    EXPECT_EQ(bosses.size(), 5u);
    for (const std::string& b : bosses) wanted.push_back(b + "_icon_s");
    for (const std::string& w : XmlAttribute("CoopBossCfg.xml", "Boss", "rewardsWeapon")) wanted.push_back("Gameui_" + w);
    // The fragments' pictures, by the fragment rows the bosses name.
    const std::vector<std::string> names = XmlAttribute("GameProbsCfg.xml", "WeaponFragment", "name");
    const std::vector<std::string> images = XmlAttribute("GameProbsCfg.xml", "WeaponFragment", "image");
    ASSERT_EQ(names.size(), images.size());
    for (const std::string& list : XmlAttribute("CoopBossCfg.xml", "Boss", "rewardsWeaponFragments")) {
        std::stringstream parts(list);
        for (std::string part; std::getline(parts, part, '|');) {
            const auto it = std::find(names.begin(), names.end(), part);
            ASSERT_NE(it, names.end()) << "no fragment row " << part;
            wanted.push_back(images[size_t(it - names.begin())]);
        }
    }
    EXPECT_GT(wanted.size(), 50u);
    for (const std::string& w : wanted) EXPECT_TRUE(frames.count(w)) << "no atlas of the coop scene base has " << w;
}

} // namespace

namespace {

// The lottery: its scene's controller, ring, bar and premium-currency panel are wired to objects
// that exist; every picture the scene, the two prize dialogs and the prize table show is a frame
// of the scene's atlases; its two sounds have their events.
nlohmann::json ReadJson(const std::string& path) {
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAllText(path, text)) << path;
    return nlohmann::json::parse(text, nullptr, false);
}

// Every object of a tree by its path from the top ("ZUI/ZUIControls/Ring").
void ObjectsByPath(const nlohmann::json& obj, const std::string& prefix, std::map<std::string, nlohmann::json>& out) {
    const std::string path = prefix.empty() ? obj.value("name", "") : prefix + "/" + obj.value("name", "");
    out[path] = obj;
    if (obj.contains("children"))
        for (const auto& c : obj["children"]) ObjectsByPath(c, path, out);
}

const nlohmann::json* ComponentOf(const nlohmann::json& obj, const std::string& type) {
    if (!obj.contains("components")) return nullptr;
    for (const auto& c : obj["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// The frames of the atlases the scene's UI root loads.
std::set<std::string> SceneFrames(const std::map<std::string, nlohmann::json>& objects) {
    std::set<std::string> frames;
    static const std::regex frame(R"(<frameName>([^<]+)</frameName>)");
    for (const auto& [path, obj] : objects)
        for (const char* type : {"ZUI", "ZUITextureManager"})
            if (const nlohmann::json* c = ComponentOf(obj, type)) {
                const std::string xml = c->at("fields").value("textureXml", "");
                std::string text;
                EXPECT_TRUE(engine::Files::ReadAllText(ContentRoot() + xml + ".xml", text)) << xml;
                for (auto it = std::sregex_iterator(text.begin(), text.end(), frame); it != std::sregex_iterator(); ++it)
                    frames.insert((*it)[1]);
            }
    return frames;
}

std::vector<std::string> Attributes(const std::string& table, const std::string& element, const std::string& attribute) {
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAllText(ContentRoot() + "Config/" + table + ".xml", text)) << table;
    const std::regex row("<" + element + R"(\b([^>]*)>)");
    const std::regex value("\\b" + attribute + R"re(="([^"]*)")re");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it) {
        const std::string attrs = (*it)[1];
        std::smatch m;
        if (std::regex_search(attrs, m, value)) out.push_back(m[1]);
    }
    return out;
}

TEST(ContentLint, TheLotteryIsWiredAndShowsFramesItsAtlasesHave) {
    const nlohmann::json scene = ReadJson(std::string(GAME_ASSETS_DIR) + "/scenes/UILottery.json");
    ASSERT_FALSE(scene.is_discarded());
    std::map<std::string, nlohmann::json> objects;
    for (const auto& root : scene["objects"]) ObjectsByPath(root, "", objects);
    const std::set<std::string> frames = SceneFrames(objects);
    ASSERT_TRUE(frames.count("lottery_seat") && frames.count("debris_bk") && frames.count("jinbi"))
        << "the lottery, weapon and front-end atlases are loaded";

    // The controller's references, and what they must carry.
    const nlohmann::json* controller = ComponentOf(objects.at("UILottery"), "UILotteryController");
    ASSERT_NE(controller, nullptr);
    const std::map<std::string, std::string> wants = {
        {"lotter_manager", "UILotterManager"}, {"lottery_button", "ZUIButtonClick"},
        {"lottery_free_button", "ZUIButtonClick"}, {"lottery_price_p", "ZUILabel"}, {"lottery_price", "ZUILabel"},
        {"reset_price", "ZUILabel"}, {"block_bk", "ZUIBlock"}, {"money_controller", "UIMoneyController"},
        {"MoneyController", "UIMoneyController"}, {"lottery_bar_label", "ZUILabel"}, {"lottery_bar", "ZUIMeshSprite"},
        {"lottery_bar_rect", "ZUIRect"}, {"bg_img", "ZUIMeshSprite"}, {"Fade", "ZUIFade"},
        {"ZUIControls", "ZUIControlManager"}, {"BackButton", "ZUIButtonClick"}};
    for (const auto& [field, type] : wants) {
        SCOPED_TRACE(field);
        const std::string ref = controller->at("fields").at(field).value("ref", "");
        ASSERT_TRUE(objects.count(ref)) << ref;
        EXPECT_NE(ComponentOf(objects.at(ref), type), nullptr) << ref << " lacks " << type;
    }
    // The premium-currency panel the money display opens.
    const std::string money = controller->at("fields").at("money_controller").value("ref", "");
    const std::string panel = ComponentOf(objects.at(money), "UIMoneyController")->at("fields").at("IapPanel").value("ref", "");
    ASSERT_TRUE(objects.count(panel)) << panel;
    EXPECT_NE(ComponentOf(objects.at(panel), "UIShopIapPanelController"), nullptr);

    // Ten seats, each with its light, prize picture and fragment backing.
    const std::string ring = controller->at("fields").at("lotter_manager").value("ref", "");
    const auto& seats = ComponentOf(objects.at(ring), "UILotterManager")->at("fields").at("lotter_seat_set");
    ASSERT_EQ(seats.size(), 10u);
    std::set<std::string> distinct;
    for (const auto& s : seats) {
        const std::string seat = s.value("ref", "");
        distinct.insert(seat);
        ASSERT_TRUE(objects.count(seat)) << seat;
        const nlohmann::json* c = ComponentOf(objects.at(seat), "UILotterSeat");
        ASSERT_NE(c, nullptr) << seat;
        for (const char* f : {"seat_light", "award_sprite", "award_sprite_bk"}) {
            const std::string ref = c->at("fields").at(f).value("ref", "");
            ASSERT_TRUE(objects.count(ref)) << seat << " " << f;
            EXPECT_NE(ComponentOf(objects.at(ref), "ZUIMeshSprite"), nullptr) << ref;
        }
    }
    EXPECT_EQ(distinct.size(), 10u);

    // Every picture the scene names is a frame of its atlases.
    for (const auto& [path, obj] : objects) {
        const nlohmann::json* sprite = ComponentOf(obj, "ZUIMeshSprite");
        if (sprite && sprite->contains("fields") && sprite->at("fields").contains("m_texture")) {
            EXPECT_TRUE(frames.count(sprite->at("fields").value("m_texture", ""))) << path;
        }
    }

    // The prize dialogs' own pictures, the two the lottery shows by name, every prize of the
    // table and every weapon a prize fragment completes.
    for (const char* dialog : {"ZUI/AwardGetPanel", "ZUI/AwardChangePanel"}) {
        SCOPED_TRACE(dialog);
        ASSERT_TRUE(Exists(dialog));
        const nlohmann::json t = ReadJson(ContentRoot() + dialog + ".json");
        std::map<std::string, nlohmann::json> parts;
        ObjectsByPath(t["root"], "", parts);
        const std::string kind = std::string(dialog).substr(4);
        const nlohmann::json* c = ComponentOf(t["root"], kind);
        ASSERT_NE(c, nullptr);
        for (const auto& [field, ref] : c->at("fields").items())
            EXPECT_TRUE(parts.count(kind + "/" + ref.value("ref", ""))) << field;
        for (const auto& [path, obj] : parts) {
            const nlohmann::json* sprite = ComponentOf(obj, "ZUIMeshSprite");
            if (sprite && sprite->contains("fields") && sprite->at("fields").contains("m_texture")) {
                EXPECT_TRUE(frames.count(sprite->at("fields").value("m_texture", ""))) << path;
            }
        }
    }
    std::vector<std::string> shown = {"Cash_s", "zCrystal_Cent499"};
    const std::vector<std::string> awards = Attributes("LotteryCfg", "AwardItem", "name");
    EXPECT_GE(awards.size(), 20u);
    shown.insert(shown.end(), awards.begin(), awards.end());
    const std::vector<std::string> fragments = Attributes("GameProbsCfg", "WeaponFragment", "name");
    const std::vector<std::string> weapons = Attributes("GameProbsCfg", "WeaponFragment", "weapon");
    ASSERT_EQ(fragments.size(), weapons.size());
    int completed = 0;
    for (size_t i = 0; i < fragments.size(); ++i)
        if (std::find(awards.begin(), awards.end(), fragments[i]) != awards.end()) {
            shown.push_back(weapons[i]);
            ++completed;
        }
    EXPECT_GE(completed, 5);
    for (const std::string& name : shown) EXPECT_TRUE(frames.count(name)) << "no frame " << name;

    for (const char* sound : {"UI_Lucky01", "UI_craft", "UI_click", "UI_back"})
        EXPECT_TRUE(Exists(std::string("SoundEvent/") + sound)) << sound;
}

} // namespace

// The gift-code panels of the cover and the shop's settings and promotion panels --------------

namespace {

nlohmann::json ReadScene(const std::string& name) {
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/scenes/" + name + ".json", text)) << name;
    return nlohmann::json::parse(text, nullptr, false);
}

// A scene's objects by their path from a root ("ZUI/ZUIControls/RedeemPanel").
std::map<std::string, const nlohmann::json*> ObjectsByPath(const nlohmann::json& scene) {
    std::map<std::string, const nlohmann::json*> out;
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                              const std::string& parent) {
        const std::string path = (parent.empty() ? "" : parent + "/") + o.value("name", "GameObject");
        out[path] = &o;
        if (o.contains("children"))
            for (const auto& c : o["children"]) walk(c, path);
    };
    for (const auto& o : scene.at("objects")) walk(o, "");
    return out;
}

const nlohmann::json* ComponentOf(const nlohmann::json* object, const std::string& type) {
    if (!object || !object->contains("components")) return nullptr;
    for (const auto& c : (*object)["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

std::string RefOf(const nlohmann::json& fields, const std::string& field) {
    return fields.contains(field) && fields[field].is_object() ? fields[field].value("ref", "") : std::string();
}

// Every atlas frame the scene's UI root and atlas managers load.
std::set<std::string> FramesOf(const nlohmann::json& scene) {
    std::set<std::string> frames;
    static const std::regex frame("<frameName>([^<]+)</frameName>");
    for (const auto& [path, object] : ObjectsByPath(scene)) {
        for (const char* type : {"ZUI", "ZUITextureManager"}) {
            const nlohmann::json* c = ComponentOf(object, type);
            if (!c || !c->contains("fields")) continue;
            const std::string xml = (*c)["fields"].value("textureXml", "");
            std::string text;
            EXPECT_TRUE(engine::Files::ReadAllText(ContentRoot() + xml + ".xml", text)) << xml;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), frame); it != std::sregex_iterator(); ++it)
                frames.insert((*it)[1]);
        }
    }
    return frames;
}

// The method names a component's source registers for scene buttons to call.
std::set<std::string> MethodsIn(const std::vector<std::string>& sources) {
    std::set<std::string> out;
    for (const std::string& source : sources) {
        std::string text;
        EXPECT_TRUE(engine::Files::ReadAllText(std::string(GAME_SOURCE_DIR) + "/" + source, text)) << source;
        for (const std::string& m : LiteralArguments(StripComments(text), "Method")) out.insert(m);
    }
    return out;
}

// Below `root`: every button calls a method its target's component registers, on an object that
// carries that component, and every sprite shows a frame the scene loads.
void CheckPanelWiring(const std::map<std::string, const nlohmann::json*>& objects, const std::set<std::string>& frames,
                      const std::string& root, const std::map<std::string, std::set<std::string>>& methods,
                      size_t least_buttons) {
    SCOPED_TRACE(root);
    size_t buttons = 0;
    for (const auto& [path, object] : objects) {
        if (path != root && path.rfind(root + "/", 0) != 0) continue;
        for (const auto& c : object->value("components", nlohmann::json::array())) {
            const nlohmann::json fields = c.value("fields", nlohmann::json::object());
            const std::string type = c.value("type", "");
            if (type == "ZUIMeshSprite" && fields.contains("m_texture")) {
                EXPECT_TRUE(frames.count(fields["m_texture"].get<std::string>()))
                    << path << " shows the frame " << fields["m_texture"] << " that no atlas of the scene has";
            }
            if (!fields.value("invokeOnEvent", false)) continue;
            ++buttons;
            const std::string target = RefOf(fields, "invokeObject");
            const std::string component = fields.value("componentName", "");
            const std::string method = fields.value("invokeFunctionName", "");
            EXPECT_TRUE(ComponentOf(objects.count(target) ? objects.at(target) : nullptr, component))
                << path << " calls " << component << " on " << target << ", which does not carry it";
            ASSERT_TRUE(methods.count(component)) << path << " calls " << component;
            EXPECT_TRUE(methods.at(component).count(method))
                << path << " calls " << component << "." << method << ", which is not registered";
        }
    }
    EXPECT_GE(buttons, least_buttons) << "the walk finds the panel's buttons";
}

TEST(ContentLint, TheCoverCarriesItsGiftButtonAndBothGiftPanels) {
    const nlohmann::json scene = ReadScene("GameCover");
    ASSERT_FALSE(scene.is_discarded());
    const auto objects = ObjectsByPath(scene);
    const nlohmann::json* cover = ComponentOf(objects.at("GameCover"), "GameCoverUIController");
    ASSERT_NE(cover, nullptr);
    const nlohmann::json& fields = cover->at("fields");
    const struct {
        const char* field;
        const char* type;
    } wired[] = {{"redeem_panel", "UIRedeemPanelController"},
                 {"redeem_award_panel", "UIRedeemAwardPanelController"},
                 {"redeem_award_cout_label", "ZUILabel"},
                 {"zui_root", "ZUIControlManager"},
                 {"mask_ui", "ZUIBlock"}};
    for (const auto& w : wired) {
        const std::string ref = RefOf(fields, w.field);
        ASSERT_TRUE(objects.count(ref)) << w.field << " names " << ref;
        EXPECT_TRUE(ComponentOf(objects.at(ref), w.type)) << w.field << " is no " << w.type;
    }
    // The amount label lies on the award panel; the code label on the entry panel.
    const std::string award = RefOf(fields, "redeem_award_panel"), entry = RefOf(fields, "redeem_panel");
    EXPECT_EQ(RefOf(fields, "redeem_award_cout_label").rfind(award + "/", 0), 0u);
    const std::string code = RefOf(
        ComponentOf(objects.at(entry), "UIRedeemPanelController")->value("fields", nlohmann::json()), "label_code");
    EXPECT_EQ(code.rfind(entry + "/", 0), 0u) << code;
    EXPECT_TRUE(ComponentOf(objects.count(code) ? objects.at(code) : nullptr, "ZUILabel")) << code;
    // Both panels start hidden, the award panel out of sight.
    EXPECT_FALSE(objects.at(entry)->value("active", true));
    EXPECT_FALSE(objects.at(award)->value("active", true));
    EXPECT_EQ(objects.at(award)->value("position", nlohmann::json::array({0, 0, 0}))[1], 2000);

    const auto frames = FramesOf(scene);
    const std::map<std::string, std::set<std::string>> methods = {
        {"GameCoverUIController", MethodsIn({"frontend/GameCoverUIController.cpp"})},
        {"UIRedeemPanelController", MethodsIn({"frontend/UIRedeemPanels.cpp"})},
        {"UIRedeemAwardPanelController", MethodsIn({"frontend/UIRedeemPanels.cpp"})},
    };
    // The gift button opens the entry.
    const nlohmann::json* gift = ComponentOf(objects.at("ZUI/ZUIControls/RedeemButton"), "ZUIButtonClick");
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->at("fields").value("invokeFunctionName", ""), "OnRedeemButton");
    CheckPanelWiring(objects, frames, "ZUI/ZUIControls/RedeemButton", methods, 1);
    CheckPanelWiring(objects, frames, entry, methods, 3);
    CheckPanelWiring(objects, frames, award, methods, 1);
}

TEST(ContentLint, TheShopCarriesTheSettingsCreditsAndPromotionPanels) {
    const nlohmann::json scene = ReadScene("UIShop");
    ASSERT_FALSE(scene.is_discarded());
    const auto objects = ObjectsByPath(scene);
    const std::string controls = "ZUI/ZUIControls/";
    const nlohmann::json* settings =
        ComponentOf(objects.at(controls + "SettingsPanel"), "UIShopSettingsPanelController");
    ASSERT_NE(settings, nullptr);
    // The switches are toggles with an on and an off look.
    for (const char* field : {"MusicButton", "SoundButton"}) {
        SCOPED_TRACE(field);
        const std::string ref = RefOf(settings->at("fields"), field);
        const nlohmann::json* push = ComponentOf(objects.count(ref) ? objects.at(ref) : nullptr, "ZUIButtonPush");
        ASSERT_NE(push, nullptr) << ref;
        for (const char* look : {"m_NormalObj", "m_PressObj"})
            EXPECT_TRUE(objects.count(RefOf(push->at("fields"), look))) << look;
    }
    // "CreditPanel" stands beside the settings panel, a stacked panel with its picture "image".
    ASSERT_TRUE(objects.count(controls + "CreditPanel"));
    EXPECT_TRUE(ComponentOf(objects.at(controls + "CreditPanel"), "UIShopPanelController"));
    EXPECT_TRUE(objects.count(controls + "CreditPanel/image"));
    // The shop holds the promotion panel, whose button stands in the room.
    const nlohmann::json* shop = ComponentOf(objects.at("UIShop"), "UIShopSceneController");
    ASSERT_NE(shop, nullptr);
    const std::string promotion = RefOf(shop->at("fields"), "PromotionPanel");
    const nlohmann::json* panel =
        ComponentOf(objects.count(promotion) ? objects.at(promotion) : nullptr, "UIPromotionPanelController");
    ASSERT_NE(panel, nullptr) << promotion;
    const std::string button = RefOf(panel->at("fields"), "Promotion_Button");
    ASSERT_TRUE(objects.count(button)) << button;
    EXPECT_TRUE(objects.at(button)->value("active", true)) << "shown while no panel is open";
    std::set<std::string> games;
    for (const auto& [path, object] : objects) {
        if (path.rfind(promotion + "/", 0) != 0) continue;
        if (const nlohmann::json* click = ComponentOf(object, "ZUIButtonClick"))
            games.insert(click->at("fields").value("invokeFunctionName", ""));
    }
    EXPECT_EQ(games,
              (std::set<std::string>{"OnGameButton1", "OnGameButton2", "OnGameButton3", "OnGameButton4",
                                     "OnGameButton5", "OnGameButton6"}));

    const auto frames = FramesOf(scene);
    const std::map<std::string, std::set<std::string>> methods = {
        {"UIShopSettingsPanelController", MethodsIn({"frontend/UIShopSettingsPanels.cpp"})},
        {"UIPromotionPanelController", MethodsIn({"frontend/UIShopSettingsPanels.cpp"})},
    };
    CheckPanelWiring(objects, frames, controls + "SettingsButton", methods, 1);
    CheckPanelWiring(objects, frames, controls + "SettingsPanel", methods, 5);
    CheckPanelWiring(objects, frames, controls + "CreditPanel", methods, 0);
    CheckPanelWiring(objects, frames, button, methods, 1);
    CheckPanelWiring(objects, frames, promotion, methods, 6);
}

// The six store pages of the promotion panel and the test screen's service address are build
// settings, each an address the link opener takes.
TEST(ContentLint, ThePromotionAddressesAreSettings) {
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/build_settings.json", text));
    const nlohmann::json settings = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(settings.is_object());
    const std::regex address(R"(https?://[!-~]+)");
    std::set<std::string> pages;
    for (int n = 1; n <= 6; ++n) {
        const std::string key = "promotion_url_" + std::to_string(n);
        ASSERT_TRUE(settings.contains(key) && settings[key].is_string()) << key;
        const std::string url = settings[key];
        EXPECT_TRUE(std::regex_match(url, address)) << key << ": " << url;
        pages.insert(url);
    }
    EXPECT_EQ(pages.size(), 6u) << "six different games";
    EXPECT_FALSE(settings.contains("promotion_url_7"));
    ASSERT_TRUE(settings.contains("test_redeem_url"));
    EXPECT_TRUE(std::regex_match(settings["test_redeem_url"].get<std::string>(), address));
}

} // namespace

namespace {

// ReadJson, ComponentOf and Attributes are the lottery block's, above.

// The object at a path of names below a list of objects ("ZUI/ZUIControls/AvatarPanel").
const nlohmann::json* ObjectAt(const nlohmann::json& objects, const std::string& path) {
    const nlohmann::json* list = &objects;
    const nlohmann::json* found = nullptr;
    std::stringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
        found = nullptr;
        if (!list || !list->is_array()) return nullptr;
        for (const auto& o : *list)
            if (o.value("name", "") == name) found = &o;
        if (!found) return nullptr;
        list = found->contains("children") ? &(*found)["children"] : nullptr;
    }
    return found;
}

// Every frame the sprites of an object tree show.
void FramesShown(const nlohmann::json& object, std::set<std::string>& out) {
    if (const nlohmann::json* s = ComponentOf(object, "ZUIMeshSprite"))
        if (const std::string f = s->value("fields", nlohmann::json::object()).value("m_texture", ""); !f.empty())
            out.insert(f);
    for (const auto& c : object.value("children", nlohmann::json::array())) FramesShown(c, out);
}

// The frames of every atlas the shop's UI root loads.
std::set<std::string> ShopFrames(const nlohmann::json& shop) {
    std::set<std::string> frames;
    const nlohmann::json* zui = ObjectAt(shop["objects"], "ZUI");
    if (!zui) return frames;
    static const std::regex frame_name(R"(<frameName>([^<]+)</frameName>)");
    for (const auto& child : zui->value("children", nlohmann::json::array())) {
        const nlohmann::json* m = ComponentOf(child, "ZUITextureManager");
        if (!m) continue;
        std::string xml;
        if (!engine::Files::ReadAllText(ContentRoot() + m->at("fields").at("textureXml").get<std::string>() + ".xml", xml))
            continue;
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), frame_name); it != std::sregex_iterator(); ++it)
            frames.insert((*it)[1]);
    }
    return frames;
}

// The avatar and skill panels of the shop, their dialogs and badge, and every picture they name
// from the tables: the badge icons of each avatar's looks, each avatar skill's picture (the
// scarecrow's with its suffix), and a picture for every kind the charm can win over.
TEST(ContentLint, TheShopsAvatarAndSkillPanelsHaveTheirPiecesAndPictures) {
    const nlohmann::json shop = ReadJson(std::string(GAME_ASSETS_DIR) + "/scenes/UIShop.json");
    ASSERT_TRUE(shop.is_object());
    const std::set<std::string> frames = ShopFrames(shop);
    ASSERT_GT(frames.size(), 100u) << "the shop's atlases are read";

    // The panels, where the shop's controller finds them.
    const nlohmann::json* controller = ComponentOf(*ObjectAt(shop["objects"], "UIShop"), "UIShopSceneController");
    ASSERT_NE(controller, nullptr);
    const struct {
        const char* field;
        const char* type;
    } panels[] = {{"AvatarPanel", "UIShopAvatarPanelController"}, {"SkillDetalPanel", "UIShopSkillDetailPanelController"}};
    std::set<std::string> shown;
    for (const auto& p : panels) {
        SCOPED_TRACE(p.field);
        const std::string path = controller->at("fields").at(p.field).at("ref").get<std::string>();
        const nlohmann::json* panel = ObjectAt(shop["objects"], path);
        ASSERT_NE(panel, nullptr) << path;
        EXPECT_NE(ComponentOf(*panel, p.type), nullptr);
        EXPECT_NE(ComponentOf(*panel, "ZUIControl"), nullptr) << "touches reach its buttons";
        FramesShown(*panel, shown);
    }
    // The avatar panel's slide-in clip, on the model its clip player takes.
    const nlohmann::json* avatar_panel = ObjectAt(shop["objects"], "ZUI/ZUIControls/AvatarPanel");
    ASSERT_NE(ComponentOf(*avatar_panel, "Animation"), nullptr);
    const nlohmann::json* model = ComponentOf(*avatar_panel, "Model");
    ASSERT_NE(model, nullptr);
    const nlohmann::json gltf = ReadJson(ContentRoot() + model->at("fields").at("path").get<std::string>() + ".gltf");
    ASSERT_TRUE(gltf.is_object());
    std::set<std::string> clips;
    for (const auto& a : gltf.value("animations", nlohmann::json::array())) clips.insert(a.value("name", ""));
    EXPECT_TRUE(clips.count("AvatarPanelIn"));

    // The badge on the weapon and the image dialog.
    const nlohmann::json badge = ReadJson(ContentRoot() + "ZUI/NewLabel.json");
    ASSERT_TRUE(badge.is_object()) << "ZUI/NewLabel";
    FramesShown(badge["root"], shown);
    const nlohmann::json dialog = ReadJson(ContentRoot() + "ZUI/Message_Box_Image.json");
    ASSERT_TRUE(dialog.is_object()) << "ZUI/Message_Box_Image";
    const nlohmann::json* box = ComponentOf(dialog["root"], "ImageMsgBoxController");
    ASSERT_NE(box, nullptr);
    for (const char* field : {"Image", "ok_button", "msg_content"})
        EXPECT_TRUE(box->at("fields").contains(field)) << "the dialog's " << field;
    FramesShown(dialog["root"], shown);
    for (const std::string& f : shown) EXPECT_TRUE(frames.count(f)) << "the shop has no frame " << f;

    // The pictures the tables name.
    const std::vector<std::string> avatars = Attributes("AvatarCfg", "Avatar", "avatar_name");
    ASSERT_EQ(avatars.size(), 5u);
    for (const std::string& a : avatars)
        for (int look = 1; look <= 3; ++look) {
            const std::string icon = a + "_0" + std::to_string(look) + "_icon";
            EXPECT_TRUE(frames.count(icon)) << icon;
        }
    std::vector<std::string> skills = Attributes("AvatarCfg", "Avatar", "firstSkill");
    const std::vector<std::string> owners = Attributes("SkillCfg", "Skill", "ownerType");
    const std::vector<std::string> names = Attributes("SkillCfg", "Skill", "name");
    ASSERT_EQ(owners.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        if (owners[i] == "Avatar") skills.push_back(names[i]);
    ASSERT_GE(skills.size(), 10u);
    for (const std::string& s : skills) EXPECT_TRUE(frames.count("skill_" + s)) << "skill_" << s;
    EXPECT_TRUE(frames.count("skill_Scarecrow_1"));

    // The charm list, as the configuration fills it.
    std::string code;
    ASSERT_TRUE(engine::Files::ReadAllText(std::string(GAME_SOURCE_DIR) + "/data/GameConfig.cpp", code));
    const size_t at = code.find("Skill_Enchant_Monster_List = {");
    ASSERT_NE(at, std::string::npos);
    const std::string list = code.substr(at, code.find("};", at) - at);
    static const std::regex kind(R"(EnemyType::(E_\w+))");
    int kinds = 0;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), kind); it != std::sregex_iterator(); ++it, ++kinds)
        EXPECT_TRUE(frames.count((*it)[1])) << "no picture of the charm's kind " << (*it)[1];
    EXPECT_EQ(kinds, 11);

    EXPECT_TRUE(Exists("SoundEvent/UI_craft"));
}

} // namespace

namespace {

std::set<std::string> ComponentTypes(const nlohmann::json& doc) {
    std::set<std::string> out;
    for (const auto& c : doc["root"].value("components", nlohmann::json::array())) out.insert(c.value("type", ""));
    return out;
}

// A teammate's weapon replica reads fixed positions of its template's effect list and finds its
// parts by name; every shipped weapon a replica is made of gives them. The guided launcher's
// fifth entry is the coop missile: it carries the missile's class and a trigger to meet things.
TEST(ContentLint, EveryWeaponATeammateCanHoldGivesItsReplicaTheEffectsAndPartsItReads) {
    struct Weapon {
        const char* name;
        size_t entries;
        std::vector<std::string> parts;
    };
    const std::vector<std::string> rifle{"fire_ori", "bullet_eff_ori"};
    const Weapon weapons[] = {
        {"AK47", 4, rifle},   {"M16", 4, rifle},  {"FN2000", 4, rifle},  {"MP5", 4, rifle},
        {"Uzi", 4, rifle},    {"P90", 4, rifle},  {"Gatling", 4, {"fire_ori", "Rifle_Gatlin"}},
        {"Winchester1200", 3, {"fire_ori", "bullet_eff_ori", "W1200"}}, {"Xm1014", 3, rifle}, {"XM12", 3, rifle},
        {"Laser", 1, {"fire_ori"}}, {"IceGun", 1, {"fire_ori", "Weapon_CryoGun_01", "Weapon_CryoGun_02"}},
        {"M32", 2, {"fire_ori"}}, {"RPG", 3, {"fire_ori", "Projectile_RPG"}},
        {"IonCannon", 2, {"fire_ori", "Weapon_IonCannon_01", "Weapon_IonCannon_02", "Weapon_IonCannon_03"}},
        {"PGM", 5, {"fire_ori"}},
    };
    for (const Weapon& w : weapons) {
        SCOPED_TRACE(w.name);
        const nlohmann::json ref = ReadJson(ContentRoot() + "Prefabs/Weapon/" + w.name + ".json");
        ASSERT_FALSE(ref.is_discarded());
        const nlohmann::json& fields = ref["root"]["components"][0]["fields"];
        const auto accessory = fields.value("Accessory", std::vector<std::string>{});
        ASSERT_GE(accessory.size(), w.entries);
        for (size_t i = 0; i < w.entries; ++i) EXPECT_TRUE(Exists(accessory[i])) << i << ": " << accessory[i];
        const nlohmann::json gltf = ReadJson(ContentRoot() + "Models/Weapon/" + w.name + ".gltf");
        ASSERT_FALSE(gltf.is_discarded());
        std::set<std::string> nodes;
        for (const auto& n : gltf.at("nodes")) nodes.insert(n.value("name", ""));
        for (const std::string& part : w.parts) EXPECT_TRUE(nodes.count(part)) << "no part " << part;
    }
    const nlohmann::json pgm = ReadJson(ContentRoot() + "Prefabs/Weapon/PGM.json");
    const auto accessory = pgm["root"]["components"][0]["fields"].value("Accessory", std::vector<std::string>{});
    ASSERT_EQ(accessory.size(), 5u);
    EXPECT_EQ(accessory[3], "Prefabs/Effect/PgmSight");
    const nlohmann::json missile = ReadJson(ContentRoot() + accessory[4] + ".json");
    const std::set<std::string> types = ComponentTypes(missile);
    EXPECT_TRUE(types.count("PGMCoopProjectile")) << accessory[4];
    bool trigger = false;
    for (const auto& c : missile["root"]["components"])
        if (c.value("type", "").find("Collider") != std::string::npos)
            trigger = trigger || c["fields"].value("is_trigger", false);
    EXPECT_TRUE(trigger) << accessory[4] << " meets things through a trigger";
    // On the player's projectile layer, as the member's own missile.
    const nlohmann::json local = ReadJson(ContentRoot() + accessory[0] + ".json");
    EXPECT_EQ(missile["root"].value("layer", -1), local["root"].value("layer", -2));
}

} // namespace

namespace {

// A teammate is made from its coop holder and shown in the HUD by its bar, whose icon is named
// after the avatar and its model state: every holder has its bar icon in the HUD atlas, and the
// model it names carries the teammate controller.
TEST(ContentLint, EveryTeammateHolderHasItsBarIconAndItsController) {
    std::string atlas;
    ASSERT_TRUE(engine::Files::ReadAllText(ContentRoot() + "UI/Atlas/UIHud.xml", atlas));
    int holders = 0;
    for (const auto& f : fs::directory_iterator(ContentRoot() + "Prefabs/AvatarCoop")) {
        const std::string stem = f.path().stem().string();
        const size_t cut = stem.rfind('_');
        ASSERT_NE(cut, std::string::npos) << stem;
        ++holders;
        const std::string icon = stem.substr(0, cut) + "_0" + stem.substr(cut + 1) + "_icon_s";
        EXPECT_NE(atlas.find("<frameName>" + icon + "</frameName>"), std::string::npos) << stem << ": no frame " << icon;
        std::string holder, model;
        ASSERT_TRUE(engine::Files::ReadAllText(f.path().string(), holder));
        const nlohmann::json h = nlohmann::json::parse(holder, nullptr, false);
        ASSERT_FALSE(h.is_discarded()) << stem;
        const std::string instance = h["root"]["components"][0]["fields"].value("Instance", "");
        ASSERT_TRUE(engine::Files::ReadAllText(ContentRoot() + instance + ".json", model)) << instance;
        // The teammate controller of the avatar's own kind.
        EXPECT_NE(model.find("\"" + stem.substr(0, cut) + "CoopController\""), std::string::npos) << instance;
    }
    EXPECT_EQ(holders, 15);
}

} // namespace

namespace {

// The names of a template's model nodes (bones, parts and the nodes a model adds).
std::set<std::string> ModelNodes(const nlohmann::json& templ) {
    std::set<std::string> out;
    const nlohmann::json* model = ComponentOf(templ["root"], "Model");
    if (!model) return out;
    std::string text;
    if (!engine::Files::ReadAllText(ContentRoot() + (*model)["fields"].value("path", "") + ".gltf", text)) return out;
    const nlohmann::json gltf = nlohmann::json::parse(text, nullptr, false);
    if (gltf.is_discarded()) return out;
    for (const auto& n : gltf.value("nodes", nlohmann::json::array())) out.insert(n.value("name", ""));
    return out;
}

// A teammate's kind makes its skill's props from these references and finds them by these
// names: a missing one leaves the skill state without its prop, or the grenade never thrown.
TEST(ContentLint, EveryTeammateModelCarriesItsKindAndWhatItsSkillShows) {
    const struct {
        const char* avatar;
        const char* kind;
        const char* field;
        const char* prop_component;
        const char* prop_node;  // a node the prop's model must have
        const char* own_node;   // a node the avatar's model must have
        const char* skill_clip; // played on the whole model
    } kinds[] = {
        {"Human", "HumanCoopController", "chaisaw_ref", "Model", nullptr, "xuanfengzhan", "Electric_saw_Skill01"},
        {"Doctor", "DoctorCoopController", "enchant_gun_ref", "Model", "fire_ori", nullptr, "UpperBody_Avatar_Doctor_Skill01"},
        {"Swat", "SwatCoopController", "grenade_obj", "GrenadeProjectile", nullptr, "Bip01 R Hand", "Avatar_Swat_Skill01"},
        {"Mike", "MikeCoopController", "baseball_robot_obj", "BaseballRobotCoopController", nullptr, nullptr,
         "Avatar_Mike_Skill01"},
        {"Cowboy", "CowboyCoopController", "scarecrow_obj", "ScarecrowCoopController", nullptr, "Cowboy01_Low",
         "Avatar_Cowboy_Skill01"},
    };
    for (const auto& k : kinds) {
        for (int state = 1; state <= 3; ++state) {
            const std::string path = std::string("Prefabs/AvatarCoopModel/") + k.avatar + "_" + std::to_string(state);
            SCOPED_TRACE(path);
            const nlohmann::json model = ReadTemplate(path);
            ASSERT_FALSE(model.is_discarded());
            const nlohmann::json* kind = ComponentOf(model["root"], k.kind);
            ASSERT_NE(kind, nullptr);
            const std::string ref = (*kind)["fields"].value(k.field, "");
            ASSERT_FALSE(ref.empty()) << k.field;
            const nlohmann::json prop = ReadTemplate(ref);
            ASSERT_FALSE(prop.is_discarded()) << ref;
            EXPECT_EQ(ComponentTypes(prop).count(k.prop_component), 1u) << ref;
            if (k.prop_node) {
                EXPECT_EQ(ModelNodes(prop).count(k.prop_node), 1u) << ref << ": no " << k.prop_node;
            }
            if (k.own_node) {
                EXPECT_EQ(ModelNodes(model).count(k.own_node), 1u) << "no " << k.own_node;
            }

            // The skill clip on the whole body; the Swat's carries the throw that alone releases a
            // teammate's grenade.
            const nlohmann::json* anim = ComponentOf(model["root"], "Animation");
            ASSERT_NE(anim, nullptr);
            bool found = false;
            for (const auto& clip : (*anim)["fields"]["clips"]) {
                if (clip.value("name", "") != k.skill_clip) continue;
                found = true;
                EXPECT_FALSE(clip.contains("mixing")) << k.skill_clip;
                if (std::string(k.avatar) != "Swat") continue;
                int throws = 0;
                for (const auto& e : clip.value("events", nlohmann::json::array()))
                    if (e.value("function", "") == "OnGrenadeThrow" && e.value("time", -1.0f) > 0) ++throws;
                EXPECT_EQ(throws, 1);
            }
            EXPECT_TRUE(found) << k.skill_clip;
        }
    }
}

// A teammate's guardians come from templates beside the local ones: the same model with the
// clips the replica plays (the place and break clips held on their last frame), the replica's
// controller instead of the local one, and the templates the replica creates.
TEST(ContentLint, EveryGuardianReplicaTemplateHasItsModelClipsControllerAndReferences) {
    struct Replica {
        const char* name;
        const char* local;
        const char* controller;
        const char* ref_field;
        std::vector<std::string> clips, held, nodes;
    };
    const Replica replicas[] = {
        {"BaseballRobotCoop", "BaseballRobot", "BaseballRobotCoopController", "baseball_ref",
         {"Idle01", "Skill_Mike_01_01_Attack01", "Skill_Mike_01_01_Place01"},
         {"Skill_Mike_01_01_Place01"},
         {"fire_ori"}},
        {"ScarecrowCoop", "Scarecrow", "ScarecrowCoopController", "broken_eff_ref",
         {"Idle01", "Damage01", "Attack01", "Place01"}, {"Attack01", "Place01"}, {}},
    };
    for (const Replica& r : replicas) {
        SCOPED_TRACE(r.name);
        const nlohmann::json doc = ReadTemplate(std::string("Prefabs/Guardian/") + r.name);
        const nlohmann::json local = ReadTemplate(std::string("Prefabs/Guardian/") + r.local);
        ASSERT_FALSE(doc.is_discarded() || doc.is_null());
        ASSERT_FALSE(local.is_discarded() || local.is_null());
        const std::set<std::string> types = ComponentTypes(doc);
        EXPECT_TRUE(types.count(r.controller));
        EXPECT_FALSE(types.count(std::string(r.local) + "Controller")) << "a replica never runs the local guardian";
        std::string model, local_model, ref;
        std::map<std::string, int> wraps;
        for (const auto& c : doc["root"]["components"]) {
            const nlohmann::json& f = c.value("fields", nlohmann::json::object());
            if (c.value("type", "") == "Model") model = f.value("path", "");
            if (c.value("type", "") == r.controller) ref = f.value(r.ref_field, "");
            if (c.value("type", "") == "Animation")
                for (const auto& clip : f.value("clips", nlohmann::json::array()))
                    wraps[clip.value("name", "")] = clip.value("wrap", 0);
        }
        for (const auto& c : local["root"]["components"])
            if (c.value("type", "") == "Model") local_model = c["fields"].value("path", "");
        EXPECT_EQ(model, local_model);
        for (const std::string& clip : r.clips) EXPECT_TRUE(wraps.count(clip)) << "no clip " << clip;
        for (const std::string& clip : r.held) EXPECT_EQ(wraps[clip], 8) << clip << " holds its last frame";
        EXPECT_TRUE(Exists(ref)) << r.ref_field << ": " << ref;
        const nlohmann::json gltf = ReadJson(ContentRoot() + model + ".gltf");
        ASSERT_FALSE(gltf.is_discarded() || gltf.is_null()) << model;
        std::set<std::string> nodes, animations;
        for (const auto& n : gltf.at("nodes")) nodes.insert(n.value("name", ""));
        for (const auto& a : gltf.value("animations", nlohmann::json::array())) animations.insert(a.value("name", ""));
        for (const std::string& node : r.nodes) EXPECT_TRUE(nodes.count(node)) << "no node " << node;
        for (const std::string& clip : r.clips) EXPECT_TRUE(animations.count(clip)) << "the model has no clip " << clip;
    }
    // The robot's ball is a baseball; the scarecrow's debris goes by itself.
    EXPECT_TRUE(ComponentTypes(ReadTemplate("Prefabs/Guardian/Baseball")).count("BaseballProjectile"));
    EXPECT_TRUE(ComponentTypes(ReadTemplate("Prefabs/Guardian/ScarecrowBroken")).count("RemoveTimerScript"));
}

// A touch reaches a control only through controls: the UI root's control manager hands it to its
// child controls, each to its own, and an object with no control in between hides everything
// under it. Every button of every scene and template must be reachable so.
TEST(ContentLint, EveryButtonIsReachableByATouch) {
    app::RegisterGameTypes();
    const engine::TypeInfo& control = ZUIControl::StaticType();
    const auto is_control = [&](const nlohmann::json& component) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(component.value("type", ""));
        return type && type->IsA(control);
    };
    std::vector<std::string> hidden;
    // reachable: every object from the control manager (or a template's root, which sits under
    // whatever control instantiates it) down to here carries a control.
    std::function<void(const nlohmann::json&, const std::string&, bool, bool)> walk =
        [&](const nlohmann::json& o, const std::string& parent, bool under_manager, bool reachable) {
            const std::string path = (parent.empty() ? "" : parent + "/") + o.value("name", "GameObject");
            bool has_control = false, manager = false;
            std::string handler;
            for (const auto& c : o.value("components", nlohmann::json::array())) {
                has_control = has_control || is_control(c);
                manager = manager || c.value("type", "") == "ZUIControlManager";
                if (is_control(c)) handler = c.value("fields", nlohmann::json::object()).value("invokeFunctionName", handler);
            }
            if (manager) under_manager = reachable = true;
            reachable = reachable && has_control;
            if (under_manager && !handler.empty() && !reachable) hidden.push_back(path + " (" + handler + ")");
            for (const auto& c : o.value("children", nlohmann::json::array())) walk(c, path, under_manager, reachable);
        };
    int files = 0;
    for (const auto& f : fs::directory_iterator(std::string(GAME_ASSETS_DIR) + "/scenes")) {
        const nlohmann::json scene = ReadJson(f.path().string());
        for (const auto& o : scene.value("objects", nlohmann::json::array())) walk(o, f.path().stem().string(), false, false);
        ++files;
    }
    for (const auto& f : fs::recursive_directory_iterator(ContentRoot() + "Prefabs")) {
        if (f.path().extension() != ".json") continue;
        const nlohmann::json doc = ReadJson(f.path().string());
        if (!doc.is_object() || !doc.contains("root")) continue;
        // A template's root sits under whatever control instantiates it, and passes a touch on
        // only if it is a control itself.
        const std::string name = fs::relative(f.path(), ContentRoot()).replace_extension().string();
        walk(doc["root"], name, true, true);
        ++files;
    }
    EXPECT_GT(files, 20) << "the scenes and templates were read";
    EXPECT_TRUE(hidden.empty()) << "buttons no touch reaches:\n  " << [&] {
        std::string s;
        for (const std::string& h : hidden) s += h + "\n  ";
        return s;
    }();
}

} // namespace
