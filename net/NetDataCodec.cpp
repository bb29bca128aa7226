// Binary form of NetDataObject and NetDataArray.
#include "net/NetDataObject.h"

#include "net/ByteOrder.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace ZNetSdk {

namespace {

// Both directions refuse the same nesting, so what one end writes the other can read.
bool DepthAllowed(int depth, std::string& error) {
    if (depth > kNetDataMaxDepth) {
        error = "Containers nested deeper than " + std::to_string(kNetDataMaxDepth) + " levels";
        return false;
    }
    return true;
}


using T = NetDataType;

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

class Encoder {
public:
    Encoder(std::vector<uint8_t>& out, std::string& error) : out_(out), error_(error) {}

    bool Object(const NetDataObject& object, int depth) {
        if (!Depth(depth) || !Count(object.Size())) return false;
        U8(uint8_t(T::DATA_OBJECT));
        U16(uint16_t(object.Size()));
        for (const NetDataObject::Entry& e : object.Entries()) {
            if (!Text(e.key)) return false;
            if (!Value(e.value, depth)) {
                error_ = "Could not encode value for key " + Quote(e.key) + ": " + error_;
                return false;
            }
        }
        return true;
    }

    bool Array(const NetDataArray& array, int depth) {
        if (!Depth(depth) || !Count(array.Size())) return false;
        U8(uint8_t(T::DATA_ARRAY));
        U16(uint16_t(array.Size()));
        for (int i = 0; i < array.Size(); ++i) {
            if (!Value(*array.GetElementAt(i), depth)) {
                error_ = "Could not encode value for index " + std::to_string(i) + ": " + error_;
                return false;
            }
        }
        return true;
    }

private:
    bool Value(const NetDataValue& v, int depth) {
        switch (v.Type()) {
        case T::DATA_ARRAY: return Array(*v.As<T::DATA_ARRAY>(), depth + 1);
        case T::DATA_OBJECT: return Object(*v.As<T::DATA_OBJECT>(), depth + 1);
        default: break;
        }
        U8(uint8_t(v.Type()));
        switch (v.Type()) {
        case T::NULL_VALUE: return true;
        case T::BOOL: U8(*v.As<T::BOOL>() ? 1 : 0); return true;
        case T::BYTE: U8(*v.As<T::BYTE>()); return true;
        case T::SHORT: U16(uint16_t(*v.As<T::SHORT>())); return true;
        case T::INT: U32(uint32_t(*v.As<T::INT>())); return true;
        case T::LONG: U64(uint64_t(*v.As<T::LONG>())); return true;
        case T::FLOAT: U32(std::bit_cast<uint32_t>(*v.As<T::FLOAT>())); return true;
        case T::DOUBLE: U64(std::bit_cast<uint64_t>(*v.As<T::DOUBLE>())); return true;
        case T::UTF_STRING: return Text(*v.As<T::UTF_STRING>());
        case T::BOOL_ARRAY: return List(*v.As<T::BOOL_ARRAY>(), [this](bool b) { U8(b ? 1 : 0); });
        case T::BYTE_ARRAY: {
            const auto& bytes = *v.As<T::BYTE_ARRAY>();
            if (bytes.size() > size_t(std::numeric_limits<int32_t>::max())) {
                error_ = "Byte array length cannot be greater than 2147483647";
                return false;
            }
            U32(uint32_t(bytes.size()));
            out_.insert(out_.end(), bytes.begin(), bytes.end());
            return true;
        }
        case T::SHORT_ARRAY: return List(*v.As<T::SHORT_ARRAY>(), [this](int16_t n) { U16(uint16_t(n)); });
        case T::INT_ARRAY: return List(*v.As<T::INT_ARRAY>(), [this](int32_t n) { U32(uint32_t(n)); });
        case T::LONG_ARRAY: return List(*v.As<T::LONG_ARRAY>(), [this](int64_t n) { U64(uint64_t(n)); });
        case T::FLOAT_ARRAY:
            return List(*v.As<T::FLOAT_ARRAY>(), [this](float f) { U32(std::bit_cast<uint32_t>(f)); });
        case T::DOUBLE_ARRAY:
            return List(*v.As<T::DOUBLE_ARRAY>(), [this](double d) { U64(std::bit_cast<uint64_t>(d)); });
        case T::UTF_STRING_ARRAY: {
            const auto& texts = *v.As<T::UTF_STRING_ARRAY>();
            if (!Count(texts.size())) return false;
            U16(uint16_t(texts.size()));
            for (const std::string& text : texts)
                if (!Text(text)) return false;
            return true;
        }
        default: break;
        }
        error_ = std::string("Unsupported type: ") + NetDataTypeName(v.Type());
        return false;
    }

    template <class V, class Fn> bool List(const std::vector<V>& items, Fn write) {
        if (!Count(items.size())) return false;
        U16(uint16_t(items.size()));
        for (const V& item : items) write(item);
        return true;
    }

    bool Text(const std::string& text) {
        if (text.size() > size_t(kNetDataMaxTextBytes)) {
            error_ = "String length cannot be greater then 32768 !";
            return false;
        }
        U16(uint16_t(text.size()));
        out_.insert(out_.end(), text.begin(), text.end());
        return true;
    }

    bool Count(size_t n) {
        if (n > size_t(kNetDataMaxCount)) {
            error_ = "Count cannot be greater than 32767: " + std::to_string(n);
            return false;
        }
        return true;
    }

    bool Depth(int depth) { return DepthAllowed(depth, error_); }

    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v) { uint8_t b[2]; ByteOrder::WriteU16(b, v); out_.insert(out_.end(), b, b + 2); }
    void U32(uint32_t v) { uint8_t b[4]; ByteOrder::WriteU32(b, v); out_.insert(out_.end(), b, b + 4); }
    void U64(uint64_t v) { uint8_t b[8]; ByteOrder::WriteU64(b, v); out_.insert(out_.end(), b, b + 8); }

    std::vector<uint8_t>& out_;
    std::string& error_;
};

} // namespace

// The decoder builds containers in place, so it reaches inside them.
struct NetDataCodec {
    static std::vector<NetDataValue>& Items(NetDataArray& array) { return array.items_; }
    static std::vector<NetDataObject::Entry>& Entries(NetDataObject& object) { return object.entries_; }
    static std::pair<NetDataObject::Entry*, bool> FindOrAppend(NetDataObject& object, std::string_view key) {
        return object.FindOrAppend(key);
    }
};

namespace {

class Decoder {
public:
    Decoder(std::span<const uint8_t> data, std::string& error) : data_(data), error_(error) {}

    bool Object(NetDataObject& object, int depth) {
        int16_t count = 0;
        if (!Depth(depth) || !Head(T::DATA_OBJECT, count)) return false;
        // Every entry takes at least a key length and a type code: a count cannot reserve more than the bytes hold.
        NetDataCodec::Entries(object).reserve(std::min(size_t(count), Left() / 3));
        for (int i = 0; i < count; ++i) {
            std::string_view key;
            if (!TextView(key)) {
                error_ = "Could not read key " + std::to_string(i) + ": " + error_;
                return false;
            }
            auto [entry, fresh] = NetDataCodec::FindOrAppend(object, key);
            bool ok;
            if (fresh) {
                ok = ValueFast(entry->value, depth);
            } else {
                // A repeated key keeps its first place and takes the last value.
                NetDataValue value;
                ok = Value(value, depth);
                if (ok) entry->value = std::move(value);
            }
            if (!ok) {
                error_ = "Could not decode value for key " + Quote(std::string(key)) + ": " + error_;
                return false;
            }
        }
        return true;
    }

    bool Array(NetDataArray& array, int depth) {
        int16_t count = 0;
        if (!Depth(depth) || !Head(T::DATA_ARRAY, count)) return false;
        std::vector<NetDataValue>& items = NetDataCodec::Items(array);
        items.reserve(std::min(size_t(count), Left()));
        for (int i = 0; i < count; ++i) {
            if (!ValueFast(items.emplace_back(), depth)) {
                error_ = "Could not decode value for index " + std::to_string(i) + ": " + error_;
                return false;
            }
        }
        return true;
    }

private:
    // Scalars and texts, the bulk of every payload, decoded in line into an empty value. Anything
    // else, and anything short, goes the long way, which also words the errors.
    [[gnu::always_inline]] bool ValueFast(NetDataValue& out, int depth) {
        if (pos_ < data_.size()) {
            const uint8_t* p = data_.data() + pos_ + 1;
            const size_t left = data_.size() - pos_ - 1;
            switch (NetDataType(data_[pos_])) {
            case T::BOOL:
                if (left < 1) break;
                out.EmplaceOverNull<T::BOOL>(*p == 1);
                pos_ += 2;
                return true;
            case T::BYTE:
                if (left < 1) break;
                out.EmplaceOverNull<T::BYTE>(*p);
                pos_ += 2;
                return true;
            case T::SHORT:
                if (left < 2) break;
                out.EmplaceOverNull<T::SHORT>(int16_t(ByteOrder::ReadU16(p)));
                pos_ += 3;
                return true;
            case T::INT:
                if (left < 4) break;
                out.EmplaceOverNull<T::INT>(int32_t(ByteOrder::ReadU32(p)));
                pos_ += 5;
                return true;
            case T::FLOAT:
                if (left < 4) break;
                out.EmplaceOverNull<T::FLOAT>(std::bit_cast<float>(ByteOrder::ReadU32(p)));
                pos_ += 5;
                return true;
            case T::UTF_STRING: {
                if (left < 2) break;
                size_t length = ByteOrder::ReadU16(p);
                if (left - 2 < length) break;
                out.EmplaceOverNull<T::UTF_STRING>(reinterpret_cast<const char*>(p + 2), length);
                pos_ += 3 + length;
                return true;
            }
            default: break;
            }
        }
        return Value(out, depth);
    }

    bool Head(NetDataType expected, int16_t& count) {
        uint8_t code = 0;
        if (!U8(code)) return false;
        if (code != uint8_t(expected)) {
            error_ = "Invalid type code: expected " + std::to_string(int(expected)) + ", found " + std::to_string(code);
            return false;
        }
        return CountOf(count);
    }

    bool Value(NetDataValue& out, int depth) {
        uint8_t code = 0;
        if (!U8(code)) return false;
        switch (NetDataType(code)) {
        case T::NULL_VALUE: out = NetDataValue(); return true;
        case T::BOOL: { uint8_t b; return U8(b) && Set<T::BOOL>(out, b == 1); }
        case T::BYTE: { uint8_t b; return U8(b) && Set<T::BYTE>(out, b); }
        case T::SHORT: { uint16_t n; return U16(n) && Set<T::SHORT>(out, int16_t(n)); }
        case T::INT: { uint32_t n; return U32(n) && Set<T::INT>(out, int32_t(n)); }
        case T::LONG: { uint64_t n; return U64(n) && Set<T::LONG>(out, int64_t(n)); }
        case T::FLOAT: { uint32_t n; return U32(n) && Set<T::FLOAT>(out, std::bit_cast<float>(n)); }
        case T::DOUBLE: { uint64_t n; return U64(n) && Set<T::DOUBLE>(out, std::bit_cast<double>(n)); }
        case T::UTF_STRING: {
            std::string_view s;
            return TextView(s) && Set<T::UTF_STRING>(out, s);
        }
        case T::BOOL_ARRAY:
            return List<T::BOOL_ARRAY>(out, 1, [](const uint8_t* p) { return *p == 1; });
        case T::BYTE_ARRAY: {
            uint32_t length = 0;
            if (!U32(length)) return false;
            if (int32_t(length) < 0) {
                error_ = "Negative byte array length: " + std::to_string(int32_t(length));
                return false;
            }
            if (!Need(length)) return false;
            const uint8_t* first = data_.data() + pos_;
            out.EmplaceOverNull<T::BYTE_ARRAY>(first, first + length);
            pos_ += length;
            return true;
        }
        case T::SHORT_ARRAY:
            return List<T::SHORT_ARRAY>(out, 2, [](const uint8_t* p) { return int16_t(ByteOrder::ReadU16(p)); });
        case T::INT_ARRAY:
            return List<T::INT_ARRAY>(out, 4, [](const uint8_t* p) { return int32_t(ByteOrder::ReadU32(p)); });
        case T::LONG_ARRAY:
            return List<T::LONG_ARRAY>(out, 8, [](const uint8_t* p) { return int64_t(ByteOrder::ReadU64(p)); });
        case T::FLOAT_ARRAY:
            return List<T::FLOAT_ARRAY>(out, 4, [](const uint8_t* p) { return std::bit_cast<float>(ByteOrder::ReadU32(p)); });
        case T::DOUBLE_ARRAY:
            return List<T::DOUBLE_ARRAY>(out, 8, [](const uint8_t* p) { return std::bit_cast<double>(ByteOrder::ReadU64(p)); });
        case T::UTF_STRING_ARRAY: {
            int16_t count = 0;
            if (!CountOf(count)) return false;
            auto& texts = out.EmplaceOverNull<T::UTF_STRING_ARRAY>();
            texts.reserve(std::min(size_t(count), Left() / 2));  // two length bytes at least per text
            for (int i = 0; i < count; ++i) {
                std::string_view s;
                if (!TextView(s)) return false;
                texts.emplace_back(s);
            }
            return true;
        }
        case T::DATA_ARRAY:
            --pos_;  // the nested array reads its own type byte
            return Array(out.EmplaceOverNull<T::DATA_ARRAY>(), depth + 1);
        case T::DATA_OBJECT:
            --pos_;
            // A class-shaped object ("$C", "$F") stays a plain object: nothing is built from a peer's type name.
            return Object(out.EmplaceOverNull<T::DATA_OBJECT>(), depth + 1);
        default: break;
        }
        error_ = "Unknown type code: " + std::to_string(code);
        return false;
    }

    template <NetDataType Type, class V> static bool Set(NetDataValue& out, V&& v) {
        out.EmplaceOverNull<Type>(std::forward<V>(v));
        return true;
    }

    // Typed arrays of fixed-width items: checks the whole payload is there before allocating.
    template <NetDataType Type, class Fn> bool List(NetDataValue& out, size_t width, Fn read) {
        int16_t count = 0;
        if (!CountOf(count) || !Need(size_t(count) * width)) return false;
        auto& items = out.EmplaceOverNull<Type>();
        items.resize(size_t(count));
        const uint8_t* p = data_.data() + pos_;
        for (size_t i = 0; i < size_t(count); ++i, p += width) items[i] = read(p);
        pos_ += size_t(count) * width;
        return true;
    }

    bool CountOf(int16_t& count) {
        uint16_t raw = 0;
        if (!U16(raw)) return false;
        count = int16_t(raw);
        if (count < 0) {
            error_ = "Negative count: " + std::to_string(count);
            return false;
        }
        return true;
    }

    // A text as a view into the block; the caller copies it where it keeps it.
    bool TextView(std::string_view& text) {
        uint16_t length = 0;
        if (!U16(length) || !Need(length)) return false;
        text = std::string_view(reinterpret_cast<const char*>(data_.data()) + pos_, length);
        pos_ += length;
        return true;
    }

    bool Depth(int depth) { return DepthAllowed(depth, error_); }
    size_t Left() const { return data_.size() - pos_; }

    bool Need(size_t n) {
        if (data_.size() - pos_ >= n) [[likely]]
            return true;
        return Short(n);
    }

    [[gnu::cold, gnu::noinline]] bool Short(size_t n) {
        error_ = "Not enough data: " + std::to_string(n) + " bytes needed at offset " + std::to_string(pos_) +
                 " of " + std::to_string(data_.size());
        return false;
    }

    bool U8(uint8_t& v) {
        if (!Need(1)) return false;
        v = data_[pos_++];
        return true;
    }
    bool U16(uint16_t& v) {
        if (!Need(2)) return false;
        v = ByteOrder::ReadU16(&data_[pos_]);
        pos_ += 2;
        return true;
    }
    bool U32(uint32_t& v) {
        if (!Need(4)) return false;
        v = ByteOrder::ReadU32(&data_[pos_]);
        pos_ += 4;
        return true;
    }
    bool U64(uint64_t& v) {
        if (!Need(8)) return false;
        v = ByteOrder::ReadU64(&data_[pos_]);
        pos_ += 8;
        return true;
    }

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    std::string& error_;
};

template <class C> constexpr const char* KindName() {
    return std::is_same_v<C, NetDataObject> ? "NetDataObject" : "NetDataArray";
}

template <class C> bool Decode(std::span<const uint8_t> data, C& out, std::string& error) {
    if (data.size() < 3) {
        error = std::string("Can't decode ") + KindName<C>() + ": not enough data, block is " +
                std::to_string(data.size()) + " bytes";
        return false;
    }
    Decoder decoder(data, error);
    if constexpr (std::is_same_v<C, NetDataObject>) return decoder.Object(out, 1);
    else return decoder.Array(out, 1);
}

template <class C> bool Encode(const C& container, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    Encoder encoder(out, error);
    bool ok;
    if constexpr (std::is_same_v<C, NetDataObject>) ok = encoder.Object(container, 1);
    else ok = encoder.Array(container, 1);
    if (!ok) out.clear();
    return ok;
}

template <class C> std::vector<uint8_t> EncodeOrLog(const C& container) {
    std::vector<uint8_t> out;
    std::string error;
    if (!Encode(container, out, error)) engine::Log::Error(KindName<C>(), ": ", error);
    return out;
}

template <class C> std::optional<C> DecodeNew(std::span<const uint8_t> data, std::string& error) {
    C out;
    if (!Decode(data, out, error)) return std::nullopt;
    return out;
}

template <class C> std::optional<C> DecodeNewOrLog(std::span<const uint8_t> data) {
    std::string error;
    auto out = DecodeNew<C>(data, error);
    if (!out) engine::Log::Warning(KindName<C>(), ": ", error);
    return out;
}

} // namespace

bool NetDataObject::ToBinary(std::vector<uint8_t>& out, std::string& error) const { return Encode(*this, out, error); }
std::vector<uint8_t> NetDataObject::ToBinary() const { return EncodeOrLog(*this); }
std::optional<NetDataObject> NetDataObject::NewFromBinaryData(std::span<const uint8_t> data, std::string& error) {
    return DecodeNew<NetDataObject>(data, error);
}
std::optional<NetDataObject> NetDataObject::NewFromBinaryData(std::span<const uint8_t> data) {
    return DecodeNewOrLog<NetDataObject>(data);
}

bool NetDataArray::ToBinary(std::vector<uint8_t>& out, std::string& error) const { return Encode(*this, out, error); }
std::vector<uint8_t> NetDataArray::ToBinary() const { return EncodeOrLog(*this); }
std::optional<NetDataArray> NetDataArray::NewFromBinaryData(std::span<const uint8_t> data, std::string& error) {
    return DecodeNew<NetDataArray>(data, error);
}
std::optional<NetDataArray> NetDataArray::NewFromBinaryData(std::span<const uint8_t> data) {
    return DecodeNewOrLog<NetDataArray>(data);
}

} // namespace ZNetSdk
