/*
 * Parses sectioned key-value text into a list of sections and writes that list back as text. Load
 * works in two passes: CutLines strips comments and blank lines, then the loop in Load turns the
 * remaining lines into sections and values. Both Load and the public Add methods store through
 * AddSection and AddValue, which keep section names unique in the document and keys unique in
 * their section. Lookups and setters go through FindSection and FindValue, linear scans that
 * return pointers into the stored vectors. Save writes the form Load reads, in stored order.
 */
#include "data/Configure.h"

#include "services/Utf8.h"

namespace {

// Length of the white-space character starting at `i`, 0 when there is none. White space is the
// Unicode set, so a no-break or ideographic space typed into a name is trimmed like a blank.
size_t WhiteSpaceAt(std::string_view s, size_t i) {
    // Needs i < s.size(), because the first byte is read unconditionally; the longer forms are
    // tried only when enough bytes are left. The cast keeps bytes from 0x80 up from comparing as
    // negative where char is signed.
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const size_t left = s.size() - i;
    const unsigned char b = at(0);
    if (b == ' ' || (b >= 0x09 && b <= 0x0D)) return 1;
    // U+0085 and U+00A0, the two-byte members of the set.
    if (left >= 2 && b == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2;
    if (left >= 3) {
        if (b == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;                     // U+1680
        // The last bytes A8, A9 and AF stand for U+2028, U+2029 and U+202F.
        if (b == 0xE2 && at(1) == 0x80 && ((at(2) >= 0x80 && at(2) <= 0x8A) ||          // U+2000-200A
                                          at(2) == 0xA8 || at(2) == 0xA9 || at(2) == 0xAF)) return 3;
        if (b == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;                     // U+205F
        if (b == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;                     // U+3000
    }
    return 0;
}

// Finds the white space that ends exactly at `end` by trying starts one to three bytes back. For
// the bytes 61 C2 A0 and end 3, length 1 sees A0, which starts nothing, and length 2 sees C2 A0
// and matches. Comparing with len rejects a shorter character that stops before the end.
size_t WhiteSpaceBefore(std::string_view s, size_t end) {
    for (size_t len = 1; len <= 3 && len <= end; ++len)
        if (WhiteSpaceAt(s.substr(0, end), end - len) == len) return len;
    return 0;
}

// The result is a view into the caller's text and lives only as long as that text. Text of nothing
// but white space gives an empty view.
std::string_view Trim(std::string_view s) {
    size_t begin = 0, end = s.size();
    while (begin < end) {
        size_t n = WhiteSpaceAt(s.substr(0, end), begin);
        if (!n) break;
        begin += n;
    }
    while (end > begin) {
        size_t n = WhiteSpaceBefore(s, end);
        if (!n) break;
        end -= n;
    }
    return s.substr(begin, end - begin);
}

// Asks for at least one character between the brackets, so "[]" and "()" do not count as enclosed.
bool Enclosed(std::string_view s, char open, char close) {
    return s.size() >= 3 && s.front() == open && s.back() == close;
}

// Only for text that passed Enclosed; shorter text would make the length wrap. Nothing is trimmed,
// so "[ Save ]" names a section with its blanks.
std::string_view Inner(std::string_view s) { return s.substr(1, s.size() - 2); }

// Views into the text given to CutLines, which must outlive them. The content is trimmed and never
// empty.
struct ContentLine {
    std::string_view content;
    std::string_view comment1;
    std::string_view comment2;
};

// Pass 1: content lines with their comments; blank and comment-only lines fold into the
// pending comment of the next content line.
std::vector<ContentLine> CutLines(std::string_view text) {
    std::vector<ContentLine> lines;
    std::string_view pending;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // A CR LF pair ends two lines, the second of them empty, so both line-end styles pass
        // through here.
        if (line.empty()) continue;
        // The first # starts the comment wherever it stands, so neither a key nor a value can
        // contain one.
        size_t hash = line.find('#');
        std::string_view content = Trim(line.substr(0, hash));
        std::string_view comment = hash == std::string_view::npos ? std::string_view{} : line.substr(hash + 1);
        if (content.empty()) {
            // Only the last comment line before an entry survives; a blank line in between does
            // not clear it.
            if (!comment.empty()) pending = comment;
            continue;
        }
        lines.push_back({content, Trim(pending), Trim(comment)});
        pending = {};
    }
    return lines;
}

void AppendEndComment(std::string& out, const std::string& comment) {
    // A one-character end-of-line comment is not written.
    if (utf8::Utf16Length(comment) >= 2) {
        out += "\t#";
        out += comment;
    }
}

// A single blank is enough to part the elements again, since those that come from Split hold none.
void AppendJoined(std::string& out, const std::vector<std::string>& items) {
    // "()" would read back as a single value, or as a malformed row that loses the rest of the
    // file; "( )" reads back as the empty list it is.
    if (items.empty()) out.push_back(' ');
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out.push_back(' ');
        out += items[i];
    }
}

// Fills what the three kinds share; the caller then sets the one val_ member that matches the
// type.
Configure::Value NewValue(std::string_view key, Configure::ValueType type, std::string_view comment1,
                          std::string_view comment2) {
    Configure::Value v;
    v.key = std::string(key);
    v.type = type;
    v.comment1 = std::string(comment1);
    v.comment2 = std::string(comment2);
    return v;
}

} // namespace

// TABs become blanks in a copy, so one separator is left to search for, and Trim at the top of
// each round swallows runs of them. "Chainsaw", TAB, "1", two blanks, "3" gives three elements. A
// no-break space inside an element does not split it.
std::vector<std::string> Configure::Split(std::string_view line) {
    std::string text(line);
    for (char& c : text)
        if (c == '\t') c = ' ';
    std::vector<std::string> out;
    std::string_view rest = text;
    for (;;) {
        rest = Trim(rest);
        if (rest.empty()) break;
        size_t space = rest.find(' ');
        if (space == std::string_view::npos) {
            out.emplace_back(rest);
            break;
        }
        out.emplace_back(rest.substr(0, space));
        rest = rest.substr(space + 1);
    }
    return out;
}

// Later text adds to what is there: a known section name reopens that section, and a key it
// already has keeps its first value. Entries before any section header are dropped, unless the
// document already has a section with an empty name.
bool Configure::Load(std::string_view text) {
    const std::vector<ContentLine> lines = CutLines(text);
    std::string current;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ContentLine& line = lines[i];
        if (Enclosed(line.content, '[', ']')) {
            current = std::string(Inner(line.content));
            AddSection(current, line.comment1, line.comment2);
            continue;
        }
        // Split at the first =, so "a = b=c" gives key a and value "b=c". A line without = is
        // skipped.
        const size_t eq = line.content.find('=');
        if (eq == std::string_view::npos) continue;

        Value value = NewValue(Trim(line.content.substr(0, eq)), ValueType::Single, line.comment1, line.comment2);
        const std::string_view text_value = Trim(line.content.substr(eq + 1));
        if (text_value == "(") {
            value.type = ValueType::Array2;
            // Rows up to a line starting with ")"; without one the table runs to the end.
            for (++i; i < lines.size(); ++i) {
                const std::string_view row = lines[i].content;
                // front() needs a non-empty row, which CutLines guarantees. The outer loop then
                // steps past this closing line.
                if (row.front() == ')') break;
                // The table being read is lost as well, because AddValue is reached only after its
                // last row.
                if (!Enclosed(row, '(', ')')) return false;
                value.val_array2.push_back(Split(Inner(row)));
            }
        } else if (Enclosed(text_value, '(', ')')) {
            value.type = ValueType::Array;
            value.val_array = Split(Inner(text_value));
        } else {
            // Whatever is neither a table nor a list stays as plain text, "()" included.
            value.val_single = std::string(text_value);
        }
        AddValue(current, std::move(value));
    }
    return true;
}

// Empty comments are left out, and the blank lines after each section vanish again in CutLines.
std::string Configure::Save() const {
    std::string out;
    for (const Section& s : m_configure) {
        if (!s.comment1.empty()) out += "#" + s.comment1 + "\n";
        out += "[" + s.section + "]";
        AppendEndComment(out, s.comment2);
        out += "\n";
        for (const Value& v : s.values) {
            if (!v.comment1.empty()) out += "#" + v.comment1 + "\n";
            out += v.key;
            out += " = ";
            switch (v.type) {
            case ValueType::Single:
                out += v.val_single;
                AppendEndComment(out, v.comment2);
                out += "\n";
                break;
            case ValueType::Array:
                out += "(";
                AppendJoined(out, v.val_array);
                out += ")";
                AppendEndComment(out, v.comment2);
                out += "\n";
                break;
            case ValueType::Array2:
                out += "(";
                // The comment goes behind the opening parenthesis because Load takes a table's
                // comment from that line.
                AppendEndComment(out, v.comment2);
                out += "\n";
                for (const auto& row : v.val_array2) {
                    out += "\t(";
                    AppendJoined(out, row);
                    out += ")\n";
                }
                out += ")\n";
                break;
            }
        }
        out += "\n\n";
    }
    return out;
}

Configure::Section* Configure::FindSection(std::string_view section) {
    for (Section& s : m_configure)
        if (s.section == section) return &s;
    return nullptr;
}

// The cast only shares the lookup; FindSection changes nothing.
const Configure::Section* Configure::GetSection(std::string_view section) const {
    return const_cast<Configure*>(this)->FindSection(section);
}

Configure::Value* Configure::FindValue(std::string_view section, std::string_view key) {
    Section* s = FindSection(section);
    if (!s) return nullptr;
    for (Value& v : s->values)
        if (v.key == key) return &v;
    return nullptr;
}

const Configure::Value* Configure::GetValue(std::string_view section, std::string_view key) const {
    return const_cast<Configure*>(this)->FindValue(section, key);
}

bool Configure::AddSection(std::string_view section, std::string_view comment1, std::string_view comment2) {
    if (FindSection(section)) return false;
    m_configure.push_back({std::string(section), std::string(comment1), std::string(comment2), {}});
    return true;
}

// Creates no section: a missing one refuses the value, as does a key already present. Callers add
// the section first.
bool Configure::AddValue(std::string_view section, Value value) {
    Section* s = FindSection(section);
    if (!s) return false;
    for (const Value& v : s->values)
        if (v.key == value.key) return false;
    s->values.push_back(std::move(value));
    return true;
}

bool Configure::AddValueSingle(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view comment1, std::string_view comment2) {
    Value v = NewValue(key, ValueType::Single, comment1, comment2);
    v.val_single = std::string(value);
    return AddValue(section, std::move(v));
}

bool Configure::AddValueArray(std::string_view section, std::string_view key, std::string_view line,
                              std::string_view comment1, std::string_view comment2) {
    Value v = NewValue(key, ValueType::Array, comment1, comment2);
    v.val_array = Split(line);
    return AddValue(section, std::move(v));
}

bool Configure::AddValueArray2(std::string_view section, std::string_view key, const std::vector<std::string>& lines,
                               std::string_view comment1, std::string_view comment2) {
    Value v = NewValue(key, ValueType::Array2, comment1, comment2);
    // An empty line still makes a row, one with no cells.
    for (const std::string& line : lines) v.val_array2.push_back(Split(line));
    return AddValue(section, std::move(v));
}

std::optional<std::string> Configure::GetSingle(std::string_view section, std::string_view key) const {
    const Value* v = GetValue(section, key);
    if (!v || v->type != ValueType::Single) return std::nullopt;
    return v->val_single;
}

// A result of 0 is an existing but empty list, distinct from the -1 of a failed lookup.
int Configure::CountArray(std::string_view section, std::string_view key) const {
    const Value* v = GetValue(section, key);
    if (!v || v->type != ValueType::Array) return -1;
    return static_cast<int>(v->val_array.size());
}

std::optional<std::string> Configure::GetArray(std::string_view section, std::string_view key, int index) const {
    const Value* v = GetValue(section, key);
    if (!v || v->type != ValueType::Array) return std::nullopt;
    if (index < 0 || static_cast<size_t>(index) >= v->val_array.size()) return std::nullopt;
    return v->val_array[static_cast<size_t>(index)];
}

int Configure::CountArray2(std::string_view section, std::string_view key) const {
    const Value* v = GetValue(section, key);
    if (!v || v->type != ValueType::Array2) return -1;
    return static_cast<int>(v->val_array2.size());
}

// Counts the cells of one row, since rows of a table may differ in length.
int Configure::CountArray2(std::string_view section, std::string_view key, int row) const {
    const Value* v = GetValue(section, key);
    if (!v || v->type != ValueType::Array2) return -1;
    if (row < 0 || static_cast<size_t>(row) >= v->val_array2.size()) return -1;
    return static_cast<int>(v->val_array2[static_cast<size_t>(row)].size());
}

std::optional<std::string> Configure::GetArray2(std::string_view section, std::string_view key, int row,
                                                int column) const {
    const Value* v = GetValue(section, key);
    if (!v || v->type != ValueType::Array2) return std::nullopt;
    if (row < 0 || static_cast<size_t>(row) >= v->val_array2.size()) return std::nullopt;
    const auto& cells = v->val_array2[static_cast<size_t>(row)];
    // Checked against this row's own length: in the row (Chainsaw 1 3), column 2 gives "3" and
    // column 3 gives nothing.
    if (column < 0 || static_cast<size_t>(column) >= cells.size()) return std::nullopt;
    return cells[static_cast<size_t>(column)];
}

// Like the other setters, replaces the content of an existing entry of the same kind; it neither
// adds a key nor changes a kind, and the comments stay.
bool Configure::SetSingle(std::string_view section, std::string_view key, std::string_view text) {
    Value* v = FindValue(section, key);
    if (!v || v->type != ValueType::Single) return false;
    v->val_single = std::string(text);
    return true;
}

bool Configure::SetArray(std::string_view section, std::string_view key, std::vector<std::string> list) {
    Value* v = FindValue(section, key);
    if (!v || v->type != ValueType::Array) return false;
    v->val_array = std::move(list);
    return true;
}

bool Configure::SetArray2(std::string_view section, std::string_view key,
                          std::vector<std::vector<std::string>> rows) {
    Value* v = FindValue(section, key);
    if (!v || v->type != ValueType::Array2) return false;
    v->val_array2 = std::move(rows);
    return true;
}

// Adding "Chainsaw" and then "1" gives the two joined by a TAB, which Split takes apart again. The
// test for a first cell is empty content, so an empty leading cell leaves no TAB behind. The
// returned reference shows later additions too.
const std::string& StringLine::AddString(std::string_view cell) {
    if (content.empty()) {
        content = std::string(cell);
    } else {
        content += '\t';
        content += cell;
    }
    return content;
}
