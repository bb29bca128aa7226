/*
 * Converts between byte vectors and spaced lowercase hex, so that tests can write frames and
 * compare them as readable text.
 */
#pragma once
// Hex helpers for byte-level expectations.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace net_test {

// "12 00 ff" -> bytes; spaces are ignored.
inline std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : text)
        if (c != ' ') digits += c;
    // A leftover single digit is dropped: "12 3" gives only 0x12. A pair that does not start with
    // a hex digit makes std::stoi throw.
    for (size_t i = 0; i + 1 < digits.size(); i += 2) out.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string ToHex(const uint8_t* bytes, size_t size) {
    std::string out;
    // Room for a space, two digits and the terminating NUL.
    char buf[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", bytes[i]);
        out += buf;
    }
    return out;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) { return ToHex(bytes.data(), bytes.size()); }

} // namespace net_test
