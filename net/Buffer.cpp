/*
 * Builds and parses frame bodies as a sequence of big-endian fields. The writer appends to one
 * byte vector, while the reader moves an offset through another, and fields must be popped in the
 * order they were pushed. Counted fields carry a u16 length in front. On both sides a failure sets
 * a flag that lasts until SetData, so a caller can run several calls and check once at the end.
 */
#include "net/Buffer.h"

#include "net/ByteOrder.h"
#include "net/NetDataObject.h"
#include "engine/core/Log.h"

#include <cstring>
#include <limits>

namespace ZNetSdk::BinaryProtocol {

namespace {

// 65535, the largest length the u16 count can state.
constexpr size_t kMaxField = std::numeric_limits<uint16_t>::max();

// Length of the UTF-8 sequence that starts with `lead`, or 1 for a stray byte.
size_t SequenceLength(uint8_t lead) {
    // The tests run from the highest range down. A lead of 0xF5 or more falls through to the next
    // line and gets 1 there, as do continuation bytes and 0xC0 or 0xC1 at the end.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

char AsciiOrQuestion(uint8_t byte) { return byte <= 127 ? char(byte) : '?'; }

} // namespace

// ---- BufferWriter ----

void BufferWriter::PushByte(uint8_t value) { data_.push_back(value); }

void BufferWriter::PushUInt16(uint16_t value) {
    uint8_t b[2];
    ByteOrder::WriteU16(b, value);
    data_.insert(data_.end(), b, b + 2);
}

void BufferWriter::PushUInt32(uint32_t value) {
    uint8_t b[4];
    ByteOrder::WriteU32(b, value);
    data_.insert(data_.end(), b, b + 4);
}

void BufferWriter::PushUInt64(uint64_t value) {
    uint8_t b[8];
    ByteOrder::WriteU64(b, value);
    data_.insert(data_.end(), b, b + 8);
}

void BufferWriter::PushByteArray(const uint8_t* bytes, size_t count) {
    if (count > 0) data_.insert(data_.end(), bytes, bytes + count);
}

void BufferWriter::PushText(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint8_t lead = uint8_t(text[i]);
        if (lead <= 127) {
            ascii += char(lead);
            ++i;
            continue;
        }
        // One "?" per character, however many bytes it takes.
        size_t n = SequenceLength(lead);
        // Stops at the first byte that is not a continuation, so a cut sequence swallows no
        // following character: E2 82 41 becomes "?A".
        size_t j = i + 1;
        while (j < i + n && j < text.size() && (uint8_t(text[j]) & 0xC0) == 0x80) ++j;
        ascii += '?';
        i = j;
    }
    PushCounted(ascii.data(), ascii.size(), "a text");
}

void BufferWriter::PushCounted(const void* bytes, size_t size, const char* what) {
    // Checked before anything is appended, so a refused field leaves neither a count nor part of
    // its bytes in the body.
    if (size > kMaxField) {
        engine::Log::Warning("BufferWriter: ", what, " of ", size, " bytes does not fit a frame field");
        failed_ = true;
        return;
    }
    PushUInt16(uint16_t(size));
    const auto* p = static_cast<const uint8_t*>(bytes);
    data_.insert(data_.end(), p, p + size);
}

void BufferWriter::PushObject(const NetDataObject& object) {
    // Encoded aside first, since the count must precede the bytes and is known only afterwards.
    std::vector<uint8_t> bytes;
    std::string error;
    if (!object.ToBinary(bytes, error)) {
        engine::Log::Warning("BufferWriter: object not written: ", error);
        failed_ = true;
        return;
    }
    PushCounted(bytes.data(), bytes.size(), "an object");
}

void BufferWriter::SetData(std::vector<uint8_t> data) {
    data_ = std::move(data);
    failed_ = false;
}

// ---- BufferReader ----

void BufferReader::SetData(std::vector<uint8_t> data) {
    data_ = std::move(data);
    offset_ = 0;
    failed_ = false;
}

bool BufferReader::SetOffset(int offset) {
    // An offset equal to the size is allowed and means nothing is left. Keeping the offset within
    // the size matters to CheckBytesLeft, whose unsigned subtraction would otherwise wrap.
    if (offset < 0 || size_t(offset) > data_.size()) return false;
    offset_ = size_t(offset);
    return true;
}

bool BufferReader::PopByte(uint8_t& value) { return PopByteArray(&value, 1); }

bool BufferReader::PopUInt16(uint16_t& value) {
    uint8_t b[2];
    if (!PopByteArray(b, 2)) return false;
    value = ByteOrder::ReadU16(b);
    return true;
}

bool BufferReader::PopUInt32(uint32_t& value) {
    uint8_t b[4];
    if (!PopByteArray(b, 4)) return false;
    value = ByteOrder::ReadU32(b);
    return true;
}

bool BufferReader::PopUInt64(uint64_t& value) {
    uint8_t b[8];
    if (!PopByteArray(b, 8)) return false;
    value = ByteOrder::ReadU64(b);
    return true;
}

bool BufferReader::PopByteArray(uint8_t* destination, size_t count) {
    // The number pops all rely on this check: when it fails, nothing is copied, the offset stays
    // and their output is not assigned.
    if (!CheckBytesLeft(count)) return Fail();
    if (count > 0) std::memcpy(destination, data_.data() + offset_, count);
    offset_ += count;
    return true;
}

bool BufferReader::PopText(std::string& text) {
    uint16_t length = 0;
    // Kept because PopUInt16 moves past the count before the text is checked. For 00 05 41 42 the
    // count is 5 with 2 bytes left, so the offset returns to the count.
    size_t start = offset_;
    if (!PopUInt16(length)) return false;
    if (!CheckBytesLeft(length)) {
        offset_ = start;
        return Fail();
    }
    text.clear();
    for (size_t i = 0; i < length; ++i) text += AsciiOrQuestion(data_[offset_ + i]);
    offset_ += length;
    return true;
}

bool BufferReader::PopFixedText(size_t width, std::string& text) {
    if (!CheckBytesLeft(width)) return Fail();
    text.clear();
    for (size_t i = 0; i < width && data_[offset_ + i] != 0; ++i) text += AsciiOrQuestion(data_[offset_ + i]);
    // Moves by the whole width even when a NUL ended the text early: "ab" in a field of 16 still
    // consumes 16 bytes.
    offset_ += width;
    return true;
}

bool BufferReader::PopObject(NetDataObject& object) {
    uint16_t length = 0;
    size_t start = offset_;
    if (!PopUInt16(length)) return false;
    if (!CheckBytesLeft(length)) {
        offset_ = start;
        return Fail();
    }
    auto decoded = NetDataObject::NewFromBinaryData(std::span<const uint8_t>(data_.data() + offset_, length));
    if (!decoded) {
        // A failed decode also steps back over the count, and the caller's object is untouched
        // because it is assigned only after success.
        offset_ = start;
        return Fail();
    }
    object = std::move(*decoded);
    // Advances by the stated count, so the next field's position does not depend on how much the
    // decoder used.
    offset_ += length;
    return true;
}

} // namespace ZNetSdk::BinaryProtocol
