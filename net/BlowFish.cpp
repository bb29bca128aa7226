/*
 * Runs a 64-bit block cipher over tables mixed with a text key. The constructor rewrites its own
 * copies of the default tables by repeated encryption, and both directions then only read them.
 * The word-pair overloads do the rounds; the block and byte overloads merely split, order and
 * rejoin the words around them.
 */
#include "net/BlowFish.h"

#include "net/ByteOrder.h"

namespace ZNetSdk {

BlowFish::BlowFish(std::string_view key) : P(def_P), S(def_S) {
    if (!key.empty()) {
        // The server ORs before it shifts: each word drops the first of its four characters
        // and leaves its low byte zero. Peers must match this exactly.
        size_t j = 0;
        // With the key "abcd" each w comes out as 0x62636400; j carries on from word to word, so
        // other key lengths give differing words.
        for (uint32_t& p : P) {
            uint32_t w = 0;
            for (int n = 0; n < 4; ++n) {
                w |= uint8_t(key[j]);
                w <<= 8;
                j = (j + 1 == key.size()) ? 0 : j + 1;
            }
            p ^= w;
        }
    }
    // One block, starting at zero, is chained through P and then S. Each Encrypt already uses the
    // entries replaced before it, so this order fixes the resulting tables.
    uint32_t l = 0, r = 0;
    for (size_t i = 0; i < P.size(); i += 2) {
        Encrypt(l, r);
        P[i] = l;
        P[i + 1] = r;
    }
    for (auto& box : S) {
        for (size_t k = 0; k < box.size(); k += 2) {
            Encrypt(l, r);
            box[k] = l;
            box[k + 1] = r;
        }
    }
}

uint32_t BlowFish::F(uint32_t x) const {
    // S[0] takes the lowest byte, the reverse of textbook Blowfish.
    return ((S[0][x & 0xFF] + S[1][(x >> 8) & 0xFF]) ^ S[2][(x >> 16) & 0xFF]) + S[3][x >> 24];
}

void BlowFish::Encrypt(uint32_t& l, uint32_t& r) const {
    for (int i = 0; i < kRounds; ++i) {
        l ^= P[i];
        r ^= F(l);
        std::swap(l, r);
    }
    // Undoes the loop's last swap before the two final P words go in.
    std::swap(l, r);
    r ^= P[kRounds];
    l ^= P[kRounds + 1];
}

void BlowFish::Decrypt(uint32_t& l, uint32_t& r) const {
    // Takes P from 17 down to 2, then 1 and 0. F itself needs no inverse, because XOR with the
    // same value cancels it.
    for (int i = kRounds + 1; i > 1; --i) {
        l ^= P[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= P[1];
    l ^= P[0];
}

void BlowFish::Encrypt(uint64_t& block) const {
    uint32_t r = uint32_t(block >> 32), l = uint32_t(block);
    Encrypt(l, r);
    block = (uint64_t(r) << 32) | l;
}

void BlowFish::Decrypt(uint64_t& block) const {
    uint32_t r = uint32_t(block >> 32), l = uint32_t(block);
    Decrypt(l, r);
    block = (uint64_t(r) << 32) | l;
}

void BlowFish::EncryptBytes(uint8_t* bytes) const {
    uint64_t block = ByteOrder::ReadU64(bytes);
    Encrypt(block);
    ByteOrder::WriteU64(bytes, block);
}

void BlowFish::DecryptBytes(uint8_t* bytes) const {
    uint64_t block = ByteOrder::ReadU64(bytes);
    Decrypt(block);
    ByteOrder::WriteU64(bytes, block);
}

std::unique_ptr<BlowFish> MakeFrameCipher(std::string_view key) {
    if (key.empty()) return nullptr;
    return std::make_unique<BlowFish>(key);
}

} // namespace ZNetSdk
