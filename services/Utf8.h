#pragma once
// UTF-8 text as the game keeps it, and the UTF-16 view some of its formats are defined over.
#include <cstdint>
#include <string>
#include <string_view>

namespace utf8 {

// Invalid sequences become U+FFFD, one per maximal bad subpart, the way a lenient decoder reads them.
std::u16string ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string FromUtf16(std::u16string_view text);

bool IsValid(std::string_view text);
// The text itself when valid, else the text with its bad sequences replaced.
std::string Sanitize(std::string_view text);

// Number of UTF-16 code units the text takes.
size_t Utf16Length(std::string_view text);

// Every UTF-16 code unit XOR-ed with the byte; applying it twice gives the input back.
// Only the low byte changes, so surrogates stay surrogates and the result is valid UTF-8.
std::string XorUtf16Units(std::string_view text, std::uint8_t mask);

// Control characters shown as "?", so text from outside cannot forge log lines.
std::string Printable(std::string_view text);

} // namespace utf8
