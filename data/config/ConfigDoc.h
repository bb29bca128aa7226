#pragma once
// The tables' own XML reader: one pass over the text builds a flat list of elements in document
// order, each with its attributes as views into the text (entities decoded in place). Text content,
// comments, the declaration, processing instructions and a doctype are skipped. Elements of a
// subtree follow their parent contiguously, so "every element below" is a plain range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Equal names, compared without a library call: names of the tables run 2 to 20 bytes.
#if defined(__GNUC__)
#define CONFIG_ALWAYS_INLINE [[gnu::always_inline]]
#else
#define CONFIG_ALWAYS_INLINE
#endif
CONFIG_ALWAYS_INLINE inline bool ConfigSameName(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    if (n >= 8 && n <= 16) {
        // Two overlapping words cover the whole name.
        std::uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a.data(), 8);
        std::memcpy(&a1, a.data() + n - 8, 8);
        std::memcpy(&b0, b.data(), 8);
        std::memcpy(&b1, b.data() + n - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (n > 16 && n <= 32) {
        // Four overlapping words: the long names of the tables end in "...PriceRatio" and the like.
        std::uint64_t a0, a1, a2, a3, b0, b1, b2, b3;
        std::memcpy(&a0, a.data(), 8);
        std::memcpy(&a1, a.data() + 8, 8);
        std::memcpy(&a2, a.data() + n - 16, 8);
        std::memcpy(&a3, a.data() + n - 8, 8);
        std::memcpy(&b0, b.data(), 8);
        std::memcpy(&b1, b.data() + 8, 8);
        std::memcpy(&b2, b.data() + n - 16, 8);
        std::memcpy(&b3, b.data() + n - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1) | (a2 ^ b2) | (a3 ^ b3)) == 0;
    }
    if (n > 32) return std::memcmp(a.data(), b.data(), n) == 0;
    if (n >= 4) {
        // Two overlapping half words, as above.
        std::uint32_t a0, a1, b0, b1;
        std::memcpy(&a0, a.data(), 4);
        std::memcpy(&a1, a.data() + n - 4, 4);
        std::memcpy(&b0, b.data(), 4);
        std::memcpy(&b1, b.data() + n - 4, 4);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    // One to three bytes: the first, middle and last cover them all.
    return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

struct ConfigAttrSpan {
    std::string_view name;
    std::string_view value;
};

struct ConfigElement {
    std::string_view name;
    const ConfigAttrSpan* attrs; // set once the whole document is read
    std::uint32_t first_attr;
    std::uint32_t attr_count;
    std::uint32_t descendants; // elements of the subtree after this one
    std::uint32_t offset;      // of its '<' in the text
};

class ConfigAttr {
public:
    ConfigAttr() = default;
    ConfigAttr(const ConfigAttrSpan& a) : a_(&a) {} // implicit, so loops over attributes read naturally
    explicit ConfigAttr(const ConfigAttrSpan* a) : a_(a) {}
    bool empty() const { return a_ == nullptr; }
    explicit operator bool() const { return a_ != nullptr; }
    std::string_view name() const { return a_ ? a_->name : std::string_view(); }
    // Empty text when there is no attribute.
    std::string_view value() const { return a_ ? a_->value : std::string_view(); }

private:
    const ConfigAttrSpan* a_ = nullptr;
};

class ConfigNode {
public:
    ConfigNode() = default;
    explicit ConfigNode(const ConfigElement* e) : e_(e) {}
    bool empty() const { return e_ == nullptr; }
    explicit operator bool() const { return e_ != nullptr; }
    bool operator==(const ConfigNode& o) const { return e_ == o.e_; }
    std::string_view name() const { return e_ ? e_->name : std::string_view(); }
    // The first attribute by that name (as a lookup by name finds), or none.
    ConfigAttr attribute(std::string_view attr) const {
        if (!e_) return {};
        for (const ConfigAttrSpan* a = e_->attrs, *end = a + e_->attr_count; a != end; ++a)
            if (ConfigSameName(a->name, attr)) return ConfigAttr(a);
        return {};
    }
    struct Attributes {
        const ConfigAttrSpan* b;
        const ConfigAttrSpan* e;
        const ConfigAttrSpan* begin() const { return b; }
        const ConfigAttrSpan* end() const { return e; }
    };
    Attributes attributes() const {
        if (!e_) return {nullptr, nullptr};
        return {e_->attrs, e_->attrs + e_->attr_count};
    }
    // The elements below this one, in document order.
    const ConfigElement* below_begin() const { return e_ ? e_ + 1 : nullptr; }
    const ConfigElement* below_end() const { return e_ ? e_ + 1 + e_->descendants : nullptr; }
    // Byte offset of the element in its text.
    std::size_t offset() const { return e_ ? e_->offset : 0; }
    const ConfigElement* element() const { return e_; }

private:
    const ConfigElement* e_ = nullptr;
};

class ConfigXmlSyntaxError : public std::runtime_error {
public:
    ConfigXmlSyntaxError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
    int Line() const { return line_; }

private:
    int line_;
};

class ConfigDocument {
public:
    // The lists of the last document read on this thread are taken over, so a load of many tables
    // allocates them about once.
    ConfigDocument();
    ~ConfigDocument();
    ConfigDocument(const ConfigDocument&) = delete;
    ConfigDocument& operator=(const ConfigDocument&) = delete;
    // Reads `text` in place (entities are decoded into it); the views point into it, so it must
    // outlive the document and not move. A document that is not well-formed throws
    // ConfigXmlSyntaxError with the line of the fault.
    void Parse(std::string& text);

    ConfigNode Root() const { return elements_.empty() ? ConfigNode() : ConfigNode(&elements_.front()); }
    const std::vector<ConfigElement>& Elements() const { return elements_; }
    // 1-based line of a byte offset of the parsed text, as the text was written.
    int LineAt(std::string_view text, std::size_t offset) const;

    // Line breaks inside a value become spaces and an entity is shorter than what it stood for,
    // so a decoded value can hold fewer line breaks than it was written with: how many fewer,
    // by the offset of its closing quote.
    struct LostBreaks {
        std::uint32_t offset;
        std::uint32_t count;
    };

private:
    std::vector<ConfigElement> elements_;
    std::vector<ConfigAttrSpan> attrs_;
    std::vector<LostBreaks> lost_;
};
