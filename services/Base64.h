#pragma once
// Base64 with the standard alphabet and "=" fill, as one line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Base64 {
public:
    static std::string Encode(const std::uint8_t* data, size_t size);
    static std::string Encode(const std::vector<std::uint8_t>& data) { return Encode(data.data(), data.size()); }
    static std::string Encode(std::string_view bytes) {
        return Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }

    // None for anything that is not Base64: a character outside the alphabet, a length that is not
    // a multiple of four, or fill characters anywhere but at the end. Blanks and line breaks are
    // skipped, so a file that gained a trailing newline still reads.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};
