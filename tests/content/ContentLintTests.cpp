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

#include "engine/core/Files.h"
#include "engine/core/Resources.h"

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
        EXPECT_NE(model.find("\"PlayerCoopController\""), std::string::npos) << instance;
    }
    EXPECT_EQ(holders, 15);
}

} // namespace
