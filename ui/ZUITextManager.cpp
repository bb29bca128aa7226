/*
 * Fills two key-to-text maps from XML and answers lookups from the one the current language
 * selects. Parser and ParserWindows differ only in where they read the text; both pass it to
 * ReadPair, which logs a missing source and feeds ParserXml. GetString chooses the table again on
 * each call through GetCenter and GetSystemLanguage, so a changed language override applies at
 * once without loading again.
 */
#include "ui/ZUITextManager.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cstdlib>
#include <optional>
#include <pugixml.hpp>

namespace {
// Empty means that the environment decides. Being a local static, it is built on first use, so it
// can be set from other static initialisers.
std::optional<ZUITextManager::SystemLanguage>& LanguageOverride() {
    static std::optional<ZUITextManager::SystemLanguage> value;
    return value;
}

// Strips the ends only: "  a b " becomes "a b". Blank text returns early because substr would
// throw on a start of npos.
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

bool ReadPair(const std::optional<std::string>& en, const std::optional<std::string>& cn, const std::string& enPath,
              const std::string& cnPath, ZUITextManager& m) {
    if (!en) {
        engine::Log::Error("string table not found or not text: ", enPath);
        return false;
    }
    bool ok = ZUITextManager::ParserXml(*en, m.m_enTextCenter);
    if (!cn) {
        engine::Log::Error("string table not found or not text: ", cnPath);
        return false;
    }
    // ParserXml stands before ok so that the Chinese text is still read when the English one
    // failed; the other order would skip it.
    return ZUITextManager::ParserXml(*cn, m.m_cnTextCenter) && ok;
}
} // namespace

ZUITextManager& ZUITextManager::Instance() {
    static ZUITextManager s_Instance;
    return s_Instance;
}

// "zh_CN.UTF-8" splits into "zh" and "CN" and gives ChineseSimplified; "zh" or "zh.UTF-8" has no
// region and gives Chinese.
ZUITextManager::SystemLanguage ZUITextManager::LanguageOfLocale(const std::string& locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX") return SystemLanguage::Other;
    std::string lang = locale.substr(0, locale.find_first_of("_.@-"));
    if (lang == "en") return SystemLanguage::English;
    if (lang != "zh") return SystemLanguage::Other;
    std::string rest;
    // With no "." or "@" the search gives npos, and the count stays large enough for substr to
    // take everything to the end.
    if (locale.size() > 3 && (locale[2] == '_' || locale[2] == '-'))
        rest = locale.substr(3, locale.find_first_of(".@", 3) - 3);
    if (rest.empty()) return SystemLanguage::Chinese;
    if (rest == "TW" || rest == "HK" || rest == "MO" || rest == "Hant") return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
}

ZUITextManager::SystemLanguage ZUITextManager::GetSystemLanguage() {
    if (LanguageOverride()) return *LanguageOverride();
    // The first variable that is set and not empty decides, even if it maps to Other: LC_ALL=C
    // hides LANG=zh.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return LanguageOfLocale(v);
    return SystemLanguage::Other;
}

void ZUITextManager::SetSystemLanguage(SystemLanguage language) { LanguageOverride() = language; }
void ZUITextManager::ResetSystemLanguage() { LanguageOverride().reset(); }

const std::map<std::string, std::string>& ZUITextManager::GetCenter() const {
    if (GetSystemLanguage() == SystemLanguage::Chinese && !m_cnTextCenter.empty()) return m_cnTextCenter;
    return m_enTextCenter;
}

std::string ZUITextManager::GetString(const std::string& id) const {
    const auto& center = GetCenter();
    auto it = center.find(id);
    return it == center.end() ? std::string() : it->second;
}

bool ZUITextManager::Parser(const std::string& enXmlPath, const std::string& cnXmlPath) {
    auto en = engine::Resources::LoadText(enXmlPath);
    // ReadPair returns on the missing English text before it looks at the second argument, so the
    // Chinese resource isn't loaded at all.
    if (!en) return ReadPair(en, std::nullopt, enXmlPath, cnXmlPath, *this);
    return ReadPair(en, engine::Resources::LoadText(cnXmlPath), enXmlPath, cnXmlPath, *this);
}

bool ZUITextManager::ParserWindows(const std::string& enXmlPath, const std::string& cnXmlPath) {
    auto read = [](const std::string& path) -> std::optional<std::string> {
        std::string text;
        if (!engine::Files::ReadAllText(path, text)) return std::nullopt;
        return text;
    };
    auto en = read(enXmlPath);
    if (!en) return ReadPair(en, std::nullopt, enXmlPath, cnXmlPath, *this);
    return ReadPair(en, read(cnXmlPath), enXmlPath, cnXmlPath, *this);
}

bool ZUITextManager::ParserXml(const std::string& xmlContent, std::map<std::string, std::string>& center) {
    if (xmlContent.empty()) return true;
    pugi::xml_document doc;
    // parse_default drops comments; with parse_comments they become nodes, so a comment directly
    // under the root reaches the element check below and stops the reading.
    pugi::xml_parse_result r = doc.load_buffer(xmlContent.data(), xmlContent.size(),
                                               pugi::parse_default | pugi::parse_comments);
    if (!r) {
        engine::Log::Error("string table is not readable: ", r.description(), " at offset ", r.offset);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        engine::Log::Error("string table has no root element");
        return false;
    }
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) {
            engine::Log::Error("string table: a child of <", root.name(), "> is not an element; reading stops there");
            return false;
        }
        std::string key = child.name();
        // Entries from earlier loads count too, so reading the same document into one table twice
        // stops at its first key.
        if (center.count(key)) {
            engine::Log::Error("string table: key \"", key, "\" repeats; reading stops there");
            return false;
        }
        // A child without a "value" attribute is stored with an empty text, which GetString
        // returns just as it does for an unknown key.
        center.emplace(std::move(key), Trim(child.attribute("value").value()));
    }
    return true;
}
