#pragma once
// How every configuration table is read: where rows are found, how an attribute becomes a value,
// and the error that stops a table's load. A reader names its table so every error says which
// table and which element went wrong.
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>


#include "data/GameDefine.h"
#include "data/config/ConfigDoc.h"
#include "data/config/UpgradeConfig.h"

class ConfigLoadError : public std::runtime_error {
public:
    ConfigLoadError(std::string table, std::string element, const std::string& what)
        : std::runtime_error(what), table_(std::move(table)), element_(std::move(element)) {}
    const std::string& Table() const { return table_; }
    const std::string& Element() const { return element_; }

private:
    std::string table_;
    std::string element_;
};

// Number parsing of the tables, also used by tests: surrounding white space is allowed, anything
// else that is not the number is not.
std::optional<int>   ParseConfigInt(std::string_view text);
std::optional<float> ParseConfigFloat(std::string_view text);

// The shapes nearly every cell has, read inline; anything else goes the long way above.
namespace config_number {

// Digits with an optional '-', short enough not to overflow.
CONFIG_ALWAYS_INLINE inline bool QuickInt(std::string_view s, int& out) {
    size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    if (i == s.size() || s.size() - i > 9) return false;
    int value = 0;
    for (; i < s.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(s[i]) - unsigned('0');
        if (digit > 9) return false;
        value = value * 10 + static_cast<int>(digit);
    }
    out = s[0] == '-' ? -value : value;
    return true;
}

// Plain decimals ("-12.5", "0.25", "3") with at most seven significant digits and ten decimals:
// both the digits and the power of ten are exact floats, so one IEEE division gives the correctly
// rounded value, the same one from_chars gives, without its locale work. None for anything else.
CONFIG_ALWAYS_INLINE inline std::optional<float> FastDecimal(std::string_view s) {
    const char* p = s.data();
    const char* const e = p + s.size();
    const bool negative = p != e && *p == '-';
    if (negative) ++p;
    // The whole part, then the decimals, each a plain run of digits: no test per character for the
    // point or for leading zeros. Leading zeros add nothing to the value, so only its size counts.
    std::uint64_t digits = 0;
    int count = 0;
    for (; p != e; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - unsigned('0');
        if (d > 9) break;
        digits = digits * 10 + d;
        ++count;
    }
    int decimals = 0;
    if (p != e && *p == '.') {
        const char* const first = ++p;
        for (; p != e; ++p) {
            const unsigned d = static_cast<unsigned char>(*p) - unsigned('0');
            if (d > 9) break;
            digits = digits * 10 + d;
            if (++count > 18) return std::nullopt; // before the digits could overflow
        }
        decimals = static_cast<int>(p - first);
    }
    // Seven significant digits at most: the digits and the power of ten stay exact floats.
    if (p != e || count == 0 || count > 18 || digits > 9999999 || decimals > 10) return std::nullopt;
    // Whole numbers are most cells and exact as they are: no division to wait for.
    if (decimals == 0) return negative ? -static_cast<float>(digits) : static_cast<float>(digits);
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const float value = static_cast<float>(digits) / kPowers[decimals];
    return negative ? -value : value;
}

} // namespace config_number

// The elements of one tag in the reader's list of rows by tag.
struct ConfigTagGroup {
    std::string_view tag; // the name in the document
    std::uint32_t first;
    std::uint32_t count;
};

class ConfigXmlReader {
public:
    // Parses the text; a document that is not well-formed is an error.
    ConfigXmlReader(std::string table, std::string text);
    // The same naming a table whose name outlives the reader, which is then not copied.
    ConfigXmlReader(const std::string* lasting_table, std::string text);
    ~ConfigXmlReader();
    // The document points into the text it was parsed from, which a move could relocate.
    ConfigXmlReader(const ConfigXmlReader&) = delete;
    ConfigXmlReader& operator=(const ConfigXmlReader&) = delete;

    const std::string& Table() const { return *table_; }
    ConfigNode Root() const { return root_; }

    // Every element with the tag anywhere below `under` (the document element by default), in
    // document order.
    struct RowList {
        const ConfigNode* b = nullptr;
        const ConfigNode* e = nullptr;
        const ConfigNode* begin() const { return b; }
        const ConfigNode* end() const { return e; }
        size_t size() const { return static_cast<size_t>(e - b); }
        bool empty() const { return b == e; }
        const ConfigNode& front() const { return *b; }
        const ConfigNode& operator[](size_t i) const { return b[i]; }
    };
    RowList Rows(std::string_view tag) const;
    std::vector<ConfigNode> Rows(ConfigNode under, std::string_view tag) const;
    // Visits the same elements without collecting them.
    template <class Visit>
    void ForEach(ConfigNode under, std::string_view tag, Visit visit) const {
        for (const ConfigElement *e = under.below_begin(), *end = under.below_end(); e != end; ++e)
            if (ConfigSameName(e->name, tag)) visit(ConfigNode(e));
    }
    // The first such element, or an empty node.
    ConfigNode Single(std::string_view tag) const;
    ConfigNode RequireSingle(std::string_view tag) const;
    ConfigNode First(ConfigNode under, std::string_view tag) const {
        for (const ConfigElement *e = under.below_begin(), *end = under.below_end(); e != end; ++e)
            if (ConfigSameName(e->name, tag)) return ConfigNode(e);
        return {};
    }
    ConfigNode RequireChild(ConfigNode row, std::string_view tag) const;

    // Attributes. A missing attribute reads as empty text; a required number that is missing,
    // empty or malformed is an error.
    static bool Has(ConfigNode node, std::string_view attr) { return !node.attribute(attr).empty(); }
    static std::string Text(ConfigNode node, std::string_view attr) { return std::string(node.attribute(attr).value()); }
    int   Int(ConfigNode node, std::string_view attr) const { return Int(node, node.attribute(attr), attr); }
    float Float(ConfigNode node, std::string_view attr) const { return Float(node, node.attribute(attr), attr); }
    // The same for an attribute already found (empty when the element has none by that name).
    int Int(ConfigNode node, ConfigAttr found, std::string_view attr) const {
        int quick;
        if (config_number::QuickInt(found.value(), quick)) return quick;
        if (auto v = ParseConfigInt(found.value())) return *v;
        NumberFault(node, found, attr, "an integer");
    }
    float Float(ConfigNode node, ConfigAttr found, std::string_view attr) const {
        if (auto quick = config_number::FastDecimal(found.value())) return *quick;
        if (auto v = ParseConfigFloat(found.value())) return *v;
        NumberFault(node, found, attr, "a number");
    }
    // The same with the name as the row descriptions keep it: measured only for an error. The
    // shapes nearly every cell has are read inline, the rest out of line.
    CONFIG_ALWAYS_INLINE int Int(ConfigNode node, ConfigAttr found, const char* attr) const {
        int quick;
        if (config_number::QuickInt(found.value(), quick)) [[likely]]
            return quick;
        return SlowInt(node, found, attr);
    }
    CONFIG_ALWAYS_INLINE float Float(ConfigNode node, ConfigAttr found, const char* attr) const {
        if (auto quick = config_number::FastDecimal(found.value())) [[likely]]
            return *quick;
        return SlowFloat(node, found, attr);
    }
    // 1 is true, every other number false.
    bool  Flag(ConfigNode node, std::string_view attr) const { return Int(node, attr) == 1; }

    // Optional attributes keep the record's default when absent.
    void OptionalText(ConfigNode node, std::string_view attr, std::string& out) const;
    void OptionalInt(ConfigNode node, std::string_view attr, int& out) const;

    UpgradeConfig ReadUpgrade(ConfigNode node) const;
    AIUpgradeConfig ReadAIUpgrade(ConfigNode node) const;
    NamedNumbers ReadNamedNumbers(ConfigNode node) const;

    // Stops the load with the table's name, the element and its line.
    [[noreturn]] void Fail(ConfigNode node, const std::string& message) const;
    std::string Describe(ConfigNode node) const;

private:
    [[noreturn]] void NumberFault(ConfigNode node, ConfigAttr found, std::string_view attr, const char* kind) const;
    [[gnu::noinline]] int SlowInt(ConfigNode node, ConfigAttr found, const char* attr) const;
    [[gnu::noinline]] float SlowFloat(ConfigNode node, ConfigAttr found, const char* attr) const;

    void Parse();

    std::string own_table_;
    const std::string* table_; // own_table_ or a name that outlives the reader
    std::string text_;         // the document's own buffer, read in place
    ConfigDocument doc_;
    ConfigNode root_;
    // The elements below the document element of each tag asked for, in document order: one
    // list for all of them, filed one tag at a time on its first ask.
    mutable std::vector<ConfigTagGroup> by_tag_;
    mutable std::vector<ConfigNode> grouped_;
    mutable bool grouped_reserved_ = false;
};
