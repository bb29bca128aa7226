#pragma once
// Big-endian reads and writes of raw bytes; every number on the room-server wire is big-endian.
#include <cstdint>

namespace ZNetSdk::ByteOrder {

inline uint16_t ReadU16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t ReadU32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline uint64_t ReadU64(const uint8_t* p) { return (uint64_t(ReadU32(p)) << 32) | ReadU32(p + 4); }

inline void WriteU16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
inline void WriteU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
}
inline void WriteU64(uint8_t* p, uint64_t v) { WriteU32(p, uint32_t(v >> 32)); WriteU32(p + 4, uint32_t(v)); }

} // namespace ZNetSdk::ByteOrder
