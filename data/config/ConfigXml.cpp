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

// Offsets of every line break, taken before the parse writes its terminators into the text.
std::vector<std::uint32_t> LineBreaks(const std::string& text) {
    std::vector<std::uint32_t> breaks;
    breaks.reserve(text.size() / 32); // the tables' lines run about that long
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))));
         ++p)
        breaks.push_back(static_cast<std::uint32_t>(p - begin));
    return breaks;
}

// 1-based line of a byte offset.
int LineAt(const std::vector<std::uint32_t>& breaks, size_t offset) {
    return 1 + static_cast<int>(std::lower_bound(breaks.begin(), breaks.end(), offset) - breaks.begin());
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

namespace {

// Plain decimals ("-12.5", "0.25", "3") with at most seven significant digits and ten decimals:
// both the digits and the power of ten are exact floats, so one IEEE division gives the correctly
// rounded value, the same one from_chars gives, without its locale work. None for anything else.
std::optional<float> FastDecimal(std::string_view s) {
    size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (negative) ++i;
    std::uint32_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false, any = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (digits == 0 && c == '0') {
                if (point) ++decimals; // leading zeros after the point only shift
                continue;
            }
            if (++count > 7) return std::nullopt;
            digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
            if (point) ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!any || decimals > 10) return std::nullopt;
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const float value = static_cast<float>(digits) / kPowers[decimals];
    return negative ? -value : value;
}

} // namespace

std::optional<float> ParseConfigFloat(std::string_view text) {
    std::string_view s = Trim(text);
    const bool plus = !s.empty() && s.front() == '+';
    if (plus) s.remove_prefix(1);
    // One sign only: "+-1" is not a number.
    if (s.empty() || s.front() == '+' || (plus && s.front() == '-')) return std::nullopt;
    if (auto fast = FastDecimal(s)) return fast;
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // "inf" and "nan" parse, but no table means them.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

ConfigXmlReader::ConfigXmlReader(std::string table, std::string text)
    : table_(std::move(table)), text_(std::move(text)), line_breaks_(LineBreaks(text_)) {
    // Parsed in place: the text is ours to keep, so pugixml need not copy it.
    pugi::xml_parse_result result =
        doc_.load_buffer_inplace(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        size_t offset = result.offset > 0 ? static_cast<size_t>(result.offset) : 0;
        int line = LineAt(line_breaks_, std::min(offset, text_.size()));
        throw ConfigLoadError(table_, "", table_ + ": not well-formed XML at line " + std::to_string(line) + ": " +
                                              result.description());
    }
    root_ = doc_.document_element();
    if (!root_) throw ConfigLoadError(table_, "", table_ + ": no document element");
}

const std::vector<pugi::xml_node>& ConfigXmlReader::Rows(const char* tag) const {
    if (!indexed_) {
        // One walk files every element under its tag: a table asks for a dozen tags, and a walk
        // per tag cost more than the parse.
        indexed_ = true;
        Tagged* last = nullptr;
        for (pugi::xml_node node = root_.first_child(); node && node != root_;) {
            if (node.type() == pugi::node_element) {
                const char* name = node.name();
                // Rows of one kind follow each other, so the last tag is nearly always the one.
                if (!last || std::strcmp(last->tag, name) != 0) {
                    last = nullptr;
                    for (Tagged& t : by_tag_)
                        if (std::strcmp(t.tag, name) == 0) {
                            last = &t;
                            break;
                        }
                    if (!last) last = &by_tag_.emplace_back(Tagged{name, {}});
                }
                last->nodes.push_back(node);
            }
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            while (node != root_ && !node.next_sibling()) node = node.parent();
            if (node != root_) node = node.next_sibling();
        }
    }
    for (const Tagged& t : by_tag_)
        if (std::strcmp(t.tag, tag) == 0) return t.nodes;
    static const std::vector<pugi::xml_node> none;
    return none;
}

pugi::xml_node ConfigXmlReader::Single(const char* tag) const {
    const auto& rows = Rows(tag);
    return rows.empty() ? pugi::xml_node() : rows.front();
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
auto RequiredNumber(const ConfigXmlReader& r, pugi::xml_node node, pugi::xml_attribute found, const char* attr,
                    Parse parse, const char* kind) {
    const char* text = found.value();
    auto value = parse(std::string_view(text));
    if (!value) {
        r.Fail(node, !found.empty() ? std::string("attribute \"") + attr + "\" is not " + kind + ": \"" + text + "\""
                                    : std::string("missing attribute \"") + attr + "\"");
    }
    return *value;
}

} // namespace

int ConfigXmlReader::Int(pugi::xml_node node, pugi::xml_attribute found, const char* attr) const {
    return RequiredNumber(*this, node, found, attr, ParseConfigInt, "an integer");
}

float ConfigXmlReader::Float(pugi::xml_node node, pugi::xml_attribute found, const char* attr) const {
    return RequiredNumber(*this, node, found, attr, ParseConfigFloat, "a number");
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
    // A repeated name reads its first value, as a lookup by name would.
    for (pugi::xml_attribute a : node.attributes())
        if (!table.Has(a.name())) table.Set(a.name(), Float(node, a, a.name()));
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
        where += " at line " + std::to_string(LineAt(line_breaks_, static_cast<size_t>(offset)));
    return where;
}

void ConfigXmlReader::Fail(pugi::xml_node node, const std::string& message) const {
    throw ConfigLoadError(table_, node ? node.name() : "", table_ + ": element " + Describe(node) + ": " + message);
}
