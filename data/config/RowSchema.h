#pragma once
// One declarative description per kind of table row: which attribute or child element fills which
// field and how. A row is read in one pass over its attributes (and one over its children when it
// has any), then the fields are filled in the order they were registered, so the first bad field
// in that order is the one an error names.
#include <algorithm>
#include <array>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/GameDataInt.h"
#include "data/OrderedMap.h"
#include "data/config/ConfigText.h"
#include "data/config/ConfigXml.h"

// The part of a row description that does not depend on the row's type. Every table's rows are
// read by this one copy of the reading code, which stays warm from one table to the next; a copy
// per row type ran cold at the start of each table. Fields are reached by their offset in the row.
class RowSchemaCore {
public:
    static constexpr size_t kMaxSlots = 64;

    // For tests: while on, every row is also read field by field in the order of its description
    // and the two readings compared; a difference stops the load with the field and the row.
    static void CompareWithPlainReading(bool on) { compare_with_plain_.store(on, std::memory_order_relaxed); }
    static size_t RowsComparedWithPlainReading() { return rows_compared_.load(std::memory_order_relaxed); }

    // Rows of a table list their attributes in the same order: remembering the names of the last
    // row lets the next one match each attribute with one comparison instead of a search.
    struct Cursor {
        // Only the first `known` of each are filled: left unset, a cursor costs nothing to make.
        struct Name {
            const char* data;
            size_t size;
        };
        std::array<Name, kMaxSlots> names;
        std::array<std::uint8_t, kMaxSlots> slots;
        size_t known = 0; // names filled so far
        ConfigTextBlock texts; // the long texts of the rows read through this cursor
    };

protected:
    static constexpr std::uint8_t kNoSlot = 0xFF;
    static constexpr std::uint8_t kUnread = 0xFF; // an attribute no field reads
    enum class Kind : std::uint8_t {
        Text, OptionalText, Int, OptionalInt, Float, Flag, Amount, OptionalAmount, Enum, OptionalEnum,
        Named, OptionalNamed, SharedText, OptionalSharedText, Upgrade, Child, Column, ColumnFunction, Then,
    };
    struct Field {
        Kind kind = Kind::Then;
        std::uint8_t slot = kNoSlot;
        const char* name = nullptr;
        std::uint32_t offset = 0; // of the field in the row
        void (*store_int)(void* field, int) = nullptr;
        void (*store_named)(void* field, std::string_view, void (*from_text)()) = nullptr;
        void (*store_amount)(void* field, int) = nullptr;
        void (*from_text)() = nullptr;
        std::uint32_t custom = 0; // index of the step of a Child, Column or Then field

        void* In(void* row) const { return static_cast<char*>(row) + offset; }
        template <class T>
        T& At(void* row) const {
            return *static_cast<T*>(In(row));
        }
    };

    RowSchemaCore() = default;
    RowSchemaCore(const RowSchemaCore&) = default;
    RowSchemaCore(RowSchemaCore&&) = default;
    RowSchemaCore& operator=(const RowSchemaCore&) = default;
    RowSchemaCore& operator=(RowSchemaCore&&) = default;
    virtual ~RowSchemaCore() = default;

    // The steps that know the row's type: Column, ColumnFunction, Child and Then fields.
    virtual void RunStep(const Field& f, const ConfigXmlReader& r, ConfigNode node, ConfigAttr a, ConfigNode child,
                         void* row) const = 0;

    void ReadRow(const ConfigXmlReader& r, ConfigNode node, void* row, Cursor* cursor) const {
        if (!cursor) {
            // A cursor of its own only when none is given, for a row read on its own.
            Cursor local;
            ReadRow(r, node, row, &local);
            return;
        }
        if (ordered_after_attributes_) {
            // Each attribute fills its fields as it is met. A row with a fault is read again in
            // the order of the description, so the error names the first bad field in that order.
            try {
                ReadByKind(r, node, row, *cursor);
                return;
            } catch (const ConfigLoadError&) {
            }
        }
        ReadInOrder(r, node, row, *cursor);
    }

    inline static std::atomic<bool> compare_with_plain_{false};
    inline static std::atomic<size_t> rows_compared_{0};

    [[gnu::noinline]] void CompareReadings(const ConfigXmlReader& r, ConfigNode node, const void* quick,
                                           const void* plain) const {
        for (size_t i = 0; i < fields_.size(); ++i) {
            const Field& f = fields_[i];
            if (same_[i] && !same_[i](static_cast<const char*>(quick) + f.offset, static_cast<const char*>(plain) + f.offset))
                throw std::logic_error(r.Table() + ": the quick and the plain reading differ on \"" + f.name + "\" of " +
                                       r.Describe(node));
        }
        rows_compared_.fetch_add(1, std::memory_order_relaxed);
    }

    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T>
    static bool SameValue(const void* a, const void* b) {
        const T& x = *static_cast<const T*>(a);
        const T& y = *static_cast<const T*>(b);
        if constexpr (std::is_floating_point_v<T>) {
            return std::memcmp(&x, &y, sizeof(T)) == 0; // the same bits, NaN included
        } else if constexpr (std::is_same_v<T, GameDataInt>) {
            return x.GetIntVal() == y.GetIntVal();
        } else if constexpr (std::is_same_v<T, ConfigText>) {
            return x.view() == y.view();
        } else if constexpr (IsOptional<T>::value) {
            return x.has_value() == y.has_value() && (!x || SameValue<typename T::value_type>(&*x, &*y));
        } else if constexpr (std::equality_comparable<T>) {
            return x == y;
        } else {
            return true; // filled from children, by the same code either way
        }
    }

    void AddAttributeField(Field f, const char* attr) {
        f.name = attr;
        f.slot = SlotOf(attr_names_, attr);
        IndexAttr(f.slot);
        fields_.push_back(f);
        Added();
    }
    void AddChildField(Field f, const char* child) {
        f.name = child;
        f.slot = SlotOf(child_slots_, child);
        fields_.push_back(f);
        Added();
    }
    void AddStepField(Field f) {
        fields_.push_back(f);
        Added();
    }

    template <class E>
    static void StoreEnum(void* field, int value) {
        *static_cast<E*>(field) = static_cast<E>(value);
    }
    template <class E>
    static void StoreNamed(void* field, std::string_view text, void (*from_text)()) {
        *static_cast<E*>(field) = reinterpret_cast<E (*)(std::string_view)>(from_text)(text);
    }
    template <class T>
    static void StoreAmount(void* field, int value) {
        *static_cast<T*>(field) = GameDataInt(value);
    }

    // The slot of each attribute of the row by its position, through the cursor.
    template <class Visit>
    void MatchAttributes(ConfigNode node, Cursor& c, Visit visit) const {
        size_t k = 0;
        for (const ConfigAttrSpan& a : node.attributes()) {
            std::uint8_t slot;
            if (k < c.known && ConfigSameName(std::string_view(c.names[k].data, c.names[k].size), a.name)) {
                slot = c.slots[k];
            } else {
                slot = FindAttrSlot(a.name);
                if (k < kMaxSlots) {
                    c.names[k] = {a.name.data(), a.name.size()};
                    c.slots[k] = slot;
                    if (c.known <= k) c.known = k + 1;
                }
            }
            if (slot != kUnread) visit(slot, a);
            ++k;
        }
    }

    [[gnu::noinline]] void ReadInOrder(const ConfigXmlReader& r, ConfigNode node, void* row, Cursor& c) const {
        // Only the first attribute or child of a name counts, as with a lookup by name.
        std::array<const ConfigAttrSpan*, kMaxSlots> attrs;
        std::fill_n(attrs.begin(), attr_names_.size(), nullptr);
        MatchAttributes(node, c, [&](std::uint8_t slot, const ConfigAttrSpan& a) {
            if (!attrs[slot]) attrs[slot] = &a;
        });
        std::array<const ConfigElement*, kMaxSlots> children;
        if (!child_slots_.empty()) {
            std::fill_n(children.begin(), child_slots_.size(), nullptr);
            FindChildren(node, children);
        }
        for (const Field& f : fields_) Fill(f, r, node, attrs, children, row, c);
    }

    // Only for descriptions whose child and custom steps all come after the attribute fields, so
    // a row without faults ends the same as read in order. The attribute fields are filled kind by
    // kind, each kind in a loop of its own, so no field waits on a guess of what comes next.
    [[gnu::noinline]] void ReadByKind(const ConfigXmlReader& r, ConfigNode node, void* row, Cursor& c) const {
        std::array<const ConfigAttrSpan*, kMaxSlots> attrs;
        std::fill_n(attrs.begin(), attr_names_.size(), nullptr);
        MatchAttributes(node, c, [&](std::uint8_t slot, const ConfigAttrSpan& a) {
            if (!attrs[slot]) attrs[slot] = &a;
        });
        const Field* const fields = fields_.data();
        auto found = [&](const Field& f) { return ConfigAttr(attrs[f.slot]); };
        for (std::uint32_t i : by_kind_[static_cast<size_t>(Kind::Float)]) {
            const Field& f = fields[i];
            f.At<float>(row) = r.Float(node, found(f), f.name);
        }
        for (std::uint32_t i : by_kind_[static_cast<size_t>(Kind::Int)]) {
            const Field& f = fields[i];
            f.At<int>(row) = r.Int(node, found(f), f.name);
        }
        for (std::uint32_t i : by_kind_[static_cast<size_t>(Kind::Flag)]) {
            const Field& f = fields[i];
            f.At<bool>(row) = r.Int(node, found(f), f.name) == 1;
        }
        for (std::uint32_t i : by_kind_[static_cast<size_t>(Kind::Amount)]) {
            const Field& f = fields[i];
            f.At<GameDataInt>(row) = GameDataInt(r.Int(node, found(f), f.name));
        }
        for (std::uint32_t i : by_kind_[static_cast<size_t>(Kind::Text)]) {
            const Field& f = fields[i];
            f.At<std::string>(row) = found(f).value();
        }
        for (std::uint32_t i : by_kind_[static_cast<size_t>(Kind::SharedText)]) {
            const Field& f = fields[i];
            f.At<ConfigText>(row) = c.texts.Add(found(f).value());
        }
        for (std::uint32_t i : by_kind_[static_cast<size_t>(Kind::Named)]) {
            const Field& f = fields[i];
            f.store_named(f.In(row), found(f).value(), f.from_text);
        }
        for (std::uint32_t i : by_kind_[static_cast<size_t>(Kind::Enum)]) {
            const Field& f = fields[i];
            f.store_int(f.In(row), r.Int(node, found(f), f.name));
        }
        for (std::uint32_t i : by_kind_[static_cast<size_t>(Kind::OptionalText)]) {
            const Field& f = fields[i];
            if (attrs[f.slot]) f.At<std::string>(row) = attrs[f.slot]->value;
        }
        for (std::uint32_t i : by_kind_[static_cast<size_t>(Kind::OptionalInt)]) {
            const Field& f = fields[i];
            if (attrs[f.slot]) f.At<int>(row) = r.Int(node, found(f), f.name);
        }
        for (std::uint32_t i : by_kind_[static_cast<size_t>(Kind::OptionalNamed)]) {
            const Field& f = fields[i];
            if (attrs[f.slot]) f.store_named(f.In(row), attrs[f.slot]->value, f.from_text);
        }
        for (std::uint32_t i : by_kind_[static_cast<size_t>(Kind::OptionalEnum)]) {
            const Field& f = fields[i];
            if (attrs[f.slot]) f.store_int(f.In(row), r.Int(node, found(f), f.name));
        }
        // The rest: amounts and shared texts that may be absent, and steps of their own.
        for (std::uint32_t i : by_kind_[kOtherKinds]) Apply(fields[i], r, node, found(fields[i]), row, c);
        if (attribute_fields_ == fields_.size()) return;
        std::array<const ConfigElement*, kMaxSlots> children;
        if (!child_slots_.empty()) {
            std::fill_n(children.begin(), child_slots_.size(), nullptr);
            FindChildren(node, children);
        }
        for (size_t i = attribute_fields_; i < fields_.size(); ++i) FillFromChildren(fields_[i], r, node, children, row);
    }

    void Fill(const Field& f, const ConfigXmlReader& r, ConfigNode node,
              const std::array<const ConfigAttrSpan*, kMaxSlots>& attrs,
              const std::array<const ConfigElement*, kMaxSlots>& children, void* row, Cursor& c) const {
        if (f.kind == Kind::Child || f.kind == Kind::Upgrade || f.kind == Kind::Then)
            FillFromChildren(f, r, node, children, row);
        else
            Apply(f, r, node, ConfigAttr(attrs[f.slot]), row, c);
    }

    void FillFromChildren(const Field& f, const ConfigXmlReader& r, ConfigNode node,
                          const std::array<const ConfigElement*, kMaxSlots>& children, void* row) const {
        switch (f.kind) {
        case Kind::Child: RunStep(f, r, node, ConfigAttr(), ConfigNode(children[f.slot]), row); return;
        case Kind::Upgrade: {
            ConfigNode c(children[f.slot]);
            if (!c) r.Fail(node, std::string("missing child \"") + f.name + "\"");
            f.At<UpgradeConfig>(row) = r.ReadUpgrade(c);
            return;
        }
        case Kind::Then: RunStep(f, r, node, ConfigAttr(), ConfigNode(), row); return;
        default: return;
        }
    }

    CONFIG_ALWAYS_INLINE void Apply(const Field& f, const ConfigXmlReader& r, ConfigNode node, ConfigAttr a,
                                    void* row, Cursor& c) const {
        switch (f.kind) {
        case Kind::Text: f.At<std::string>(row) = a.value(); break;
        case Kind::SharedText: f.At<ConfigText>(row) = c.texts.Add(a.value()); break;
        case Kind::OptionalSharedText:
            if (!a.empty()) f.At<ConfigText>(row) = c.texts.Add(a.value());
            break;
        case Kind::OptionalText:
            if (!a.empty()) f.At<std::string>(row) = a.value();
            break;
        case Kind::Int: f.At<int>(row) = r.Int(node, a, f.name); break;
        case Kind::OptionalInt:
            if (!a.empty()) f.At<int>(row) = r.Int(node, a, f.name);
            break;
        case Kind::Float: f.At<float>(row) = r.Float(node, a, f.name); break;
        case Kind::Flag: f.At<bool>(row) = r.Int(node, a, f.name) == 1; break;
        case Kind::Amount: f.At<GameDataInt>(row) = GameDataInt(r.Int(node, a, f.name)); break;
        case Kind::OptionalAmount:
            if (!a.empty()) f.store_amount(f.In(row), r.Int(node, a, f.name));
            break;
        case Kind::Enum: f.store_int(f.In(row), r.Int(node, a, f.name)); break;
        case Kind::OptionalEnum:
            if (!a.empty()) f.store_int(f.In(row), r.Int(node, a, f.name));
            break;
        case Kind::Named: f.store_named(f.In(row), a.value(), f.from_text); break;
        case Kind::OptionalNamed:
            if (!a.empty()) f.store_named(f.In(row), a.value(), f.from_text);
            break;
        case Kind::Column:
        case Kind::ColumnFunction: RunStep(f, r, node, a, ConfigNode(), row); break;
        default: break;
        }
    }

    // A few dozen names at most, so a scan: names differ in length or early bytes.
    using Slots = std::vector<std::string_view>;

    // Attribute slots by a hash of the name, for rows whose attributes are not where the last
    // row had them (an optional attribute shifts the rest).
    static size_t NameHash(std::string_view name) {
        const size_t n = name.size();
        std::uint64_t a = 0, b = 0;
        if (n >= 8) {
            std::memcpy(&a, name.data(), 8);
            std::memcpy(&b, name.data() + n - 8, 8);
        } else if (n >= 4) {
            std::uint32_t a4, b4;
            std::memcpy(&a4, name.data(), 4);
            std::memcpy(&b4, name.data() + n - 4, 4);
            a = a4;
            b = b4;
        } else if (n > 0) {
            a = static_cast<unsigned char>(name[0]) | static_cast<unsigned>(static_cast<unsigned char>(name[n / 2])) << 8 |
                static_cast<unsigned>(static_cast<unsigned char>(name[n - 1])) << 16;
        }
        return static_cast<size_t>(((a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ n) >> 57);
    }
    std::uint8_t FindAttrSlot(std::string_view name) const {
        for (size_t h = NameHash(name);; h = (h + 1) & (kIndexSize - 1)) {
            const std::uint8_t held = attr_index_[h];
            if (held == 0) return kUnread;
            if (ConfigSameName(attr_names_[held - 1], name)) return static_cast<std::uint8_t>(held - 1);
        }
    }
    void IndexAttr(std::uint8_t slot) {
        size_t h = NameHash(attr_names_[slot]);
        while (attr_index_[h] != 0) {
            if (attr_index_[h] == slot + 1) return;
            h = (h + 1) & (kIndexSize - 1);
        }
        attr_index_[h] = static_cast<std::uint8_t>(slot + 1);
    }
    static constexpr size_t kIndexSize = 128; // at most 64 names, so never more than half full
    std::array<std::uint8_t, kIndexSize> attr_index_{};

    static std::uint8_t SlotOf(Slots& slots, const char* name) {
        const std::string_view wanted(name);
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i] == wanted) return static_cast<std::uint8_t>(i);
        if (slots.size() >= kMaxSlots) throw std::logic_error("RowSchema: more than 64 attributes or children");
        slots.push_back(wanted);
        return static_cast<std::uint8_t>(slots.size() - 1);
    }
    // Depth-first in document order below the row, the first element of each wanted tag.
    void FindChildren(ConfigNode under, std::array<const ConfigElement*, kMaxSlots>& out) const {
        for (const ConfigElement *e = under.below_begin(), *end = under.below_end(); e != end; ++e)
            for (size_t i = 0; i < child_slots_.size(); ++i)
                if (ConfigSameName(child_slots_[i], e->name)) {
                    if (!out[i]) out[i] = e;
                    break;
                }
    }

    // Keeps the lists the reading by kind needs up to date with each field described.
    void Added() {
        same_.push_back(pending_same_);
        pending_same_ = nullptr;
        const Field& f = fields_.back();
        const bool attribute = f.kind != Kind::Child && f.kind != Kind::Upgrade && f.kind != Kind::Then;
        if (attribute && attribute_fields_ != fields_.size() - 1) ordered_after_attributes_ = false;
        if (!attribute) return;
        attribute_fields_ = fields_.size();
        const auto index = static_cast<std::uint32_t>(fields_.size() - 1);
        switch (f.kind) {
        case Kind::Float:
        case Kind::Int:
        case Kind::Flag:
        case Kind::Amount:
        case Kind::Text:
        case Kind::Named:
        case Kind::SharedText:
        case Kind::Enum:
        case Kind::OptionalText:
        case Kind::OptionalInt:
        case Kind::OptionalNamed:
        case Kind::OptionalEnum: by_kind_[static_cast<size_t>(f.kind)].push_back(index); break;
        default: by_kind_[kOtherKinds].push_back(index); break;
        }
    }

    static constexpr size_t kOtherKinds = static_cast<size_t>(Kind::Then) + 1;
    bool ordered_after_attributes_ = true;
    size_t attribute_fields_ = 0; // the first fields, all of them filled from attributes
    std::array<std::vector<std::uint32_t>, kOtherKinds + 1> by_kind_;

    std::vector<Field> fields_;
    // By field, how to compare two readings of it (none for steps of their own); apart from the
    // fields so the reading loops stay on fewer cache lines.
    using Same = bool (*)(const void*, const void*);
    std::vector<Same> same_;
    Same pending_same_ = nullptr; // of the field being described
    Slots attr_names_; // by slot
    Slots child_slots_;
};

template <class Row>
class RowSchema : public RowSchemaCore {
public:
    using Cursor = RowSchemaCore::Cursor;
    using Step = std::function<void(const ConfigXmlReader&, ConfigNode row, ConfigNode found, Row&)>;
    using ColumnStep = std::function<void(const ConfigXmlReader&, ConfigNode, ConfigAttr, Row&)>;
    using ColumnFunction = void (*)(const ConfigXmlReader&, ConfigNode, ConfigAttr, Row&);

    // Text; a missing attribute reads as empty text.
    RowSchema& Text(const char* attr, std::string Row::*field) { return Plain(Kind::Text, attr, field); }
    // The same into a text that shares its block with the rest of the table's.
    RowSchema& Text(const char* attr, ConfigText Row::*field) { return Plain(Kind::SharedText, attr, field); }
    RowSchema& OptionalText(const char* attr, ConfigText Row::*field) {
        return Plain(Kind::OptionalSharedText, attr, field);
    }
    // Text that keeps the row's default when the attribute is absent.
    RowSchema& OptionalText(const char* attr, std::string Row::*field) {
        return Plain(Kind::OptionalText, attr, field);
    }
    RowSchema& Int(const char* attr, int Row::*field) { return Plain(Kind::Int, attr, field); }
    RowSchema& OptionalInt(const char* attr, int Row::*field) { return Plain(Kind::OptionalInt, attr, field); }
    RowSchema& Float(const char* attr, float Row::*field) { return Plain(Kind::Float, attr, field); }
    // 1 is true, every other number false.
    RowSchema& Flag(const char* attr, bool Row::*field) { return Plain(Kind::Flag, attr, field); }
    // An amount held masked.
    RowSchema& Amount(const char* attr, GameDataInt Row::*field) { return Plain(Kind::Amount, attr, field); }
    template <class T>
    RowSchema& OptionalAmount(const char* attr, T Row::*field) {
        Field f = MemberField(Kind::OptionalAmount, field);
        f.store_amount = &StoreAmount<T>;
        AddAttributeField(f, attr);
        return *this;
    }
    // An enumeration written as its number.
    template <class E>
    RowSchema& Enum(const char* attr, E Row::*field) {
        return EnumField(Kind::Enum, attr, field);
    }
    template <class E>
    RowSchema& OptionalEnum(const char* attr, E Row::*field) {
        return EnumField(Kind::OptionalEnum, attr, field);
    }
    // An enumeration written as a name; a missing attribute is looked up as empty text.
    template <class E>
    RowSchema& Named(const char* attr, E Row::*field, E (*from_text)(std::string_view)) {
        return NamedField(Kind::Named, attr, field, from_text);
    }
    template <class E>
    RowSchema& OptionalNamed(const char* attr, E Row::*field, E (*from_text)(std::string_view)) {
        return NamedField(Kind::OptionalNamed, attr, field, from_text);
    }
    // A required child element with "base" and "max".
    RowSchema& Upgrade(const char* child, UpgradeConfig Row::*field) {
        AddChildField(MemberField(Kind::Upgrade, field), child);
        return *this;
    }
    // The first element with the tag below the row (an empty node when there is none).
    RowSchema& Child(const char* child, Step step) {
        AddChildField(StepField(Kind::Child, {nullptr, std::move(step), nullptr, nullptr}), child);
        return *this;
    }
    // One attribute through a step of its own (for rows filled through setters).
    RowSchema& Column(const char* attr, ColumnFunction step) {
        AddAttributeField(StepField(Kind::ColumnFunction, {nullptr, nullptr, nullptr, step}), attr);
        return *this;
    }
    RowSchema& Column(const char* attr, ColumnStep step) {
        AddAttributeField(StepField(Kind::Column, {std::move(step), nullptr, nullptr, nullptr}), attr);
        return *this;
    }
    // Whatever the row needs beyond single fields, at this point of the order.
    RowSchema& Then(std::function<void(const ConfigXmlReader&, ConfigNode, Row&)> step) {
        AddStepField(StepField(Kind::Then, {nullptr, nullptr, std::move(step), nullptr}));
        return *this;
    }

    void Read(const ConfigXmlReader& r, ConfigNode node, Row& row, Cursor* cursor = nullptr) const {
        if constexpr (std::is_copy_constructible_v<Row>) {
            if (compare_with_plain_.load(std::memory_order_relaxed)) [[unlikely]] {
                ReadComparing(r, node, row, cursor);
                return;
            }
        }
        ReadRow(r, node, &row, cursor);
    }

    // A new row read from the element.
    std::shared_ptr<Row> Make(const ConfigXmlReader& r, ConfigNode node, Cursor* cursor = nullptr) const {
        auto row = std::make_shared<Row>();
        Read(r, node, *row, cursor);
        return row;
    }

private:
    [[gnu::noinline]] void ReadComparing(const ConfigXmlReader& r, ConfigNode node, Row& row, Cursor* cursor) const {
        Row plain = row;
        ReadRow(r, node, &row, cursor);
        Cursor own;
        ReadInOrder(r, node, &plain, own);
        CompareReadings(r, node, &row, &plain);
    }

    // The steps of the fields that bring their own, apart so the plain fields stay small.
    struct Custom {
        ColumnStep attr_step;
        Step child_step;
        std::function<void(const ConfigXmlReader&, ConfigNode, Row&)> then_step;
        ColumnFunction column = nullptr;
    };

    void RunStep(const Field& f, const ConfigXmlReader& r, ConfigNode node, ConfigAttr a, ConfigNode child,
                 void* row) const override {
        Row& typed = *static_cast<Row*>(row);
        const Custom& c = customs_[f.custom];
        switch (f.kind) {
        case Kind::Column: c.attr_step(r, node, a, typed); return;
        case Kind::ColumnFunction: c.column(r, node, a, typed); return;
        case Kind::Child: c.child_step(r, node, child, typed); return;
        case Kind::Then: c.then_step(r, node, typed); return;
        default: return;
        }
    }

    // Where a member sits in the row, measured once on a row made for it.
    template <class T>
    Field MemberField(Kind kind, T Row::*member) {
        static const Row probe{};
        Field f;
        f.kind = kind;
        f.offset = static_cast<std::uint32_t>(reinterpret_cast<const char*>(&(probe.*member)) -
                                              reinterpret_cast<const char*>(&probe));
        pending_same_ = &SameValue<T>;
        return f;
    }
    Field StepField(Kind kind, Custom custom) {
        Field f;
        f.kind = kind;
        f.custom = static_cast<std::uint32_t>(customs_.size());
        customs_.push_back(std::move(custom));
        return f;
    }
    template <class T>
    RowSchema& Plain(Kind kind, const char* attr, T Row::*field) {
        AddAttributeField(MemberField(kind, field), attr);
        return *this;
    }
    template <class E>
    RowSchema& EnumField(Kind kind, const char* attr, E Row::*field) {
        Field f = MemberField(kind, field);
        f.store_int = &StoreEnum<E>;
        AddAttributeField(f, attr);
        return *this;
    }
    template <class E>
    RowSchema& NamedField(Kind kind, const char* attr, E Row::*field, E (*from_text)(std::string_view)) {
        Field f = MemberField(kind, field);
        f.store_named = &StoreNamed<E>;
        f.from_text = reinterpret_cast<void (*)()>(from_text);
        AddAttributeField(f, attr);
        return *this;
    }

    std::vector<Custom> customs_;
};

// The rows of one table in one allocation: each row handed out shares the block, so a table of
// a hundred rows costs one allocation and one free instead of a hundred each. A row still held
// after its table is replaced keeps the block alive.
template <class Row>
class RowBlock {
public:
    // The rows and the count that keeps them in one allocation.
    explicit RowBlock(size_t count) : rows_(count > 0 ? std::make_shared<Row[]>(count) : nullptr), size_(count) {}

    // The next row of the block, read from the element; one of its own past the block's end.
    std::shared_ptr<Row> Make(const RowSchema<Row>& schema, const ConfigXmlReader& r, ConfigNode node,
                              typename RowSchema<Row>::Cursor* cursor) {
        std::shared_ptr<Row> row = Take();
        schema.Read(r, node, *row, cursor);
        return row;
    }
    // The next row of the block as it was constructed, for the caller to fill.
    std::shared_ptr<Row> Take() {
        if (next_ == size_) return std::make_shared<Row>();
        return std::shared_ptr<Row>(rows_, &rows_[next_++]);
    }

private:
    std::shared_ptr<Row[]> rows_;
    size_t size_ = 0;
    size_t next_ = 0;
};

// Every row with the tag, read by the schema, keyed by one of its fields. A repeated key keeps
// its first place and the last row.
template <class Key, class Row, class Stored = Row>
OrderedMap<Key, std::shared_ptr<const Stored>> ReadRowsBy(const ConfigXmlReader& r, std::string_view tag,
                                                          const RowSchema<Row>& schema, Key Row::*key) {
    OrderedMap<Key, std::shared_ptr<const Stored>> rows;
    typename RowSchema<Row>::Cursor cursor;
    const auto& nodes = r.Rows(tag);
    rows.Reserve(nodes.size());
    RowBlock<Row> block(nodes.size());
    for (ConfigNode node : nodes) {
        auto row = block.Make(schema, r, node, &cursor);
        Key k = (*row).*key;
        rows.Set(k, std::move(row));
    }
    return rows;
}

// The same keyed by a number attribute that is not a field of the row (a level or level range),
// read before the row's fields.
template <class Row>
OrderedMap<int, std::shared_ptr<const Row>> ReadRowsByNumber(const ConfigXmlReader& r, std::string_view tag,
                                                             const char* key_attr, const RowSchema<Row>& schema) {
    OrderedMap<int, std::shared_ptr<const Row>> rows;
    typename RowSchema<Row>::Cursor cursor;
    const auto& nodes = r.Rows(tag);
    rows.Reserve(nodes.size());
    RowBlock<Row> block(nodes.size());
    for (ConfigNode node : nodes) {
        int k = r.Int(node, key_attr);
        rows.Set(k, block.Make(schema, r, node, &cursor));
    }
    return rows;
}
