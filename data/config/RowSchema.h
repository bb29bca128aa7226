#pragma once
// One declarative description per kind of table row: which attribute or child element fills which
// field and how. A row is read in one pass over its attributes (and one over its children when it
// has any), then the fields are filled in the order they were registered, so the first bad field
// in that order is the one an error names.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/GameDataInt.h"
#include "data/OrderedMap.h"
#include "data/config/ConfigXml.h"

template <class Row>
class RowSchema {
public:
    using Step = std::function<void(const ConfigXmlReader&, ConfigNode row, ConfigNode found, Row&)>;

    // Text; a missing attribute reads as empty text.
    RowSchema& Text(const char* attr, std::string Row::*field) {
        return Attr(attr, [attr, field](const ConfigXmlReader&, ConfigNode, ConfigAttr a, Row& row) {
            row.*field = a.value();
        });
    }
    // Text that keeps the row's default when the attribute is absent.
    RowSchema& OptionalText(const char* attr, std::string Row::*field) {
        return Attr(attr, [field](const ConfigXmlReader&, ConfigNode, ConfigAttr a, Row& row) {
            if (!a.empty()) row.*field = a.value();
        });
    }
    RowSchema& Int(const char* attr, int Row::*field) {
        return Attr(attr, [attr, field](const ConfigXmlReader& r, ConfigNode n, ConfigAttr a, Row& row) {
            row.*field = r.Int(n, a, attr);
        });
    }
    RowSchema& OptionalInt(const char* attr, int Row::*field) {
        return Attr(attr, [attr, field](const ConfigXmlReader& r, ConfigNode n, ConfigAttr a, Row& row) {
            if (!a.empty()) row.*field = r.Int(n, a, attr);
        });
    }
    RowSchema& Float(const char* attr, float Row::*field) {
        return Attr(attr, [attr, field](const ConfigXmlReader& r, ConfigNode n, ConfigAttr a, Row& row) {
            row.*field = r.Float(n, a, attr);
        });
    }
    // 1 is true, every other number false.
    RowSchema& Flag(const char* attr, bool Row::*field) {
        return Attr(attr, [attr, field](const ConfigXmlReader& r, ConfigNode n, ConfigAttr a, Row& row) {
            row.*field = r.Int(n, a, attr) == 1;
        });
    }
    // An amount held masked.
    RowSchema& Amount(const char* attr, GameDataInt Row::*field) {
        return Attr(attr, [attr, field](const ConfigXmlReader& r, ConfigNode n, ConfigAttr a, Row& row) {
            row.*field = GameDataInt(r.Int(n, a, attr));
        });
    }
    template <class T>
    RowSchema& OptionalAmount(const char* attr, T Row::*field) {
        return Attr(attr, [attr, field](const ConfigXmlReader& r, ConfigNode n, ConfigAttr a, Row& row) {
            if (!a.empty()) row.*field = GameDataInt(r.Int(n, a, attr));
        });
    }
    // An enumeration written as its number.
    template <class E>
    RowSchema& Enum(const char* attr, E Row::*field) {
        return Attr(attr, [attr, field](const ConfigXmlReader& r, ConfigNode n, ConfigAttr a, Row& row) {
            row.*field = static_cast<E>(r.Int(n, a, attr));
        });
    }
    template <class E>
    RowSchema& OptionalEnum(const char* attr, E Row::*field) {
        return Attr(attr, [attr, field](const ConfigXmlReader& r, ConfigNode n, ConfigAttr a, Row& row) {
            if (!a.empty()) row.*field = static_cast<E>(r.Int(n, a, attr));
        });
    }
    // An enumeration written as a name; a missing attribute is looked up as empty text.
    template <class E>
    RowSchema& Named(const char* attr, E Row::*field, E (*from_text)(std::string_view)) {
        return Attr(attr, [field, from_text](const ConfigXmlReader&, ConfigNode, ConfigAttr a, Row& row) {
            row.*field = from_text(a.value());
        });
    }
    template <class E>
    RowSchema& OptionalNamed(const char* attr, E Row::*field, E (*from_text)(std::string_view)) {
        return Attr(attr, [field, from_text](const ConfigXmlReader&, ConfigNode, ConfigAttr a, Row& row) {
            if (!a.empty()) row.*field = from_text(a.value());
        });
    }
    // A required child element with "base" and "max".
    RowSchema& Upgrade(const char* child, UpgradeConfig Row::*field) {
        return Child(child, [child, field](const ConfigXmlReader& r, ConfigNode n, ConfigNode c, Row& row) {
            if (!c) r.Fail(n, std::string("missing child \"") + child + "\"");
            row.*field = r.ReadUpgrade(c);
        });
    }
    // The first element with the tag below the row (an empty node when there is none).
    RowSchema& Child(const char* child, Step step) {
        fields_.push_back({SlotOf(child_slots_, child), true, nullptr, std::move(step)});
        return *this;
    }
    // One attribute through a step of its own (for rows filled through setters).
    using ColumnStep = std::function<void(const ConfigXmlReader&, ConfigNode, ConfigAttr, Row&)>;
    RowSchema& Column(const char* attr, ColumnStep step) { return Attr(attr, std::move(step)); }
    // Whatever the row needs beyond single fields, at this point of the order.
    RowSchema& Then(std::function<void(const ConfigXmlReader&, ConfigNode, Row&)> step) {
        return Attr(nullptr, [step = std::move(step)](const ConfigXmlReader& r, ConfigNode n, ConfigAttr,
                                                        Row& row) { step(r, n, row); });
    }

    static constexpr size_t kMaxSlots = 64;

    // Rows of a table list their attributes in the same order: remembering the names of the last
    // row lets the next one match each attribute with one comparison instead of a hash lookup.
    struct Cursor {
        std::array<std::string_view, kMaxSlots> names{};
        std::array<std::uint8_t, kMaxSlots> slots{};
        size_t known = 0; // names filled so far
    };

    void Read(const ConfigXmlReader& r, ConfigNode node, Row& row, Cursor* cursor = nullptr) const {
        if (!cursor) {
            // Cleared only when asked for: a row read with a cursor must not pay for a spare one.
            Cursor local;
            Read(r, node, row, &local);
            return;
        }
        Cursor& c = *cursor;
        // Only the first attribute or child of a name counts, as with a lookup by name.
        std::array<const ConfigAttrSpan*, kMaxSlots> attrs;
        std::fill_n(attrs.begin(), attr_names_.size(), nullptr);
        size_t k = 0;
        for (const ConfigAttrSpan& a : node.attributes()) {
            std::uint8_t slot;
            if (k < c.known && ConfigSameName(c.names[k], a.name)) {
                slot = c.slots[k];
            } else {
                auto it = attr_slots_.find(a.name);
                slot = it == attr_slots_.end() ? kUnread : static_cast<std::uint8_t>(it->second);
                if (k < kMaxSlots) {
                    c.names[k] = a.name;
                    c.slots[k] = slot;
                    if (c.known <= k) c.known = k + 1;
                }
            }
            if (slot != kUnread && !attrs[slot]) attrs[slot] = &a;
            ++k;
        }
        std::array<const ConfigElement*, kMaxSlots> children;
        if (!child_slots_.empty()) {
            std::fill_n(children.begin(), child_slots_.size(), nullptr);
            FindChildren(node, children);
        }
        for (const Field& f : fields_) {
            if (f.child) f.child_step(r, node, ConfigNode(children[f.slot]), row);
            else f.attr_step(r, node, ConfigAttr(f.slot < kMaxSlots ? attrs[f.slot] : nullptr), row);
        }
    }

    // A new row read from the element.
    std::shared_ptr<Row> Make(const ConfigXmlReader& r, ConfigNode node, Cursor* cursor = nullptr) const {
        auto row = std::make_shared<Row>();
        Read(r, node, *row, cursor);
        return row;
    }

private:
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    static constexpr std::uint8_t kUnread = 0xFF; // an attribute no field reads
    using AttrStep = std::function<void(const ConfigXmlReader&, ConfigNode, ConfigAttr, Row&)>;
    struct Field {
        size_t slot;
        bool child;
        AttrStep attr_step;
        Step child_step;
    };
    using Slots = std::unordered_map<std::string_view, size_t>;

    RowSchema& Attr(const char* attr, AttrStep step) {
        // Steps without an attribute get no slot, which reads as "none".
        size_t slot = kNoSlot;
        if (attr) {
            slot = SlotOf(attr_slots_, attr);
            if (slot == attr_names_.size()) attr_names_.push_back(attr);
        }
        fields_.push_back({slot, false, std::move(step), nullptr});
        return *this;
    }
    static size_t SlotOf(Slots& slots, const char* name) {
        auto [it, added] = slots.emplace(name, slots.size());
        if (it->second >= kMaxSlots) throw std::logic_error("RowSchema: more than 64 attributes or children");
        return it->second;
    }
    // Depth-first in document order below the row, the first element of each wanted tag.
    void FindChildren(ConfigNode under, std::array<const ConfigElement*, kMaxSlots>& out) const {
        for (const ConfigElement *e = under.below_begin(), *end = under.below_end(); e != end; ++e) {
            auto it = child_slots_.find(e->name);
            if (it != child_slots_.end() && !out[it->second]) out[it->second] = e;
        }
    }

    std::vector<Field> fields_;
    std::vector<const char*> attr_names_; // by slot
    Slots attr_slots_;
    Slots child_slots_;
};

// The rows of one table in one allocation: each row handed out shares the block, so a table of
// a hundred rows costs one allocation and one free instead of a hundred each. A row still held
// after its table is replaced keeps the block alive.
template <class Row>
class RowBlock {
public:
    explicit RowBlock(size_t count) : rows_(std::make_shared<std::vector<Row>>(count)) {}

    // The next row of the block, read from the element; one of its own past the block's end.
    std::shared_ptr<Row> Make(const RowSchema<Row>& schema, const ConfigXmlReader& r, ConfigNode node,
                              typename RowSchema<Row>::Cursor* cursor) {
        if (next_ == rows_->size()) return schema.Make(r, node, cursor);
        Row& row = (*rows_)[next_++];
        schema.Read(r, node, row, cursor);
        return std::shared_ptr<Row>(rows_, &row);
    }

private:
    std::shared_ptr<std::vector<Row>> rows_;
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
