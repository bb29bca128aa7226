#pragma once
// MD5 names: the digest written as 32 lower-case hexadecimal digits. Data files and downloaded
// tables are named this way.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MD5Sample {
public:
    // Digest of the text's UTF-8 bytes.
    static std::string GetMd5String(std::string_view text);
    static std::string GetFileMD5(const std::vector<std::uint8_t>& bytes);

    static std::array<std::uint8_t, 16> Digest(const void* data, size_t size);
    static std::string ToHex(const std::array<std::uint8_t, 16>& digest);
};
