#include "data/config/ConfigXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// 1-based line of a byte offset, clamped to the text.
int LineAt(const std::string& text, size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

} // namespace

std::optional<int> ParseConfigInt(const std::string& text) {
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

std::optional<float> ParseConfigFloat(const std::string& text) {
    std::string_view s = Trim(text);
    const bool plus = !s.empty() && s.front() == '+';
    if (plus) s.remove_prefix(1);
    // One sign only: "+-1" is not a number.
    if (s.empty() || s.front() == '+' || (plus && s.front() == '-')) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // "inf" and "nan" parse, but no table means them.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

ConfigXmlReader::ConfigXmlReader(std::string table, const std::string& text)
    : table_(std::move(table)), text_(text) {
    pugi::xml_parse_result result = doc_.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        size_t offset = result.offset > 0 ? static_cast<size_t>(result.offset) : 0;
        int line = LineAt(text_, offset);
        throw ConfigLoadError(table_, "", table_ + ": not well-formed XML at line " + std::to_string(line) + ": " +
                                              result.description());
    }
    root_ = doc_.document_element();
    if (!root_) throw ConfigLoadError(table_, "", table_ + ": no document element");
}

namespace {

// Visits the elements named `tag` below `under` (not `under` itself) depth-first in document
// order until `visit` returns false.
template <class Visit>
void ForEachBelow(pugi::xml_node under, const char* tag, Visit visit) {
    pugi::xml_node node = under.first_child();
    while (node && node != under) {
        if (node.type() == pugi::node_element && std::strcmp(node.name(), tag) == 0 && !visit(node)) return;
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != under && !node.next_sibling()) node = node.parent();
        if (node != under) node = node.next_sibling();
    }
}

} // namespace

std::vector<pugi::xml_node> ConfigXmlReader::Rows(pugi::xml_node under, const char* tag) const {
    std::vector<pugi::xml_node> rows;
    ForEachBelow(under, tag, [&rows](pugi::xml_node node) {
        rows.push_back(node);
        return true;
    });
    return rows;
}

pugi::xml_node ConfigXmlReader::First(pugi::xml_node under, const char* tag) const {
    pugi::xml_node found;
    ForEachBelow(under, tag, [&found](pugi::xml_node node) {
        found = node;
        return false;
    });
    return found;
}

pugi::xml_node ConfigXmlReader::RequireSingle(const char* tag) const {
    pugi::xml_node node = Single(tag);
    if (!node) throw ConfigLoadError(table_, tag, table_ + ": missing element \"" + tag + "\"");
    return node;
}

pugi::xml_node ConfigXmlReader::RequireChild(pugi::xml_node row, const char* tag) const {
    pugi::xml_node node = First(row, tag);
    if (!node) Fail(row, std::string("missing child \"") + tag + "\"");
    return node;
}

namespace {

// A required number; `kind` names what the text should have been.
template <class Parse>
auto RequiredNumber(const ConfigXmlReader& r, pugi::xml_node node, const char* attr, Parse parse, const char* kind) {
    std::string text = ConfigXmlReader::Text(node, attr);
    auto value = parse(text);
    if (!value) {
        r.Fail(node, ConfigXmlReader::Has(node, attr)
                         ? std::string("attribute \"") + attr + "\" is not " + kind + ": \"" + text + "\""
                         : std::string("missing attribute \"") + attr + "\"");
    }
    return *value;
}

} // namespace

int ConfigXmlReader::Int(pugi::xml_node node, const char* attr) const {
    return RequiredNumber(*this, node, attr, ParseConfigInt, "an integer");
}

float ConfigXmlReader::Float(pugi::xml_node node, const char* attr) const {
    return RequiredNumber(*this, node, attr, ParseConfigFloat, "a number");
}

void ConfigXmlReader::OptionalText(pugi::xml_node node, const char* attr, std::string& out) const {
    if (Has(node, attr)) out = Text(node, attr);
}

void ConfigXmlReader::OptionalInt(pugi::xml_node node, const char* attr, int& out) const {
    if (Has(node, attr)) out = Int(node, attr);
}

UpgradeConfig ConfigXmlReader::ReadUpgrade(pugi::xml_node node) const {
    UpgradeConfig c;
    c.base_data = Float(node, "base");
    c.max_data = Float(node, "max");
    return c;
}

AIUpgradeConfig ConfigXmlReader::ReadAIUpgrade(pugi::xml_node node) const {
    AIUpgradeConfig c;
    c.base_data = Float(node, "base");
    c.up_factor_boss = Float(node, "upFactorBoss");
    c.up_factor_daily = Float(node, "upFactorDaily");
    c.up_factor_normal = Float(node, "upFactorNormal");
    return c;
}

NamedNumbers ConfigXmlReader::ReadNamedNumbers(pugi::xml_node node) const {
    NamedNumbers table;
    for (pugi::xml_attribute a : node.attributes()) table.Set(a.name(), Float(node, a.name()));
    return table;
}

std::string ConfigXmlReader::Describe(pugi::xml_node node) const {
    if (!node) return table_;
    ptrdiff_t offset = node.offset_debug();
    // Appended piece by piece: "literal" + std::string gives GCC 12 a false -Wrestrict in Release.
    std::string where = "\"";
    where += node.name();
    where += '"';
    if (offset >= 0 && static_cast<size_t>(offset) <= text_.size())
        where += " at line " + std::to_string(LineAt(text_, static_cast<size_t>(offset)));
    return where;
}

void ConfigXmlReader::Fail(pugi::xml_node node, const std::string& message) const {
    throw ConfigLoadError(table_, node ? node.name() : "", table_ + ": element " + Describe(node) + ": " + message);
}
