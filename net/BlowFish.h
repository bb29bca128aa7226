#pragma once
// The frame cipher: a 64-bit block cipher built on Blowfish's tables and rounds, with the room
// server's own key schedule, round function and byte layout (so it is not textbook Blowfish).
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ZNetSdk {

class BlowFish {
public:
    static constexpr int kRounds = 16;

    // The key is a text of any non-zero length, used cyclically; an empty key leaves the tables as they are.
    explicit BlowFish(std::string_view key);

    // A block as the frame carries it: high word R (bytes 0-3), low word L (bytes 4-7).
    void Encrypt(uint64_t& block) const;
    void Decrypt(uint64_t& block) const;
    void Encrypt(uint32_t& l, uint32_t& r) const;
    void Decrypt(uint32_t& l, uint32_t& r) const;

    // The first 8 bytes of a frame, in place.
    void EncryptBytes(uint8_t* bytes) const;
    void DecryptBytes(uint8_t* bytes) const;

    uint32_t F(uint32_t x) const;

    static const std::array<uint32_t, kRounds + 2> def_P;
    static const std::array<std::array<uint32_t, 256>, 4> def_S;

private:
    std::array<uint32_t, kRounds + 2> P;
    std::array<std::array<uint32_t, 256>, 4> S;
};

// The cipher for a key, or none when the key is empty (the cipher is then off both ways).
std::unique_ptr<BlowFish> MakeFrameCipher(std::string_view key);

} // namespace ZNetSdk
