#include "data/GameDataInt.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "services/Utf8.h"

namespace {

std::uint8_t Mask() {
    static const std::uint8_t mask = [] {
        int value = engine::BuildSettings::GetInt("int_mask", 0);
        if (value < 1 || value > 255) {
            // A zero mask would keep amounts in plain text; any other byte does the job.
            engine::Log::Error("GameDataInt: build setting int_mask is missing or not a byte from 1 to 255");
            return std::uint8_t{0x5A};
        }
        return static_cast<std::uint8_t>(value);
    }();
    return mask;
}

} // namespace

GameDataInt::GameDataInt(int value) {
    // The decimal text is ASCII, so each masked unit is one or two UTF-8 bytes: the same bytes
    // Encipher gives, without its general path (every price of the tables comes through here).
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec; // an int always fits
    const unsigned mask = Mask();
    char masked[32];
    char* w = masked;
    for (const char* p = digits; p != end; ++p) {
        const unsigned x = static_cast<unsigned char>(*p) ^ mask;
        if (x < 0x80) {
            *w++ = static_cast<char>(x);
        } else {
            *w++ = static_cast<char>(0xC0 | (x >> 6));
            *w++ = static_cast<char>(0x80 | (x & 0x3F));
        }
    }
    data.assign(masked, static_cast<size_t>(w - masked));
}

std::string GameDataInt::Encipher(std::string_view text) { return utf8::XorUtf16Units(text, Mask()); }

int GameDataInt::GetIntVal() const {
    const std::string plain = Decrypt();
    int value = 0;
    auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Only this class writes `data`, so the text always parses; anything else reads as 0.
    if (ec != std::errc{} || end != plain.data() + plain.size()) return 0;
    return value;
}
