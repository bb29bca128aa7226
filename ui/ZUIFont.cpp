/*
 * Reads a text font descriptor into a glyph table and uses the table to lay out, measure and wrap
 * text. Load splits the descriptor into tagged lines and replaces the table only when the whole
 * result is usable. The public text methods convert UTF-8 to UTF-16 and hand over to variants that
 * work on single units. Printing, measuring and wrapping each walk the text with the same glyph
 * advances and kerning, so a change to one walk has to be made in the others too. An invalid table
 * prints nothing and measures as zero.
 */
#include "ui/ZUIFont.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "services/Utf8.h"
#include "ui/ZUIMath.h"
#include "ui/ZUIResourceFields.h"
#include "ui/ZUITool.h"

#include <charconv>
#include <string_view>
#include <vector>

ENGINE_DEFINE_COMPONENT(ZUIFont) {
    b.Field("fontTxt", &ZUIFont::fontTxt);
    b.FieldCustom("material", [](ZUIFont& self, const nlohmann::json& j, engine::LoadContext&) {
        return zui_fields::ReadMaterial(self.material, j);
    });
    b.Field("mSpacingX", &ZUIFont::mSpacingX);
    b.Field("mSpacingY", &ZUIFont::mSpacingY);
    b.Field("m_reload", &ZUIFont::m_reload);
    b.Field("mUVRect", &ZUIFont::mUVRect);
}

// Glyph table ------------------------------------------------------------------------------------

int Glyph::GetKerning(int previous) const {
    // The pairs sit on the second character of the pair, so the search is for the one before it.
    // If a pair is listed twice, the first entry counts.
    for (const auto& [first, amount] : kerning)
        if (first == previous) return amount;
    return 0;
}

// Gives null for a code outside the table and for a gap inside it. The pointer leads into the
// table, so it must not be kept across a Load that succeeds.
const Glyph* GlyphTable::GetGlyph(int code) const {
    if (code < 0 || static_cast<size_t>(code) >= glyphs.size() || !glyphs[static_cast<size_t>(code)]) return nullptr;
    return &*glyphs[static_cast<size_t>(code)];
}

namespace {
constexpr int kMaxCode = 0xFFFF; // one UTF-16 unit

// "key=value key="quoted value" ..." after the line's tag, as views into the line: a font has
// thousands of lines and is read while a mission starts.
struct Line {
    std::string_view tag;
    // Cleared and refilled for each line, so the storage is reused over the whole descriptor.
    std::vector<std::pair<std::string_view, std::string_view>> values;

    // The value of the last "key=", as a repeated key overrides an earlier one.
    const std::string_view* Find(std::string_view key) const {
        for (auto it = values.rbegin(); it != values.rend(); ++it)
            if (it->first == key) return &it->second;
        return nullptr;
    }
    // The integer after "key="; false when it is missing or not a whole number.
    bool Int(std::string_view key, int& out) const {
        const std::string_view* v = Find(key);
        if (!v) return false;
        // Reading must stop exactly at the end of the value: "12px" yields 12 but stops at the p
        // and is refused. `out` may have been written even when the result is false.
        auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
        return ec == std::errc() && ptr == v->data() + v->size();
    }
};

// Splits one line: "char id=65 x=2" gives the tag "char" and the pairs id/65 and x/2. An empty
// line gives an empty tag, which Load passes over.
void Tokenize(std::string_view line, Line& out) {
    out.values.clear();
    size_t i = 0;
    auto skip = [&] { while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i; };
    auto span = [&](size_t from) { return line.substr(from, i - from); };
    skip();
    size_t from = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    out.tag = span(from);
    // Every pass uses up at least one character, because a key that is empty can only stand before
    // a '=', which is then stepped over. A word without '=' becomes a key with an empty value.
    while (true) {
        skip();
        if (i >= line.size()) break;
        from = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        const std::string_view key = span(from);
        std::string_view value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                // A quoted value may contain spaces. Without a closing quote it runs to the end of
                // the line.
                from = ++i;
                while (i < line.size() && line[i] != '"') ++i;
                value = span(from);
                if (i < line.size()) ++i;
            } else {
                from = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
                value = span(from);
            }
        }
        out.values.emplace_back(key, value);
    }
}

std::string StripImageExtension(std::string name) {
    for (const char* ext : {".png", ".tga"}) {
        const size_t n = std::char_traits<char>::length(ext);
        // Removes one ending at most and respects case: "a.tga.png" becomes "a.tga", and "a.PNG"
        // stays as it is.
        if (name.size() >= n && name.compare(name.size() - n, n, ext) == 0) return name.substr(0, name.size() - n);
    }
    return name;
}
} // namespace

// Builds everything in the local `t` and moves it over this table at the end, so a failed load
// leaves the glyphs in use untouched. A faulty line is logged and skipped; the load fails only
// without a valid common line or without any valid char line.
bool GlyphTable::Load(std::string_view descriptor, const std::string& source) {
    GlyphTable t;
    bool have_common = false;
    std::vector<std::pair<int, Glyph>> chars;
    struct Pair { int first, second, amount; };
    std::vector<Pair> pairs;
    int line_no = 0;
    size_t pos = 0;
    Line l;
    while (pos < descriptor.size()) {
        size_t end = descriptor.find('\n', pos);
        if (end == std::string_view::npos) end = descriptor.size();
        std::string_view raw = descriptor.substr(pos, end - pos);
        // Steps past the line break. After a last line without one this lies beyond the end, which
        // stops the loop.
        pos = end + 1;
        ++line_no;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        Tokenize(raw, l);
        auto bad = [&](const char* what) {
            engine::Log::Error("font ", source, " line ", line_no, ": ", what, "; the line is skipped");
        };
        if (l.tag == "common") {
            if (!l.Int("lineHeight", t.lineHeight) || !l.Int("base", t.baseOffset) || !l.Int("scaleW", t.texWidth) ||
                !l.Int("scaleH", t.texHeight)) {
                bad("common needs whole numbers lineHeight, base, scaleW and scaleH");
                continue;
            }
            // Printing divides by both page sizes, so zero must not get through.
            if (t.texWidth < 1 || t.texHeight < 1) {
                bad("common needs a page of at least 1 x 1 pixels");
                continue;
            }
            have_common = true;
        } else if (l.tag == "page") {
            if (const std::string_view* file = l.Find("file")) t.textureName = StripImageExtension(std::string(*file));
        } else if (l.tag == "char") {
            int id = 0;
            Glyph g;
            if (!l.Int("id", id) || !l.Int("x", g.x) || !l.Int("y", g.y) || !l.Int("width", g.width) ||
                !l.Int("height", g.height) || !l.Int("xoffset", g.offsetX) || !l.Int("yoffset", g.offsetY) ||
                !l.Int("xadvance", g.advance)) {
                bad("char needs whole numbers id, x, y, width, height, xoffset, yoffset and xadvance");
                continue;
            }
            // Text is looked up by single UTF-16 units, so a higher id could not be reached. The
            // limit also keeps the table, which is sized by the highest id, to 65536 slots.
            if (id < 0 || id > kMaxCode) {
                bad("char id outside 0..65535");
                continue;
            }
            chars.emplace_back(id, std::move(g));
        } else if (l.tag == "kerning") {
            Pair p{};
            if (!l.Int("first", p.first) || !l.Int("second", p.second) || !l.Int("amount", p.amount)) {
                bad("kerning needs whole numbers first, second and amount");
                continue;
            }
            // Held back until all lines are read, as a kerning line may come before the char line
            // it belongs to.
            pairs.push_back(p);
        }
    }
    if (!have_common || chars.empty()) {
        engine::Log::Error("font ", source, ": ", have_common ? "no char lines" : "no common line",
                           "; the glyph table stays as it was");
        return false;
    }
    int top = 0;
    for (const auto& [id, g] : chars) top = std::max(top, id);
    // One slot for each code up to the highest: if that is 126 there are 127 slots, and codes
    // without a char line stay empty.
    t.glyphs.resize(static_cast<size_t>(top) + 1);
    // Runs in file order, so the last char line for an id wins.
    for (auto& [id, g] : chars) t.glyphs[static_cast<size_t>(id)] = std::move(g);
    for (const Pair& p : pairs) {
        // Only the second character needs a glyph, because the pair is stored there. A first
        // character without one is harmless, as it never becomes the previous character while
        // printing.
        if (p.second < 0 || static_cast<size_t>(p.second) >= t.glyphs.size() || !t.glyphs[static_cast<size_t>(p.second)]) {
            engine::Log::Warning("font ", source, ": kerning pair for a character without a glyph (", p.second, ")");
            continue;
        }
        t.glyphs[static_cast<size_t>(p.second)]->kerning.emplace_back(p.first, p.amount);
    }
    *this = std::move(t);
    return true;
}

// Font -----------------------------------------------------------------------------------------------

void ZUIFont::LoadBMFont() {
    if (fontTxt.IsNull()) return;
    auto text = fontTxt.Text();
    if (!text) {
        engine::Log::Error("font ", Name(), ": descriptor ", fontTxt.path, " not found");
        return;
    }
    // The result can be ignored: a failed load has logged its reason and kept the former table.
    mFont.Load(*text, Name());
}

void ZUIFont::Awake() {
    // A table that was filled before Awake is kept and not read again.
    if (!mFont.IsValid()) LoadBMFont();
}

void ZUIFont::Update() {
    if (m_reload) {
        LoadBMFont();
        // Cleared whether or not the load worked, so a broken descriptor is reported once per
        // request and not every frame.
        m_reload = false;
    }
}

void ZUIFont::Align(std::vector<engine::Vector3>& verts, int indexOffset, Alignment alignment, int x,
                    int lineWidth) const {
    if (alignment == Alignment::Left || mFont.lineHeight < 1) return;
    // For a width of 100 and a line that ends at 60, right alignment moves it by 40 and centring
    // by 20. A line longer than the width would give a negative shift, so it stays at the left
    // edge.
    float offset = alignment == Alignment::Right ? static_cast<float>(lineWidth - x)
                                                 : static_cast<float>(lineWidth - x) * 0.5f;
    if (offset < 0) offset = 0;
    for (size_t i = static_cast<size_t>(std::max(indexOffset, 0)); i < verts.size(); ++i) verts[i].x += offset;
}

void ZUIFont::Print(std::string_view text, const engine::Color& color, std::vector<engine::Vector3>& verts,
                    std::vector<int>& triangles, std::vector<engine::Vector2>& uvs, std::vector<engine::Color>& cols,
                    float scale, bool encoding, Alignment alignment, int lineWidth) {
    PrintUnits(utf8::ToUtf16(text), color, verts, triangles, uvs, cols, scale, encoding, alignment, lineWidth);
}

// Appends four vertices, four uvs, four colours and six indices per glyph and clears none of the
// arrays, so several texts can share one mesh. The pen starts at 0, moves right in x, and lines go
// down into negative y.
void ZUIFont::PrintUnits(std::u16string_view text, const engine::Color& color, std::vector<engine::Vector3>& verts,
                         std::vector<int>& triangles, std::vector<engine::Vector2>& uvs,
                         std::vector<engine::Color>& cols, float scale, bool encoding, Alignment alignment,
                         int lineWidth) {
    if (!mFont.IsValid()) return;
    int W = 0;
    if (alignment != Alignment::Left) {
        // Without a usable line width the text is aligned within its own printed width.
        W = lineWidth >= 1 ? ZUIMath::RoundToEven(static_cast<float>(lineWidth) / scale)
                           : ZUIMath::RoundToEven(PrintedSizeUnits(text, scale, encoding).x);
    }
    // The stack is a member and is rebuilt for each call, with the text's own colour at the
    // bottom. After a colour symbol its top is the colour of the glyphs that follow.
    mColors.clear();
    mColors.push_back(color);
    engine::Color current = color;
    int x = 0, y = 0, previous = 0;
    const int lineHeight = mFont.lineHeight + mSpacingY;
    // Starts at the current end of the array, so text that was already in it is not moved by the
    // alignment.
    size_t lineStart = verts.size();
    // Factors from page pixels to texture coordinates: with a rectangle 1 wide and a page of 256
    // pixels, a glyph at x = 64 begins 0.25 from the left edge.
    const float kx = mUVRect.width / static_cast<float>(mFont.texWidth);
    const float ky = mUVRect.height / static_cast<float>(mFont.texHeight);
    const float s = scale;
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = text[i];
        if (c == '\n') {
            if (alignment != Alignment::Left) {
                // A line is shifted only once it is complete, because its width is not known
                // earlier.
                Align(verts, static_cast<int>(lineStart), alignment, static_cast<int>(static_cast<float>(x) * scale), W);
                lineStart = verts.size();
            }
            y += lineHeight;
            x = 0;
            previous = 0;
            continue;
        }
        // Other control characters take no space, but they end the kerning with the character
        // before.
        if (c < 32) {
            previous = 0;
            continue;
        }
        if (encoding && c == '{') {
            if (int n = ZUITool::ParseSymbol(text, i, &mColors); n > 0) {
                current = mColors.back();
                // The loop itself adds one more, so a symbol of 7 units moves i by 6 here. A brace
                // that starts no symbol falls through and prints as an ordinary character.
                i += static_cast<size_t>(n) - 1;
                continue;
            }
        }
        const Glyph* g = mFont.GetGlyph(c);
        // A character without a glyph takes no space, and the next one is kerned against the last
        // that was printed.
        if (!g) continue;
        if (previous != 0) x += g->GetKerning(previous);
        // With the pen at x = 10 and y = 0, scale 1, offsets 2 and 3 and a glyph of 8 x 12, the
        // quad runs from 12 to 20 across and from -3 down to -15.
        const float left = s * static_cast<float>(x + g->offsetX);
        const float right = left + s * static_cast<float>(g->width);
        const float top = -s * static_cast<float>(y + g->offsetY);
        const float bottom = top - s * static_cast<float>(g->height);
        const int n = static_cast<int>(verts.size());
        verts.insert(verts.end(), {{right, top, 0}, {right, bottom, 0}, {left, bottom, 0}, {left, top, 0}});
        // Two triangles that share the diagonal from top right to bottom left. The indices count
        // from n, so they stay right when the arrays already hold other quads.
        triangles.insert(triangles.end(), {n, n + 1, n + 2, n + 2, n + 3, n});
        const float uLeft = mUVRect.XMin() + kx * static_cast<float>(g->x);
        const float uRight = uLeft + kx * static_cast<float>(g->width);
        // Glyph rows count down from the top of the page while v counts up, hence the subtraction
        // from the upper edge.
        const float vTop = mUVRect.YMax() - ky * static_cast<float>(g->y);
        const float vBottom = vTop - ky * static_cast<float>(g->height);
        uvs.insert(uvs.end(), {{uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}, {uLeft, vTop}});
        cols.insert(cols.end(), {current, current, current, current});
        x += mSpacingX + g->advance;
        previous = c;
    }
    // The last line has no line break to trigger its alignment, so it is shifted here.
    if (alignment != Alignment::Left && lineStart < verts.size())
        Align(verts, static_cast<int>(lineStart), alignment, static_cast<int>(static_cast<float>(x) * scale), W);
}

engine::Vector2 ZUIFont::CalculatePrintedSize(std::string_view text, float scale, bool encoding) const {
    return PrintedSizeUnits(utf8::ToUtf16(text), scale, encoding);
}

engine::Vector2 ZUIFont::PrintedSizeUnits(std::u16string_view input, float scale, bool encoding) const {
    if (!mFont.IsValid() || input.empty()) return {0, 0};
    std::u16string stripped;
    std::u16string_view text = input;
    if (encoding) {
        // Symbols are taken out first, so that the loop below counts only characters that print.
        stripped = ZUITool::StripSymbols(input, true);
        text = stripped;
    }
    const int lineHeight = mFont.lineHeight + mSpacingY;
    int width = 0, widest = 0, height = 0, previous = 0;
    for (char16_t ch : text) {
        const int c = ch;
        if (c == '\n') {
            height += lineHeight;
            widest = std::max(widest, width);
            width = 0;
            previous = 0;
            continue;
        }
        if (c < 32) {
            previous = 0;
            continue;
        }
        const Glyph* g = mFont.GetGlyph(c);
        if (!g) continue;
        width += mSpacingX + g->advance + (previous != 0 ? g->GetKerning(previous) : 0);
        previous = c;
    }
    widest = std::max(widest, width);
    // The last line has no break of its own, so one line height is added: "A\nB" with a line
    // height of 20 gives 40 at scale 1.
    return {static_cast<float>(widest) / scale, static_cast<float>(height + lineHeight) / scale};
}

void ZUIFont::EndLine(std::u16string& s) {
    // A space at the end is turned into the break and so does not hang at the end of the line:
    // "one " becomes "one\n". A text of a single space keeps it.
    if (s.size() > 1 && s.back() == u' ') s.back() = u'\n';
    else s.push_back(u'\n');
}

std::string ZUIFont::WrapText(std::string_view text, float maxWidth, bool multiline, bool encoding) const {
    return utf8::FromUtf16(WrapUnits(utf8::ToUtf16(text), maxWidth, multiline, encoding));
}

// `out` holds what is settled, and the stretch from start to i is the word still being measured.
// With 10 units per character and a width of 50, "aaa bbb" settles "aaa " with 10 left. The second
// b no longer fits, so the space becomes a break and bbb is measured again on the new line, which
// gives "aaa\nbbb".
std::u16string ZUIFont::WrapUnits(std::u16string_view input, float maxWidth, bool multiline, bool encoding) const {
    std::u16string T = encoding ? ZUITool::StripSymbols(input, false) : std::u16string(input);
    const int W = ZUIMath::RoundToEven(maxWidth);
    // A width that rounds below 1 means no wrapping.
    if (W < 1) return T;
    const size_t L = T.size();
    std::u16string out;
    out.reserve(L + 8);
    size_t start = 0;
    // Wide enough that a huge width and a negative glyph width cannot overflow it.
    long long remaining = W;
    int previous = 0;
    bool lineIsEmpty = true;
    size_t i = 0;
    for (; i < L; ++i) {
        const int ch = T[i];
        if (ch == '\n') {
            // A single-line text ends at its first line break; the word before it is still added
            // after the loop.
            if (!multiline) break;
            if (start < i) out.append(T, start, i - start + 1);
            else out.push_back(u'\n');
            previous = 0;
            lineIsEmpty = true;
            start = i + 1;
            remaining = W;
            continue;
        }
        // The first space after a word settles the word together with that space. Further spaces
        // in a row count as the start of the next word.
        if (start < i && previous != ' ' && ch == ' ') {
            out.append(T, start, i - start + 1);
            lineIsEmpty = false;
            start = i + 1;
            previous = ' ';
        }
        if (encoding && ch == '{') {
            // Colour symbols stay in the text but take no width. "{color}" has 7 units and the
            // form with a value 16, and the loop adds the last step itself.
            if (i + 6 < L && T.compare(i, 7, u"{color}") == 0) {
                i += 6;
                continue;
            }
            if (i + 15 < L && T.compare(i, 7, u"{color:") == 0 && T[i + 15] == u'}') {
                i += 15;
                continue;
            }
        }
        const Glyph* g = mFont.GetGlyph(ch);
        if (!g) continue;
        const long long w = static_cast<long long>(mSpacingX) + g->advance + (previous != 0 ? g->GetKerning(previous) : 0);
        if (remaining - w >= 0) {
            remaining -= w;
            previous = ch;
            continue;
        }
        // The line has no settled word to break after, so an overlong word is cut at this point. A
        // single-line text simply ends here.
        if (lineIsEmpty || !multiline) {
            if (start < i) out.append(T, start, i - start);
            if (!multiline) return out;
            EndLine(out);
            start = ch == ' ' ? i + 1 : i;
            previous = 0;
            lineIsEmpty = true;
            remaining = W;
            continue;
        }
        EndLine(out);
        previous = 0;
        lineIsEmpty = true;
        remaining = W;
        // A settled word always ends in a space, so start is at least 1 here and the subtraction
        // cannot wrap round.
        i = start - 1; // the pending word is measured again on the new line
    }
    // The last word has no space after it to settle it, so it is added here.
    if (start < i) out.append(T, start, i - start);
    return out;
}
