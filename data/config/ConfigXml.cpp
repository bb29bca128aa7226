#include "data/config/ConfigXml.h"

#include "data/config/TextBuffer.h"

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

namespace {

// The tag lists of the last table read on this thread, taken over by the next, so a load of
// many tables allocates them about once.
struct SpareTagLists {
    std::vector<ConfigTagGroup> tags;
    std::vector<ConfigNode> grouped;
};
thread_local SpareTagLists spare_tags;
thread_local std::string spare_text;

template <class T>
void KeepLarger(std::vector<T>& spare, std::vector<T>& mine) {
    if (mine.capacity() > spare.capacity()) spare.swap(mine);
}

} // namespace

ConfigXmlReader::ConfigXmlReader(std::string table, std::string text)
    : own_table_(std::move(table)), table_(&own_table_), text_(std::move(text)) {
    Parse();
}

ConfigXmlReader::ConfigXmlReader(const std::string* lasting_table, std::string text)
    : table_(lasting_table), text_(std::move(text)) {
    Parse();
}

void ConfigXmlReader::Parse() {
    by_tag_.swap(spare_tags.tags);
    by_tag_.clear();
    grouped_.swap(spare_tags.grouped);
    grouped_.clear();
    try {
        doc_.Parse(text_);
    } catch (const ConfigXmlSyntaxError& e) {
        throw ConfigLoadError(Table(), "", Table() + ": not well-formed XML at line " + std::to_string(e.Line()) + ": " +
                                              e.what());
    }
    root_ = doc_.Root();
}

std::string config_text::TakeBuffer() { return std::move(spare_text); }

void config_text::GiveBack(std::string&& text) {
    if (text.capacity() > spare_text.capacity()) spare_text.swap(text);
}

ConfigXmlReader::~ConfigXmlReader() {
    config_text::GiveBack(std::move(text_));
    KeepLarger(spare_tags.tags, by_tag_);
    KeepLarger(spare_tags.grouped, grouped_);
}

ConfigXmlReader::RowList ConfigXmlReader::Rows(std::string_view tag) const {
    for (const ConfigTagGroup& t : by_tag_)
        if (ConfigSameName(t.tag, tag)) return {grouped_.data() + t.first, grouped_.data() + t.first + t.count};
    // A tag asked for the first time: one walk collects its elements. Every element has one tag,
    // so the lists of all tags fit the room for every element and the lists handed out never move.
    const ConfigElement* const first = root_.below_begin();
    const ConfigElement* const last = root_.below_end();
    if (!grouped_reserved_) {
        grouped_.reserve(static_cast<size_t>(last - first));
        grouped_reserved_ = true;
    }
    const auto start = static_cast<std::uint32_t>(grouped_.size());
    for (const ConfigElement* e = first; e != last; ++e)
        if (ConfigSameName(e->name, tag)) grouped_.push_back(ConfigNode(e));
    const auto count = static_cast<std::uint32_t>(grouped_.size() - start);
    // A tag that no element has is not kept: it takes no room, and a name from the caller could
    // not outlive the call.
    if (count == 0) return {};
    by_tag_.push_back({grouped_[start].name(), start, count});
    return {grouped_.data() + start, grouped_.data() + start + count};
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
        throw ConfigLoadError(Table(), name, Table() + ": missing element \"" + name + "\"");
    }
    return node;
}

ConfigNode ConfigXmlReader::RequireChild(ConfigNode row, std::string_view tag) const {
    ConfigNode node = First(row, tag);
    if (!node) Fail(row, "missing child \"" + std::string(tag) + "\"");
    return node;
}

int ConfigXmlReader::SlowInt(ConfigNode node, ConfigAttr found, const char* attr) const {
    if (auto v = ParseConfigInt(found.value())) return *v;
    NumberFault(node, found, attr, "an integer");
}

float ConfigXmlReader::SlowFloat(ConfigNode node, ConfigAttr found, const char* attr) const {
    if (auto v = ParseConfigFloat(found.value())) return *v;
    NumberFault(node, found, attr, "a number");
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
    // One look at the attributes for both; the first of each name counts, as with a lookup.
    const ConfigAttrSpan* base = nullptr;
    const ConfigAttrSpan* max = nullptr;
    for (const ConfigAttrSpan& a : node.attributes()) {
        if (!base && ConfigSameName(a.name, "base")) base = &a;
        else if (!max && ConfigSameName(a.name, "max")) max = &a;
    }
    UpgradeConfig c;
    c.base_data = Float(node, ConfigAttr(base), "base");
    c.max_data = Float(node, ConfigAttr(max), "max");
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
    table.Reserve(node.attributes().e - node.attributes().b);
    // A repeated name reads its first value, as a lookup by name would: the attributes before it
    // are views, so looking there costs no string compares.
    const ConfigNode::Attributes attrs = node.attributes();
    for (const ConfigAttrSpan* a = attrs.begin(); a != attrs.end(); ++a) {
        const ConfigAttrSpan* earlier = attrs.begin();
        while (earlier != a && !ConfigSameName(earlier->name, a->name)) ++earlier;
        if (earlier == a) table.AddNew(a->name, Float(node, ConfigAttr(a), a->name));
    }
    return table;
}

std::string ConfigXmlReader::Describe(ConfigNode node) const {
    if (!node) return Table();
    // Appended piece by piece: "literal" + std::string gives GCC 12 a false -Wrestrict in Release.
    std::string where = "\"";
    where += node.name();
    where += '"';
    where += " at line " + std::to_string(doc_.LineAt(text_, node.offset()));
    return where;
}

void ConfigXmlReader::Fail(ConfigNode node, const std::string& message) const {
    throw ConfigLoadError(Table(), std::string(node.name()), Table() + ": element " + Describe(node) + ": " + message);
}
