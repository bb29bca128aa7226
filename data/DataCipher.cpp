/*
 * Turns save text into its stored form and back. Encode scrambles the text and then enciphers it
 * with XXTEA; Decode undoes this in reverse order, from Base64 through XXTEA to the scramble. The
 * overloads without mask and key take both from the build settings, and in the editor they pass
 * text through unchanged.
 */
#include "data/DataCipher.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "services/Base64.h"
#include "services/Utf8.h"
#include "services/XXTEAUtils.h"

namespace {

std::uint8_t ScrambleMask() {
    // The default of -1 sends a missing setting down the same path as one out of range.
    int value = engine::BuildSettings::GetInt("scramble_mask", -1);
    if (value < 0 || value > 255) {
        engine::Log::Error("GameData: build setting scramble_mask is missing or not a byte");
        return 0;
    }
    return static_cast<std::uint8_t>(value);
}

std::string SaveKey() {
    std::string key = engine::BuildSettings::Get("save_key");
    if (key.empty()) engine::Log::Error("GameData: build setting save_key is missing");
    return key;
}

} // namespace

// XOR undoes itself, so the same call scrambles and unscrambles: with mask 5, 0x41 becomes 0x44
// and then 0x41 again.
std::string DataCipher::Scramble(std::string_view text, std::uint8_t mask) { return utf8::XorUtf16Units(text, mask); }

std::string DataCipher::Scramble(std::string_view text) { return Scramble(text, ScrambleMask()); }

std::string DataCipher::Encode(std::string_view text, std::uint8_t mask, std::string_view key) {
    if (text.empty()) return {};
    // Only empty text can fail to encipher, and that is handled above.
    return XXTEAUtils::Encrypt(Scramble(text, mask), key).value_or(std::string());
}

std::optional<std::string> DataCipher::Decode(std::string_view text, std::uint8_t mask, std::string_view key,
                                              std::string* error) {
    // Empty text is a valid result, not a failure; only nullopt means failure.
    if (text.empty()) return std::string();
    auto framed = Base64::Decode(text);
    if (!framed) {
        if (error) *error = "not Base64";
        return std::nullopt;
    }
    auto plain = XXTEAUtils::Decrypt(*framed, XXTEAUtils::ToBytes(key));
    if (!plain) {
        if (error) *error = "frame refused by the key";
        return std::nullopt;
    }
    // Unscrambling reads bad UTF-8 as U+FFFD the way sanitizing would, so no separate pass.
    return Scramble(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()), mask);
}

std::string DataCipher::Encode(std::string_view text) {
    if (engine::BuildSettings::IsEditor() || text.empty()) return std::string(text);
    return Encode(text, ScrambleMask(), SaveKey());
}

std::optional<std::string> DataCipher::Decode(std::string_view text, std::string* why) {
    if (engine::BuildSettings::IsEditor() || text.empty()) return std::string(text);
    std::string error;
    auto plain = Decode(text, ScrambleMask(), SaveKey(), &error);
    if (!plain) {
        // A caller that passes `why` gets the reason and does its own reporting; otherwise it is
        // logged here.
        if (why) *why = error;
        else engine::Log::Error("DataDecrypt: cannot decode the data file: ", error);
    }
    return plain;
}
