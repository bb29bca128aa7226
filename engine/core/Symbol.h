#pragma once
// Interned names: method and message names, tags and type names become small ids once, so calls
// by name compare integers and look up hash tables instead of walking lists of strings.
#include <cstdint>
#include <functional>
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

} // namespace engine

template <> struct std::hash<engine::Symbol> {
    size_t operator()(engine::Symbol s) const noexcept { return std::hash<uint32_t>{}(s.Id()); }
};
