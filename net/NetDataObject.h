#pragma once
// Typed key-value objects and typed arrays: the payload of every room variable, user variable and
// message. Their binary form binds every peer.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ZNetSdk {

// Type code of a value, one byte on the wire. NULL_VALUE is the code 0 ("NULL" is a C macro).
enum class NetDataType : uint8_t {
    NULL_VALUE = 0,
    BOOL = 1,
    BYTE = 2,
    SHORT = 3,
    INT = 4,
    LONG = 5,
    FLOAT = 6,
    DOUBLE = 7,
    UTF_STRING = 8,
    BOOL_ARRAY = 9,
    BYTE_ARRAY = 10,
    SHORT_ARRAY = 11,
    INT_ARRAY = 12,
    LONG_ARRAY = 13,
    FLOAT_ARRAY = 14,
    DOUBLE_ARRAY = 15,
    UTF_STRING_ARRAY = 16,
    DATA_ARRAY = 17,
    DATA_OBJECT = 18,
    CLASS = 19,  // never on the wire: a class travels as a DATA_OBJECT with "$C" and "$F"
};

const char* NetDataTypeName(NetDataType type);

constexpr int kNetDataMaxCount     = 32767;  // entries of an object, array or typed array
constexpr int kNetDataMaxTextBytes = 32768;  // UTF-8 bytes of one text
constexpr int kNetDataMaxDepth     = 32;     // nested containers, the outermost counting as 1

class NetDataValue;
class NetDataObject;
struct NetDataClass;
struct NetDataCodec;

class NetDataArray {
public:
    NetDataArray();
    NetDataArray(const NetDataArray& other);
    NetDataArray(NetDataArray&& other) noexcept;
    NetDataArray& operator=(const NetDataArray& other);
    NetDataArray& operator=(NetDataArray&& other) noexcept;
    ~NetDataArray();

    int  Size() const;
    bool Contains(const NetDataValue& value) const;
    const NetDataValue* GetElementAt(int index) const;  // none when out of range
    bool RemoveElementAt(int index);
    const std::vector<NetDataValue>& Elements() const { return items_; }

    void Add(NetDataValue value);

    // Appends. Reads of an index out of range, or holding another type, log an error and give the empty value.
    void AddNull();
    bool IsNull(int index) const;
    void AddBool(bool value);
    bool GetBool(int index) const;
    void AddByte(uint8_t value);
    uint8_t GetByte(int index) const;
    void AddShort(int16_t value);
    int16_t GetShort(int index) const;
    void AddInt(int32_t value);
    int32_t GetInt(int index) const;
    void AddLong(int64_t value);
    int64_t GetLong(int index) const;
    void AddFloat(float value);
    float GetFloat(int index) const;
    void AddDouble(double value);
    double GetDouble(int index) const;
    void AddUtfString(std::string value);
    std::string GetUtfString(int index) const;
    void AddBoolArray(std::vector<bool> value);
    std::vector<bool> GetBoolArray(int index) const;
    void AddByteArray(std::vector<uint8_t> value);
    std::vector<uint8_t> GetByteArray(int index) const;
    void AddShortArray(std::vector<int16_t> value);
    std::vector<int16_t> GetShortArray(int index) const;
    void AddIntArray(std::vector<int32_t> value);
    std::vector<int32_t> GetIntArray(int index) const;
    void AddLongArray(std::vector<int64_t> value);
    std::vector<int64_t> GetLongArray(int index) const;
    void AddFloatArray(std::vector<float> value);
    std::vector<float> GetFloatArray(int index) const;
    void AddDoubleArray(std::vector<double> value);
    std::vector<double> GetDoubleArray(int index) const;
    void AddUtfStringArray(std::vector<std::string> value);
    std::vector<std::string> GetUtfStringArray(int index) const;
    void AddDataArray(NetDataArray value);
    const NetDataArray* GetDataArray(int index) const;
    void AddDataObject(NetDataObject value);
    const NetDataObject* GetDataObject(int index) const;
    void AddClass(NetDataClass value);
    std::optional<NetDataClass> GetClass(int index) const;

    // The DATA_ARRAY value: 17, the count, the elements. Empty (and an error logged) when it cannot be encoded.
    std::vector<uint8_t> ToBinary() const;
    bool ToBinary(std::vector<uint8_t>& out, std::string& error) const;
    // Bytes after the array are ignored. The logging form names the cause in a warning.
    static std::optional<NetDataArray> NewFromBinaryData(std::span<const uint8_t> data);
    static std::optional<NetDataArray> NewFromBinaryData(std::span<const uint8_t> data, std::string& error);

    std::string Dump() const;
    bool operator==(const NetDataArray& other) const;

private:
    friend struct NetDataCodec;
    const NetDataValue* At(int index, NetDataType wanted) const;

    std::vector<NetDataValue> items_;
};

class NetDataObject {
public:
    struct Entry;

    NetDataObject();
    NetDataObject(const NetDataObject& other);
    NetDataObject(NetDataObject&& other) noexcept;
    NetDataObject& operator=(const NetDataObject& other);
    NetDataObject& operator=(NetDataObject&& other) noexcept;
    ~NetDataObject();

    int  Size() const;
    bool ContainsKey(const std::string& key) const;
    std::vector<std::string> GetKeys() const;  // insertion order
    bool RemoveElement(const std::string& key);
    const NetDataValue* Get(const std::string& key) const;  // none when absent
    const std::vector<Entry>& Entries() const { return entries_; }

    // Putting a key again replaces its value in place.
    void Put(const std::string& key, NetDataValue value);

    // An absent key reads as the empty value; a key holding another type logs an error and reads empty.
    void PutNull(const std::string& key);
    bool IsNull(const std::string& key) const;
    void PutBool(const std::string& key, bool value);
    bool GetBool(const std::string& key) const;
    void PutByte(const std::string& key, uint8_t value);
    uint8_t GetByte(const std::string& key) const;
    void PutShort(const std::string& key, int16_t value);
    int16_t GetShort(const std::string& key) const;
    void PutInt(const std::string& key, int32_t value);
    int32_t GetInt(const std::string& key) const;
    void PutLong(const std::string& key, int64_t value);
    int64_t GetLong(const std::string& key) const;
    void PutFloat(const std::string& key, float value);
    float GetFloat(const std::string& key) const;
    void PutDouble(const std::string& key, double value);
    double GetDouble(const std::string& key) const;
    void PutUtfString(const std::string& key, std::string value);
    std::string GetUtfString(const std::string& key) const;
    void PutBoolArray(const std::string& key, std::vector<bool> value);
    std::vector<bool> GetBoolArray(const std::string& key) const;
    void PutByteArray(const std::string& key, std::vector<uint8_t> value);
    std::vector<uint8_t> GetByteArray(const std::string& key) const;
    void PutShortArray(const std::string& key, std::vector<int16_t> value);
    std::vector<int16_t> GetShortArray(const std::string& key) const;
    void PutIntArray(const std::string& key, std::vector<int32_t> value);
    std::vector<int32_t> GetIntArray(const std::string& key) const;
    void PutLongArray(const std::string& key, std::vector<int64_t> value);
    std::vector<int64_t> GetLongArray(const std::string& key) const;
    void PutFloatArray(const std::string& key, std::vector<float> value);
    std::vector<float> GetFloatArray(const std::string& key) const;
    void PutDoubleArray(const std::string& key, std::vector<double> value);
    std::vector<double> GetDoubleArray(const std::string& key) const;
    void PutUtfStringArray(const std::string& key, std::vector<std::string> value);
    std::vector<std::string> GetUtfStringArray(const std::string& key) const;
    void PutDataArray(const std::string& key, NetDataArray value);
    const NetDataArray* GetDataArray(const std::string& key) const;
    void PutDataObject(const std::string& key, NetDataObject value);
    const NetDataObject* GetDataObject(const std::string& key) const;
    void PutClass(const std::string& key, NetDataClass value);
    std::optional<NetDataClass> GetClass(const std::string& key) const;

    // The DATA_OBJECT value: 18, the count, the entries in insertion order. Empty (and an error
    // logged) when it cannot be encoded.
    std::vector<uint8_t> ToBinary() const;
    bool ToBinary(std::vector<uint8_t>& out, std::string& error) const;
    // Bytes after the object are ignored. The logging form names the cause in a warning.
    static std::optional<NetDataObject> NewFromBinaryData(std::span<const uint8_t> data);
    static std::optional<NetDataObject> NewFromBinaryData(std::span<const uint8_t> data, std::string& error);

    std::string Dump() const;
    // Same keys with equal values; the order of the entries does not count.
    bool operator==(const NetDataObject& other) const;

private:
    friend struct NetDataCodec;
    const NetDataValue* Typed(const std::string& key, NetDataType wanted) const;
    int Find(std::string_view key) const;  // index into entries_, -1 when absent
    int Probe(std::string_view key, uint32_t hash) const;
    // The key's entry, and whether it is new (then last, holding the empty value).
    std::pair<Entry*, bool> FindOrAppend(std::string_view key);
    void Reindex(bool reuse_hashes = false);

    std::vector<Entry> entries_;
    // Open-addressed entry indices with their keys' hashes, so big objects find keys in constant
    // time; none while the object is small enough for a scan. Element 0 holds the slot count: one
    // pointer keeps the object, and so every value, no bigger than a text.
    std::unique_ptr<uint64_t[]> slots_;
    size_t SlotCount() const { return slots_ ? size_t(slots_[0]) : 0; }
};

// A class instance as plain data: its full name and its fields by name. It is never turned into a
// native object; a received one is an ordinary DATA_OBJECT with "$C" and "$F".
struct NetDataClass {
    std::string   class_name;
    NetDataObject fields;

    NetDataObject ToDataObject() const;
    static std::optional<NetDataClass> FromDataObject(const NetDataObject& object);
    bool operator==(const NetDataClass& other) const = default;
};

// One typed value. The variant's index is the type code.
class NetDataValue {
public:
    using Storage = std::variant<std::monostate, bool, uint8_t, int16_t, int32_t, int64_t, float, double,
                                 std::string, std::vector<bool>, std::vector<uint8_t>, std::vector<int16_t>,
                                 std::vector<int32_t>, std::vector<int64_t>, std::vector<float>,
                                 std::vector<double>, std::vector<std::string>, NetDataArray, NetDataObject>;
    template <NetDataType T> using Cpp = std::variant_alternative_t<size_t(T), Storage>;

    // NULL_VALUE. User-provided so that value-initialising one (emplace_back()) does not zero it first.
    NetDataValue() noexcept {}

    template <NetDataType T, class V> static NetDataValue Of(V&& value) {
        NetDataValue out;
        out.data_.template emplace<size_t(T)>(std::forward<V>(value));
        return out;
    }

    // Replaces the value in place with a T built from the arguments.
    template <NetDataType T, class... A> Cpp<T>& Emplace(A&&... args) {
        return data_.template emplace<size_t(T)>(std::forward<A>(args)...);
    }

    // As Emplace, for a value that holds nothing yet: builds over it without the variant's reset.
    template <NetDataType T, class... A> Cpp<T>& EmplaceOverNull(A&&... args) {
        if (data_.index() != 0) return Emplace<T>(std::forward<A>(args)...);
        std::construct_at(&data_, std::in_place_index<size_t(T)>, std::forward<A>(args)...);
        return *std::get_if<size_t(T)>(&data_);
    }

    NetDataType Type() const { return NetDataType(data_.index()); }
    template <NetDataType T> const Cpp<T>* As() const { return std::get_if<size_t(T)>(&data_); }
    template <NetDataType T> Cpp<T>* As() { return std::get_if<size_t(T)>(&data_); }

    std::string Dump() const;
    bool operator==(const NetDataValue& other) const { return data_ == other.data_; }

private:
    Storage data_;
};

struct NetDataObject::Entry {
    Entry() noexcept {}  // as NetDataValue's: no zeroing before construction
    explicit Entry(std::string_view k) : key(k) {}
    Entry(std::string k, NetDataValue v) : key(std::move(k)), value(std::move(v)) {}

    std::string  key;
    NetDataValue value;
};

} // namespace ZNetSdk
