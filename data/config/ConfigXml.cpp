#include "data/config/ConfigXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<int> ParseConfigInt(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> ParseConfigFloat(std::string_view text) {
    std::string_view s = Trim(text);
    const bool plus = !s.empty() && s.front() == '+';
    if (plus) s.remove_prefix(1);
    // One sign only: "+-1" is not a number.
    if (s.empty() || s.front() == '+' || (plus && s.front() == '-')) return std::nullopt;
    if (auto fast = config_number::FastDecimal(s)) return fast;
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // "inf" and "nan" parse, but no table means them.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

ConfigXmlReader::ConfigXmlReader(std::string table, std::string text)
    : table_(std::move(table)), text_(std::move(text)) {
    try {
        doc_.Parse(text_);
    } catch (const ConfigXmlSyntaxError& e) {
        throw ConfigLoadError(table_, "", table_ + ": not well-formed XML at line " + std::to_string(e.Line()) + ": " +
                                              e.what());
    }
    root_ = doc_.Root();
}

const std::vector<ConfigNode>& ConfigXmlReader::Rows(std::string_view tag) const {
    if (!indexed_) {
        // One walk files every element under its tag: a table asks for a dozen tags, and a walk
        // per tag cost more than the parse.
        indexed_ = true;
        Tagged* last = nullptr;
        for (const ConfigElement *e = root_.below_begin(), *end = root_.below_end(); e != end; ++e) {
            // Rows of one kind follow each other, so the last tag is nearly always the one.
            if (!last || !ConfigSameName(last->tag, e->name)) {
                last = nullptr;
                for (Tagged& t : by_tag_)
                    if (ConfigSameName(t.tag, e->name)) {
                        last = &t;
                        break;
                    }
                if (!last) last = &by_tag_.emplace_back(Tagged{e->name, {}});
            }
            last->nodes.push_back(ConfigNode(e));
        }
    }
    for (const Tagged& t : by_tag_)
        if (ConfigSameName(t.tag, tag)) return t.nodes;
    static const std::vector<ConfigNode> none;
    return none;
}

ConfigNode ConfigXmlReader::Single(std::string_view tag) const {
    const auto& rows = Rows(tag);
    return rows.empty() ? ConfigNode() : rows.front();
}

std::vector<ConfigNode> ConfigXmlReader::Rows(ConfigNode under, std::string_view tag) const {
    std::vector<ConfigNode> rows;
    ForEach(under, tag, [&rows](ConfigNode node) { rows.push_back(node); });
    return rows;
}

ConfigNode ConfigXmlReader::RequireSingle(std::string_view tag) const {
    ConfigNode node = Single(tag);
    if (!node) {
        const std::string name(tag);
        throw ConfigLoadError(table_, name, table_ + ": missing element \"" + name + "\"");
    }
    return node;
}

ConfigNode ConfigXmlReader::RequireChild(ConfigNode row, std::string_view tag) const {
    ConfigNode node = First(row, tag);
    if (!node) Fail(row, "missing child \"" + std::string(tag) + "\"");
    return node;
}

void ConfigXmlReader::NumberFault(ConfigNode node, ConfigAttr found, std::string_view attr, const char* kind) const {
    const std::string name(attr);
    Fail(node, !found.empty() ? "attribute \"" + name + "\" is not " + kind + ": \"" + std::string(found.value()) + "\""
                              : "missing attribute \"" + name + "\"");
}

void ConfigXmlReader::OptionalText(ConfigNode node, std::string_view attr, std::string& out) const {
    if (ConfigAttr a = node.attribute(attr)) out = a.value();
}

void ConfigXmlReader::OptionalInt(ConfigNode node, std::string_view attr, int& out) const {
    if (ConfigAttr a = node.attribute(attr)) out = Int(node, a, attr);
}

UpgradeConfig ConfigXmlReader::ReadUpgrade(ConfigNode node) const {
    UpgradeConfig c;
    c.base_data = Float(node, "base");
    c.max_data = Float(node, "max");
    return c;
}

AIUpgradeConfig ConfigXmlReader::ReadAIUpgrade(ConfigNode node) const {
    AIUpgradeConfig c;
    c.base_data = Float(node, "base");
    c.up_factor_boss = Float(node, "upFactorBoss");
    c.up_factor_daily = Float(node, "upFactorDaily");
    c.up_factor_normal = Float(node, "upFactorNormal");
    return c;
}

NamedNumbers ConfigXmlReader::ReadNamedNumbers(ConfigNode node) const {
    NamedNumbers table;
    // A repeated name reads its first value, as a lookup by name would.
    for (ConfigAttr a : node.attributes())
        if (!table.Has(a.name())) table.Set(a.name(), Float(node, a, a.name()));
    return table;
}

std::string ConfigXmlReader::Describe(ConfigNode node) const {
    if (!node) return table_;
    // Appended piece by piece: "literal" + std::string gives GCC 12 a false -Wrestrict in Release.
    std::string where = "\"";
    where += node.name();
    where += '"';
    where += " at line " + std::to_string(doc_.LineAt(text_, node.offset()));
    return where;
}

void ConfigXmlReader::Fail(ConfigNode node, const std::string& message) const {
    throw ConfigLoadError(table_, std::string(node.name()), table_ + ": element " + Describe(node) + ": " + message);
}
