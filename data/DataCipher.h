#pragma once
// The data-file pipeline every save file and local table copy goes through: each UTF-16 code
// unit XOR-ed with the scramble mask, then XXTEA under the save key, then Base64. The keys come
// from the build settings; editor builds keep the files as plain text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DataCipher {
public:
    // Every UTF-16 code unit XOR-ed with the scramble mask; its own inverse.
    static std::string Scramble(std::string_view text);
    static std::string Scramble(std::string_view text, std::uint8_t mask);

    // Text of a data file as stored. Unchanged in editor mode; the empty text stays empty.
    static std::string Encode(std::string_view text);
    // The inverse. None when the text is not Base64 or the save key refuses it: the reason goes
    // to `why` when given, else an error is logged.
    static std::optional<std::string> Decode(std::string_view text, std::string* why = nullptr);

    // The same with the mask and key given (benchmarks and tools that hold their own keys).
    static std::string Encode(std::string_view text, std::uint8_t mask, std::string_view key);
    static std::optional<std::string> Decode(std::string_view text, std::uint8_t mask, std::string_view key,
                                             std::string* error = nullptr);
};
