#include "net/NetDataObject.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace ZNetSdk {

namespace {

using T = NetDataType;

template <NetDataType Type> NetDataValue::Cpp<Type> ValueOr(const NetDataValue* value) {
    return value ? *value->As<Type>() : NetDataValue::Cpp<Type>{};
}

template <NetDataType Type> const NetDataValue::Cpp<Type>* PointerOr(const NetDataValue* value) {
    return value ? value->As<Type>() : nullptr;
}

template <class V> std::string JoinDump(const std::vector<V>& items) {
    std::ostringstream out;
    out << '[';
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out << ", ";
        if constexpr (std::is_same_v<V, std::string>) out << '"' << items[i] << '"';
        else if constexpr (std::is_same_v<V, bool>) out << (items[i] ? "true" : "false");
        else if constexpr (sizeof(V) == 1) out << int(items[i]);
        else out << items[i];
    }
    out << ']';
    return out.str();
}

} // namespace

const char* NetDataTypeName(NetDataType type) {
    switch (type) {
    case T::NULL_VALUE: return "NULL";
    case T::BOOL: return "BOOL";
    case T::BYTE: return "BYTE";
    case T::SHORT: return "SHORT";
    case T::INT: return "INT";
    case T::LONG: return "LONG";
    case T::FLOAT: return "FLOAT";
    case T::DOUBLE: return "DOUBLE";
    case T::UTF_STRING: return "UTF_STRING";
    case T::BOOL_ARRAY: return "BOOL_ARRAY";
    case T::BYTE_ARRAY: return "BYTE_ARRAY";
    case T::SHORT_ARRAY: return "SHORT_ARRAY";
    case T::INT_ARRAY: return "INT_ARRAY";
    case T::LONG_ARRAY: return "LONG_ARRAY";
    case T::FLOAT_ARRAY: return "FLOAT_ARRAY";
    case T::DOUBLE_ARRAY: return "DOUBLE_ARRAY";
    case T::UTF_STRING_ARRAY: return "UTF_STRING_ARRAY";
    case T::DATA_ARRAY: return "DATA_ARRAY";
    case T::DATA_OBJECT: return "DATA_OBJECT";
    case T::CLASS: return "CLASS";
    }
    return "UNKNOWN";
}

// ---- NetDataValue ----

std::string NetDataValue::Dump() const {
    std::ostringstream out;
    out << NetDataTypeName(Type()) << ' ';
    switch (Type()) {
    case T::NULL_VALUE: out << "null"; break;
    case T::BOOL: out << (*As<T::BOOL>() ? "true" : "false"); break;
    case T::BYTE: out << int(*As<T::BYTE>()); break;
    case T::SHORT: out << *As<T::SHORT>(); break;
    case T::INT: out << *As<T::INT>(); break;
    case T::LONG: out << *As<T::LONG>(); break;
    case T::FLOAT: out << *As<T::FLOAT>(); break;
    case T::DOUBLE: out << *As<T::DOUBLE>(); break;
    case T::UTF_STRING: out << '"' << *As<T::UTF_STRING>() << '"'; break;
    case T::BOOL_ARRAY: out << JoinDump(*As<T::BOOL_ARRAY>()); break;
    case T::BYTE_ARRAY: out << JoinDump(*As<T::BYTE_ARRAY>()); break;
    case T::SHORT_ARRAY: out << JoinDump(*As<T::SHORT_ARRAY>()); break;
    case T::INT_ARRAY: out << JoinDump(*As<T::INT_ARRAY>()); break;
    case T::LONG_ARRAY: out << JoinDump(*As<T::LONG_ARRAY>()); break;
    case T::FLOAT_ARRAY: out << JoinDump(*As<T::FLOAT_ARRAY>()); break;
    case T::DOUBLE_ARRAY: out << JoinDump(*As<T::DOUBLE_ARRAY>()); break;
    case T::UTF_STRING_ARRAY: out << JoinDump(*As<T::UTF_STRING_ARRAY>()); break;
    case T::DATA_ARRAY: out << As<T::DATA_ARRAY>()->Dump(); break;
    case T::DATA_OBJECT: out << As<T::DATA_OBJECT>()->Dump(); break;
    case T::CLASS: break;
    }
    return out.str();
}

// ---- NetDataArray ----

NetDataArray::NetDataArray() = default;
NetDataArray::NetDataArray(const NetDataArray& other) = default;
NetDataArray::NetDataArray(NetDataArray&& other) noexcept = default;
NetDataArray& NetDataArray::operator=(const NetDataArray& other) = default;
NetDataArray& NetDataArray::operator=(NetDataArray&& other) noexcept = default;
NetDataArray::~NetDataArray() = default;

int NetDataArray::Size() const { return int(items_.size()); }

bool NetDataArray::Contains(const NetDataValue& value) const {
    for (const NetDataValue& item : items_)
        if (item == value) return true;
    return false;
}

const NetDataValue* NetDataArray::GetElementAt(int index) const {
    if (index < 0 || index >= Size()) return nullptr;
    return &items_[size_t(index)];
}

bool NetDataArray::RemoveElementAt(int index) {
    if (index < 0 || index >= Size()) return false;
    items_.erase(items_.begin() + index);
    return true;
}

void NetDataArray::Add(NetDataValue value) { items_.push_back(std::move(value)); }

const NetDataValue* NetDataArray::At(int index, NetDataType wanted) const {
    const NetDataValue* value = GetElementAt(index);
    if (!value) {
        engine::Log::Error("NetDataArray: index ", index, " is out of range (size ", Size(), ")");
        return nullptr;
    }
    if (value->Type() != wanted) {
        engine::Log::Error("NetDataArray: index ", index, " holds ", NetDataTypeName(value->Type()), ", read as ",
                           NetDataTypeName(wanted));
        return nullptr;
    }
    return value;
}

void NetDataArray::AddNull() { Add(NetDataValue()); }
bool NetDataArray::IsNull(int index) const {
    const NetDataValue* value = GetElementAt(index);
    if (!value) engine::Log::Error("NetDataArray: index ", index, " is out of range (size ", Size(), ")");
    return value && value->Type() == T::NULL_VALUE;
}
void NetDataArray::AddBool(bool v) { Add(NetDataValue::Of<T::BOOL>(v)); }
bool NetDataArray::GetBool(int i) const { return ValueOr<T::BOOL>(At(i, T::BOOL)); }
void NetDataArray::AddByte(uint8_t v) { Add(NetDataValue::Of<T::BYTE>(v)); }
uint8_t NetDataArray::GetByte(int i) const { return ValueOr<T::BYTE>(At(i, T::BYTE)); }
void NetDataArray::AddShort(int16_t v) { Add(NetDataValue::Of<T::SHORT>(v)); }
int16_t NetDataArray::GetShort(int i) const { return ValueOr<T::SHORT>(At(i, T::SHORT)); }
void NetDataArray::AddInt(int32_t v) { Add(NetDataValue::Of<T::INT>(v)); }
int32_t NetDataArray::GetInt(int i) const { return ValueOr<T::INT>(At(i, T::INT)); }
void NetDataArray::AddLong(int64_t v) { Add(NetDataValue::Of<T::LONG>(v)); }
int64_t NetDataArray::GetLong(int i) const { return ValueOr<T::LONG>(At(i, T::LONG)); }
void NetDataArray::AddFloat(float v) { Add(NetDataValue::Of<T::FLOAT>(v)); }
float NetDataArray::GetFloat(int i) const { return ValueOr<T::FLOAT>(At(i, T::FLOAT)); }
void NetDataArray::AddDouble(double v) { Add(NetDataValue::Of<T::DOUBLE>(v)); }
double NetDataArray::GetDouble(int i) const { return ValueOr<T::DOUBLE>(At(i, T::DOUBLE)); }
void NetDataArray::AddUtfString(std::string v) { Add(NetDataValue::Of<T::UTF_STRING>(std::move(v))); }
std::string NetDataArray::GetUtfString(int i) const { return ValueOr<T::UTF_STRING>(At(i, T::UTF_STRING)); }
void NetDataArray::AddBoolArray(std::vector<bool> v) { Add(NetDataValue::Of<T::BOOL_ARRAY>(std::move(v))); }
std::vector<bool> NetDataArray::GetBoolArray(int i) const { return ValueOr<T::BOOL_ARRAY>(At(i, T::BOOL_ARRAY)); }
void NetDataArray::AddByteArray(std::vector<uint8_t> v) { Add(NetDataValue::Of<T::BYTE_ARRAY>(std::move(v))); }
std::vector<uint8_t> NetDataArray::GetByteArray(int i) const { return ValueOr<T::BYTE_ARRAY>(At(i, T::BYTE_ARRAY)); }
void NetDataArray::AddShortArray(std::vector<int16_t> v) { Add(NetDataValue::Of<T::SHORT_ARRAY>(std::move(v))); }
std::vector<int16_t> NetDataArray::GetShortArray(int i) const { return ValueOr<T::SHORT_ARRAY>(At(i, T::SHORT_ARRAY)); }
void NetDataArray::AddIntArray(std::vector<int32_t> v) { Add(NetDataValue::Of<T::INT_ARRAY>(std::move(v))); }
std::vector<int32_t> NetDataArray::GetIntArray(int i) const { return ValueOr<T::INT_ARRAY>(At(i, T::INT_ARRAY)); }
void NetDataArray::AddLongArray(std::vector<int64_t> v) { Add(NetDataValue::Of<T::LONG_ARRAY>(std::move(v))); }
std::vector<int64_t> NetDataArray::GetLongArray(int i) const { return ValueOr<T::LONG_ARRAY>(At(i, T::LONG_ARRAY)); }
void NetDataArray::AddFloatArray(std::vector<float> v) { Add(NetDataValue::Of<T::FLOAT_ARRAY>(std::move(v))); }
std::vector<float> NetDataArray::GetFloatArray(int i) const { return ValueOr<T::FLOAT_ARRAY>(At(i, T::FLOAT_ARRAY)); }
void NetDataArray::AddDoubleArray(std::vector<double> v) { Add(NetDataValue::Of<T::DOUBLE_ARRAY>(std::move(v))); }
std::vector<double> NetDataArray::GetDoubleArray(int i) const { return ValueOr<T::DOUBLE_ARRAY>(At(i, T::DOUBLE_ARRAY)); }
void NetDataArray::AddUtfStringArray(std::vector<std::string> v) { Add(NetDataValue::Of<T::UTF_STRING_ARRAY>(std::move(v))); }
std::vector<std::string> NetDataArray::GetUtfStringArray(int i) const {
    return ValueOr<T::UTF_STRING_ARRAY>(At(i, T::UTF_STRING_ARRAY));
}
void NetDataArray::AddDataArray(NetDataArray v) { Add(NetDataValue::Of<T::DATA_ARRAY>(std::move(v))); }
const NetDataArray* NetDataArray::GetDataArray(int i) const { return PointerOr<T::DATA_ARRAY>(At(i, T::DATA_ARRAY)); }
void NetDataArray::AddDataObject(NetDataObject v) { Add(NetDataValue::Of<T::DATA_OBJECT>(std::move(v))); }
const NetDataObject* NetDataArray::GetDataObject(int i) const { return PointerOr<T::DATA_OBJECT>(At(i, T::DATA_OBJECT)); }
void NetDataArray::AddClass(NetDataClass v) { AddDataObject(v.ToDataObject()); }

std::optional<NetDataClass> NetDataArray::GetClass(int index) const {
    const NetDataObject* object = GetDataObject(index);
    if (!object) return std::nullopt;
    auto value = NetDataClass::FromDataObject(*object);
    if (!value) engine::Log::Error("NetDataArray: index ", index, " holds no class");
    return value;
}

std::string NetDataArray::Dump() const {
    std::string out = "[";
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ", ";
        out += items_[i].Dump();
    }
    return out + "]";
}

bool NetDataArray::operator==(const NetDataArray& other) const { return items_ == other.items_; }

// ---- NetDataObject ----

NetDataObject::NetDataObject() = default;
NetDataObject::NetDataObject(const NetDataObject& other) : entries_(other.entries_) {
    if (other.slots_) {
        size_t n = other.SlotCount() + 1;
        slots_ = std::make_unique_for_overwrite<uint64_t[]>(n);
        std::copy(other.slots_.get(), other.slots_.get() + n, slots_.get());
    }
}
NetDataObject::NetDataObject(NetDataObject&& other) noexcept = default;
NetDataObject& NetDataObject::operator=(const NetDataObject& other) {
    if (this != &other) *this = NetDataObject(other);
    return *this;
}
NetDataObject& NetDataObject::operator=(NetDataObject&& other) noexcept = default;
NetDataObject::~NetDataObject() = default;

int NetDataObject::Size() const { return int(entries_.size()); }

bool NetDataObject::ContainsKey(const std::string& key) const { return Get(key) != nullptr; }

std::vector<std::string> NetDataObject::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) keys.push_back(e.key);
    return keys;
}

bool NetDataObject::RemoveElement(const std::string& key) {
    int at = Find(key);
    if (at < 0) return false;
    entries_.erase(entries_.begin() + at);
    if (slots_) Reindex();
    return true;
}

namespace {
constexpr size_t kIndexFrom = 16;  // below this many keys a scan is faster than hashing

// Eight bytes at a time: keys are short.
uint32_t KeyHash(std::string_view key) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
    const char* p = key.data();
    size_t n = key.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    if (n) {
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
    }
    // Every bit of the key reaches the low bits the table indexes with.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return uint32_t(h);
}

// A slot holds the entry's index + 1 (0: free) and its key's hash above.
uint64_t Slot(size_t index, uint32_t hash) { return (uint64_t(hash) << 32) | uint64_t(index + 1); }
} // namespace

int NetDataObject::Find(std::string_view key) const {
    if (!slots_) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].key == key) return int(i);
        return -1;
    }
    return Probe(key, KeyHash(key));
}

int NetDataObject::Probe(std::string_view key, uint32_t hash) const {
    const uint64_t* slots = slots_.get() + 1;
    size_t mask = SlotCount() - 1;
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
        uint64_t slot = slots[s];
        if (slot == 0) return -1;
        size_t at = size_t(uint32_t(slot)) - 1;
        if (uint32_t(slot >> 32) == hash && entries_[at].key == key) return int(at);
    }
}

void NetDataObject::Reindex(bool reuse_hashes) {
    if (entries_.size() < kIndexFrom) {
        slots_.reset();
        return;
    }
    size_t size = 64;
    while (size < entries_.size() * 2) size *= 2;
    auto slots_memory = std::make_unique<uint64_t[]>(size + 1);  // zeroed: every slot free
    slots_memory[0] = size;
    uint64_t* slots = slots_memory.get() + 1;
    const uint64_t* old = slots_ ? slots_.get() + 1 : nullptr;
    size_t old_count = SlotCount();
    size_t mask = size - 1;
    auto place = [&](size_t index, uint32_t hash) {
        size_t s = hash & mask;
        while (slots[s] != 0) s = (s + 1) & mask;
        slots[s] = Slot(index, hash);
    };
    if (old && reuse_hashes) {
        // Growing: the hashes are kept, no key is read again.
        for (size_t i = 0; i < old_count; ++i)
            if (old[i] != 0) place(size_t(uint32_t(old[i])) - 1, uint32_t(old[i] >> 32));
    } else {
        for (size_t i = 0; i < entries_.size(); ++i) place(i, KeyHash(entries_[i].key));
    }
    slots_ = std::move(slots_memory);
}

std::pair<NetDataObject::Entry*, bool> NetDataObject::FindOrAppend(std::string_view key) {
    uint32_t hash = 0;
    if (slots_) {
        hash = KeyHash(key);
        if (int at = Probe(key, hash); at >= 0) return {&entries_[size_t(at)], false};
    } else {
        for (Entry& e : entries_)
            if (e.key == key) return {&e, false};
    }
    entries_.emplace_back(key);
    size_t n = entries_.size();
    if (!slots_) {
        if (n >= kIndexFrom) Reindex();  // hashes every key, the new one too
    } else {
        if (n * 2 > SlotCount()) Reindex(true);  // the old entries move over; the new one follows
        uint64_t* slots = slots_.get() + 1;
        size_t mask = SlotCount() - 1;
        size_t s = hash & mask;
        while (slots[s] != 0) s = (s + 1) & mask;
        slots[s] = Slot(n - 1, hash);
    }
    return {&entries_.back(), true};
}

const NetDataValue* NetDataObject::Get(const std::string& key) const {
    int at = Find(key);
    return at < 0 ? nullptr : &entries_[size_t(at)].value;
}

void NetDataObject::Put(const std::string& key, NetDataValue value) { FindOrAppend(key).first->value = std::move(value); }

const NetDataValue* NetDataObject::Typed(const std::string& key, NetDataType wanted) const {
    const NetDataValue* value = Get(key);
    if (value && value->Type() != wanted) {
        engine::Log::Error("NetDataObject: key \"", key, "\" holds ", NetDataTypeName(value->Type()), ", read as ",
                           NetDataTypeName(wanted));
        return nullptr;
    }
    return value;
}

void NetDataObject::PutNull(const std::string& k) { Put(k, NetDataValue()); }
bool NetDataObject::IsNull(const std::string& k) const {
    const NetDataValue* value = Get(k);
    return value && value->Type() == T::NULL_VALUE;
}
void NetDataObject::PutBool(const std::string& k, bool v) { Put(k, NetDataValue::Of<T::BOOL>(v)); }
bool NetDataObject::GetBool(const std::string& k) const { return ValueOr<T::BOOL>(Typed(k, T::BOOL)); }
void NetDataObject::PutByte(const std::string& k, uint8_t v) { Put(k, NetDataValue::Of<T::BYTE>(v)); }
uint8_t NetDataObject::GetByte(const std::string& k) const { return ValueOr<T::BYTE>(Typed(k, T::BYTE)); }
void NetDataObject::PutShort(const std::string& k, int16_t v) { Put(k, NetDataValue::Of<T::SHORT>(v)); }
int16_t NetDataObject::GetShort(const std::string& k) const { return ValueOr<T::SHORT>(Typed(k, T::SHORT)); }
void NetDataObject::PutInt(const std::string& k, int32_t v) { Put(k, NetDataValue::Of<T::INT>(v)); }
int32_t NetDataObject::GetInt(const std::string& k) const { return ValueOr<T::INT>(Typed(k, T::INT)); }
void NetDataObject::PutLong(const std::string& k, int64_t v) { Put(k, NetDataValue::Of<T::LONG>(v)); }
int64_t NetDataObject::GetLong(const std::string& k) const { return ValueOr<T::LONG>(Typed(k, T::LONG)); }
void NetDataObject::PutFloat(const std::string& k, float v) { Put(k, NetDataValue::Of<T::FLOAT>(v)); }
float NetDataObject::GetFloat(const std::string& k) const { return ValueOr<T::FLOAT>(Typed(k, T::FLOAT)); }
void NetDataObject::PutDouble(const std::string& k, double v) { Put(k, NetDataValue::Of<T::DOUBLE>(v)); }
double NetDataObject::GetDouble(const std::string& k) const { return ValueOr<T::DOUBLE>(Typed(k, T::DOUBLE)); }
void NetDataObject::PutUtfString(const std::string& k, std::string v) { Put(k, NetDataValue::Of<T::UTF_STRING>(std::move(v))); }
std::string NetDataObject::GetUtfString(const std::string& k) const { return ValueOr<T::UTF_STRING>(Typed(k, T::UTF_STRING)); }
void NetDataObject::PutBoolArray(const std::string& k, std::vector<bool> v) { Put(k, NetDataValue::Of<T::BOOL_ARRAY>(std::move(v))); }
std::vector<bool> NetDataObject::GetBoolArray(const std::string& k) const {
    return ValueOr<T::BOOL_ARRAY>(Typed(k, T::BOOL_ARRAY));
}
void NetDataObject::PutByteArray(const std::string& k, std::vector<uint8_t> v) { Put(k, NetDataValue::Of<T::BYTE_ARRAY>(std::move(v))); }
std::vector<uint8_t> NetDataObject::GetByteArray(const std::string& k) const {
    return ValueOr<T::BYTE_ARRAY>(Typed(k, T::BYTE_ARRAY));
}
void NetDataObject::PutShortArray(const std::string& k, std::vector<int16_t> v) { Put(k, NetDataValue::Of<T::SHORT_ARRAY>(std::move(v))); }
std::vector<int16_t> NetDataObject::GetShortArray(const std::string& k) const {
    return ValueOr<T::SHORT_ARRAY>(Typed(k, T::SHORT_ARRAY));
}
void NetDataObject::PutIntArray(const std::string& k, std::vector<int32_t> v) { Put(k, NetDataValue::Of<T::INT_ARRAY>(std::move(v))); }
std::vector<int32_t> NetDataObject::GetIntArray(const std::string& k) const {
    return ValueOr<T::INT_ARRAY>(Typed(k, T::INT_ARRAY));
}
void NetDataObject::PutLongArray(const std::string& k, std::vector<int64_t> v) { Put(k, NetDataValue::Of<T::LONG_ARRAY>(std::move(v))); }
std::vector<int64_t> NetDataObject::GetLongArray(const std::string& k) const {
    return ValueOr<T::LONG_ARRAY>(Typed(k, T::LONG_ARRAY));
}
void NetDataObject::PutFloatArray(const std::string& k, std::vector<float> v) { Put(k, NetDataValue::Of<T::FLOAT_ARRAY>(std::move(v))); }
std::vector<float> NetDataObject::GetFloatArray(const std::string& k) const {
    return ValueOr<T::FLOAT_ARRAY>(Typed(k, T::FLOAT_ARRAY));
}
void NetDataObject::PutDoubleArray(const std::string& k, std::vector<double> v) { Put(k, NetDataValue::Of<T::DOUBLE_ARRAY>(std::move(v))); }
std::vector<double> NetDataObject::GetDoubleArray(const std::string& k) const {
    return ValueOr<T::DOUBLE_ARRAY>(Typed(k, T::DOUBLE_ARRAY));
}
void NetDataObject::PutUtfStringArray(const std::string& k, std::vector<std::string> v) {
    Put(k, NetDataValue::Of<T::UTF_STRING_ARRAY>(std::move(v)));
}
std::vector<std::string> NetDataObject::GetUtfStringArray(const std::string& k) const {
    return ValueOr<T::UTF_STRING_ARRAY>(Typed(k, T::UTF_STRING_ARRAY));
}
void NetDataObject::PutDataArray(const std::string& k, NetDataArray v) { Put(k, NetDataValue::Of<T::DATA_ARRAY>(std::move(v))); }
const NetDataArray* NetDataObject::GetDataArray(const std::string& k) const {
    return PointerOr<T::DATA_ARRAY>(Typed(k, T::DATA_ARRAY));
}
void NetDataObject::PutDataObject(const std::string& k, NetDataObject v) { Put(k, NetDataValue::Of<T::DATA_OBJECT>(std::move(v))); }
const NetDataObject* NetDataObject::GetDataObject(const std::string& k) const {
    return PointerOr<T::DATA_OBJECT>(Typed(k, T::DATA_OBJECT));
}
void NetDataObject::PutClass(const std::string& k, NetDataClass v) { PutDataObject(k, v.ToDataObject()); }

std::optional<NetDataClass> NetDataObject::GetClass(const std::string& key) const {
    const NetDataObject* object = GetDataObject(key);
    if (!object) return std::nullopt;
    auto value = NetDataClass::FromDataObject(*object);
    if (!value) engine::Log::Error("NetDataObject: key \"", key, "\" holds no class");
    return value;
}

std::string NetDataObject::Dump() const {
    std::string out = "{";
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i) out += ", ";
        out += entries_[i].key + ": " + entries_[i].value.Dump();
    }
    return out + "}";
}

bool NetDataObject::operator==(const NetDataObject& other) const {
    if (Size() != other.Size()) return false;
    for (const Entry& e : entries_) {
        const NetDataValue* theirs = other.Get(e.key);
        if (!theirs || !(*theirs == e.value)) return false;
    }
    return true;
}

// ---- NetDataClass ----

NetDataObject NetDataClass::ToDataObject() const {
    NetDataArray field_list;
    for (const NetDataObject::Entry& field : fields.Entries()) {
        NetDataObject item;
        item.PutUtfString("N", field.key);
        item.Put("V", field.value);
        field_list.AddDataObject(std::move(item));
    }
    NetDataObject out;
    out.PutUtfString("$C", class_name);
    out.PutDataArray("$F", std::move(field_list));
    return out;
}

std::optional<NetDataClass> NetDataClass::FromDataObject(const NetDataObject& object) {
    const NetDataValue* name = object.Get("$C");
    const NetDataValue* list = object.Get("$F");
    if (!name || !list || !name->As<T::UTF_STRING>() || !list->As<T::DATA_ARRAY>()) return std::nullopt;
    NetDataClass out;
    out.class_name = *name->As<T::UTF_STRING>();
    for (const NetDataValue& item : list->As<T::DATA_ARRAY>()->Elements()) {
        const NetDataObject* field = item.As<T::DATA_OBJECT>();
        if (!field) return std::nullopt;
        const NetDataValue* field_name = field->Get("N");
        const NetDataValue* field_value = field->Get("V");
        if (!field_name || !field_name->As<T::UTF_STRING>() || !field_value) return std::nullopt;
        out.fields.Put(*field_name->As<T::UTF_STRING>(), *field_value);
    }
    return out;
}

} // namespace ZNetSdk
