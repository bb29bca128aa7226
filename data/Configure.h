#pragma once
// The sectioned key-value text of the save files, the version file and the coop server entry:
// named sections of single values, arrays and tables, each entry with optional comments.
//
//   #comment before the section
//   [Save]	#end-of-line comment
//   Cash = 120
//   Seats = (0 1 0)
//   Weapons = (
//   	(Chainsaw 1 3)
//   )
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Configure {
public:
    enum class ValueType { Single = 0, Array = 1, Array2 = 2 };

    struct Value {
        std::string key;
        ValueType type = ValueType::Single;
        std::string val_single;
        std::vector<std::string> val_array;
        std::vector<std::vector<std::string>> val_array2;
        std::string comment1; // the comment line before the entry
        std::string comment2; // the end-of-line comment
    };

    struct Section {
        std::string section;
        std::string comment1;
        std::string comment2;
        std::vector<Value> values;
    };

    // Adds what the text holds to the document. False only at a malformed table row; what was
    // read before it stays.
    bool Load(std::string_view text);
    std::string Save() const;

    bool AddSection(std::string_view section, std::string_view comment1 = {}, std::string_view comment2 = {});
    bool AddValueSingle(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view comment1 = {}, std::string_view comment2 = {});
    // The line is split into elements at runs of spaces and TABs.
    bool AddValueArray(std::string_view section, std::string_view key, std::string_view line,
                       std::string_view comment1 = {}, std::string_view comment2 = {});
    // Each line becomes one row.
    bool AddValueArray2(std::string_view section, std::string_view key, const std::vector<std::string>& lines,
                        std::string_view comment1 = {}, std::string_view comment2 = {});

    // Lookups give none (or -1) for a missing section or key, another kind or an index out of
    // range. The pointers stay valid until the document next changes.
    const Section* GetSection(std::string_view section) const;
    const Value* GetValue(std::string_view section, std::string_view key) const;
    std::optional<std::string> GetSingle(std::string_view section, std::string_view key) const;
    int CountArray(std::string_view section, std::string_view key) const;
    std::optional<std::string> GetArray(std::string_view section, std::string_view key, int index) const;
    int CountArray2(std::string_view section, std::string_view key) const;
    int CountArray2(std::string_view section, std::string_view key, int row) const;
    std::optional<std::string> GetArray2(std::string_view section, std::string_view key, int row, int column) const;

    bool SetSingle(std::string_view section, std::string_view key, std::string_view text);
    bool SetArray(std::string_view section, std::string_view key, std::vector<std::string> list);
    bool SetArray2(std::string_view section, std::string_view key, std::vector<std::vector<std::string>> rows);

    const std::vector<Section>& Sections() const { return m_configure; }

    // Runs of spaces and TABs separate elements; there are never empty ones.
    static std::vector<std::string> Split(std::string_view line);

private:
    Section* FindSection(std::string_view section);
    Value* FindValue(std::string_view section, std::string_view key);
    bool AddValue(std::string_view section, Value value);

    std::vector<Section> m_configure;
};

// One table row as TAB-joined cells, to hand to AddValueArray2.
class StringLine {
public:
    const std::string& AddString(std::string_view cell);
    const std::string& Content() const { return content; }

private:
    std::string content;
};
