#pragma once
// Body writer and reader of frames: big-endian numbers, ASCII texts, fixed text fields and embedded
// typed objects.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZNetSdk {
class NetDataObject;
}

namespace ZNetSdk::BinaryProtocol {

class BufferWriter {
public:
    void PushByte(uint8_t value);
    void PushUInt16(uint16_t value);
    void PushUInt32(uint32_t value);
    void PushUInt64(uint64_t value);  // high word first
    void PushByteArray(const uint8_t* bytes, size_t count);

    // u16 byte count, then ASCII; every non-ASCII character becomes one "?".
    void PushText(std::string_view text);
    // u16 byte count, then the object's binary form.
    void PushObject(const NetDataObject& object);

    const std::vector<uint8_t>& ToByteArray() const { return data_; }
    void SetData(std::vector<uint8_t> data);

    // A field could not be written (an object that does not encode, a text or object whose length
    // a u16 cannot hold); the body is then unusable and no packet is made from it.
    bool Failed() const { return failed_; }

protected:
    // u16 byte count, then the bytes; a field too long for the count fails the writer.
    void PushCounted(const void* bytes, size_t size, const char* what);

    std::vector<uint8_t> data_;
    bool failed_ = false;
};

// Reads are bounded by the data given, so a short frame's missing fields fail instead of reading zeros.
class BufferReader {
public:
    void SetData(std::vector<uint8_t> data);  // offset back to 0, failure cleared
    int  Offset() const { return int(offset_); }
    bool SetOffset(int offset);
    const std::vector<uint8_t>& ByteArray() const { return data_; }
    bool CheckBytesLeft(size_t n) const { return data_.size() - offset_ >= n; }

    // Each returns false and leaves the offset unchanged when the data holds too few bytes.
    bool PopByte(uint8_t& value);
    bool PopUInt16(uint16_t& value);
    bool PopUInt32(uint32_t& value);
    bool PopUInt64(uint64_t& value);
    bool PopByteArray(uint8_t* destination, size_t count);

    // u16 byte count, then ASCII; bytes above 127 read as "?".
    bool PopText(std::string& text);
    // A fixed-width ASCII field, cut at its first NUL; a field without NUL is taken whole.
    bool PopFixedText(size_t width, std::string& text);
    // u16 byte count, then one object's binary form; false (with a warning) when it does not decode.
    bool PopObject(NetDataObject& object);

    // Some pop has failed since the data was set: the body was shorter than its fields or malformed.
    bool Failed() const { return failed_; }

protected:
    bool Fail() { failed_ = true; return false; }

    std::vector<uint8_t> data_;
    size_t offset_ = 0;
    bool failed_ = false;
};

} // namespace ZNetSdk::BinaryProtocol
