#pragma once
// Interned names: method and message names, tags and type names become small ids once, so calls
// by name compare integers and look up hash tables instead of walking lists of strings.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

class Symbol {
public:
    Symbol() = default;
    // Interns the text (once; later calls find it).
    explicit Symbol(std::string_view text);
    // The symbol of a text already interned; none otherwise, so lookups of unknown names do
    // not grow the table.
    static Symbol Find(std::string_view text);

    uint32_t Id() const { return id_; }
    bool IsValid() const { return id_ != 0; }
    explicit operator bool() const { return id_ != 0; }
    const std::string& Str() const;

    bool operator==(const Symbol&) const = default;

private:
    uint32_t id_ = 0;
};

// A scene object's tag: read and written as text, kept interned so comparing two is comparing
// two integers.
class Tag {
public:
    Tag();                                           // "Untagged"
    Tag(const char* text) : symbol_(std::string_view(text)) {}
    Tag(const std::string& text) : symbol_(std::string_view(text)) {}
    Tag(std::string_view text) : symbol_(text) {}

    operator const std::string&() const { return symbol_.Str(); }
    const std::string& Str() const { return symbol_.Str(); }
    const char* c_str() const { return symbol_.Str().c_str(); }
    bool   empty() const { return symbol_.Str().empty(); }
    size_t size() const { return symbol_.Str().size(); }
    Symbol Id() const { return symbol_; }

    bool operator==(const Tag& other) const { return symbol_ == other.symbol_; }
    bool operator==(const char* text) const { return Str() == text; }
    bool operator==(const std::string& text) const { return Str() == text; }
    bool operator==(std::string_view text) const { return Str() == text; }

private:
    Symbol symbol_;
};

std::ostream& operator<<(std::ostream& out, const Tag& tag);

} // namespace engine

template <> struct std::hash<engine::Symbol> {
    size_t operator()(engine::Symbol s) const noexcept { return std::hash<uint32_t>{}(s.Id()); }
};
