/*
 * Reads the XML of a configuration table in one pass into two flat lists, elements in document
 * order and their attributes, with decoded values written back into the caller's own text. Each
 * element knows where its attributes begin and how many elements lie inside it, which stands in
 * for a tree. Byte classes decide what belongs to a name or a value; with SSE2 sixteen bytes are
 * tested at once and plain loops finish the rest. A syntax error is thrown with its line, which
 * LineAt finds by adding back the line breaks that decoding removed.
 */
#include "data/config/ConfigDoc.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bits, because a byte can be in several classes: a letter both starts and continues a name, and a
// tab is white space and also stops a value.
enum : unsigned char { kSpace = 1, kNameStart = 2, kName = 4, kValueStop = 8 };

constexpr std::array<unsigned char, 256> MakeClasses() {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        unsigned char v = 0;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') v |= kSpace;
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (alpha || c == '_' || c == ':' || c >= 0x80) v |= kNameStart | kName;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') v |= kName;
        // Where the quick scan of a value stops: either quote, an entity, or white space that
        // reads as a plain space.
        if (c == '"' || c == '\'' || c == '&' || c == '\t' || c == '\r' || c == '\n') v |= kValueStop;
        t[static_cast<size_t>(c)] = v;
    }
    return t;
}

constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

// The cast comes first because a plain char may be negative for bytes of 0x80 and up and would
// index before the table.
inline bool Is(char c, unsigned char cls) { return (kClasses[static_cast<unsigned char>(c)] & cls) != 0; }

#if defined(__SSE2__)
// Names and values run a dozen bytes or more: sixteen at a time, with a plain loop for the tail.
inline __m128i Eq(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
// Only strict comparisons are used, so each bound moves out by one. The bytes compare as signed,
// so those of 0x80 and up are negative and fall below both ranges used here.
inline __m128i Between(__m128i v, char lo, char hi) {
    return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(lo - 1))),
                         _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(hi + 1))));
}
// The mask must not be zero: __builtin_ctz has no defined result for it.
inline unsigned FirstSet(unsigned mask) { return static_cast<unsigned>(__builtin_ctz(mask)); }

inline __m128i Load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline unsigned Mask16(__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }

// A bit for each name character of the sixteen bytes.
inline unsigned NameMask16(__m128i v) {
    const __m128i high = _mm_cmplt_epi8(v, _mm_setzero_si128()); // bytes of 0x80 and up
    // Setting bit 0x20 folds 'A' (0x41) onto 'a' (0x61), so one range covers both cases; no byte
    // but a letter lands in it.
    const __m128i alpha = Between(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
    const __m128i punct = _mm_or_si128(_mm_or_si128(Eq(v, '_'), Eq(v, ':')), _mm_or_si128(Eq(v, '-'), Eq(v, '.')));
    return Mask16(_mm_or_si128(_mm_or_si128(high, alpha), _mm_or_si128(Between(v, '0', '9'), punct)));
}

// Name characters at p, up to 16; p + 16 must be inside the text.
inline unsigned NameRun16(const char* p) {
    // The inverted mask is cut to its sixteen real bits. For bytes that begin with id= the bits 0
    // and 1 are names, the first stop is bit 2, and the run is 2.
    const unsigned stop = ~NameMask16(Load16(p)) & 0xFFFFu;
    return stop ? FirstSet(stop) : 16;
}

// A bit for each byte that a value cannot hold as it is: either quote, an entity, or white
// space that reads as a plain space.
inline unsigned ValueStops16(__m128i v) {
    const __m128i quotes = _mm_or_si128(Eq(v, '"'), Eq(v, '\''));
    const __m128i other = _mm_or_si128(_mm_or_si128(Eq(v, '&'), Eq(v, '\t')), _mm_or_si128(Eq(v, '\r'), Eq(v, '\n')));
    return Mask16(_mm_or_si128(quotes, other));
}

// Bytes before the first that ends the quick scan of a value, up to 16.
inline unsigned ValueRun16(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i quotes = _mm_or_si128(Eq(v, '"'), Eq(v, '\''));
    const __m128i other = _mm_or_si128(_mm_or_si128(Eq(v, '&'), Eq(v, '\t')), _mm_or_si128(Eq(v, '\r'), Eq(v, '\n')));
    const unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(quotes, other)));
    return stop ? FirstSet(stop) : 16;
}
#endif

// Writes a code point as UTF-8; false for one no text may hold.
bool PutUtf8(std::uint32_t cp, char*& w) {
    // Zero, surrogates and values past 0x10FFFF are refused before anything is written, so w has
    // not moved on false.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp < 0x80) {
        *w++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *w++ = static_cast<char>(0xC0 | (cp >> 6));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *w++ = static_cast<char>(0xE0 | (cp >> 12));
        *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | (cp >> 18));
        *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return true;
}

// Walks the text once, with p_ as the read position and open_ as the stack of unclosed elements.
// The lists belong to the caller, and a failure leaves them as far as they were filled.
class Parser {
public:
    Parser(const ConfigDocument& doc, std::string& text, std::vector<ConfigElement>& elements,
           std::vector<ConfigAttrSpan>& attrs, std::vector<ConfigDocument::LostBreaks>& lost,
           std::vector<std::uint32_t>& open)
        : doc_(doc), begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), elements_(elements),
          attrs_(attrs), lost_(lost), open_(open) {}

    void Run() {
        // The byte order mark is passed over by moving p_ alone; begin_ stays, so offsets still
        // count from the first byte of the text.
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        bool root_done = false;
        for (;;) {
            char* lt = FindTagStart(p_);
            char* stop = lt ? lt : end_;
            // Text content is of no use to the tables; outside the root only white space is allowed.
            if (open_.empty())
                for (const char* q = p_; q != stop; ++q)
                    if (!Is(*q, kSpace)) Fail(q, "text outside the document element");
            if (!lt) break;
            p_ = lt;
            if (end_ - p_ < 2) Fail(p_, "unexpected end of document");
            const char c = p_[1];
            if (c == '/') {
                EndTag();
                if (open_.empty()) root_done = true;
            } else if (c == '!') {
                Declaration(root_done);
            } else if (c == '?') {
                SkipPast(p_ + 2, "?>", "unterminated processing instruction");
            } else {
                if (root_done || (open_.empty() && !elements_.empty())) Fail(p_, "a second document element");
                StartTag();
                if (open_.empty()) root_done = true;
            }
        }
        if (!open_.empty()) {
            const ConfigElement& e = elements_[open_.back()];
            Fail(end_, "element \"" + std::string(e.name) + "\" is not closed");
        }
        if (elements_.empty()) Fail(end_, "no document element");
        // Set only now, because attrs_ may move its storage while it grows, and a pointer taken
        // earlier would dangle.
        for (ConfigElement& e : elements_) e.attrs = attrs_.data() + e.first_attr;
    }

private:
    // The next '<' from p, or none: between the rows of a table there is only a line break and
    // the indentation, so one look at sixteen bytes nearly always finds it.
    char* FindTagStart(char* p) const {
#if defined(__SSE2__)
        if (end_ - p >= 16) {
            const unsigned at = Mask16(Eq(Load16(p), '<'));
            if (at != 0) return p + FirstSet(at);
            p += 16;
        }
#endif
        return static_cast<char*>(std::memchr(p, '<', static_cast<size_t>(end_ - p)));
    }

    [[noreturn]] void Fail(const char* at, const std::string& what) const {
        const size_t offset = static_cast<size_t>(std::min<const char*>(at, end_) - begin_);
        // Counted through the document and not from the text alone, since values already decoded
        // may have lost line breaks.
        const int line = doc_.LineAt(std::string_view(begin_, static_cast<size_t>(end_ - begin_)), offset);
        throw ConfigXmlSyntaxError(line, what);
    }

    void SkipPast(const char* from, std::string_view marker, const char* what) {
        std::string_view rest(from, static_cast<size_t>(end_ - from));
        const size_t at = rest.find(marker);
        if (at == std::string_view::npos) Fail(p_, what);
        p_ = const_cast<char*>(from) + at + marker.size();
    }

    std::string_view Name(const char* what) {
        char* p = p_;
        char* const end = end_;
        if (p == end || !Is(*p, kNameStart)) Fail(p, std::string("expected ") + what);
        ++p;
#if defined(__SSE2__)
        while (end - p >= 16) {
            const unsigned n = NameRun16(p);
            p += n;
            // A run shorter than sixteen ended on a byte that is no name character, so the plain
            // loop below stops at once; it has work only in the last bytes of the text.
            if (n < 16) break;
        }
#endif
        while (p != end && Is(*p, kName)) ++p;
        std::string_view name(p_, static_cast<size_t>(p - p_));
        p_ = p;
        return name;
    }

    void SkipSpace() {
        char* p = p_;
        char* const end = end_;
        while (p != end && Is(*p, kSpace)) ++p;
        p_ = p;
    }

    void Declaration(bool root_done) {
        std::string_view rest(p_, static_cast<size_t>(end_ - p_));
        if (rest.starts_with("<!--")) {
            // The search begins after the four opening characters, so their dashes cannot also
            // serve as the closing ones.
            SkipPast(p_ + 4, "-->", "unterminated comment");
        } else if (rest.starts_with("<![CDATA[")) {
            if (open_.empty()) Fail(p_, "character data outside the document element");
            SkipPast(p_ + 9, "]]>", "unterminated character data");
        } else if (rest.starts_with("<!DOCTYPE")) {
            if (root_done || !elements_.empty()) Fail(p_, "a doctype after the document element");
            // Brackets of an internal subset nest; quoted text may hold anything.
            int depth = 0;
            // A '>' ends the doctype only outside brackets: those of declarations in an internal
            // subset are met at depth 1 and passed over.
            for (const char* q = p_ + 9; q != end_; ++q) {
                if (*q == '"' || *q == '\'') {
                    const char* close = static_cast<const char*>(std::memchr(q + 1, *q, static_cast<size_t>(end_ - q - 1)));
                    if (!close) break;
                    q = close;
                } else if (*q == '[') {
                    ++depth;
                } else if (*q == ']') {
                    --depth;
                } else if (*q == '>' && depth <= 0) {
                    p_ = const_cast<char*>(q) + 1;
                    return;
                }
            }
            Fail(p_, "unterminated doctype");
        } else {
            Fail(p_, "unknown markup after \"<!\"");
        }
    }

    void StartTag() {
        const char* tag_start = p_;
        ++p_;
        const std::string_view name = Name("an element name");
        // The element is added only after its attributes, but no other element is added in
        // between, so this is already its index.
        const size_t index = elements_.size();
        if (index >= std::numeric_limits<std::uint32_t>::max() || attrs_.size() >= std::numeric_limits<std::uint32_t>::max())
            Fail(tag_start, "too many elements");
        const auto first_attr = static_cast<std::uint32_t>(attrs_.size());
        PlainAttributes();
        for (;;) {
            // Kept to see whether white space was passed: a second attribute directly after the
            // closing quote of the first is refused, while '>' and "/>" may follow at once.
            const char* before = p_;
            SkipSpace();
            if (p_ == end_) Fail(tag_start, "unterminated start tag of \"" + std::string(name) + "\"");
            if (*p_ == '>') {
                ++p_;
                Push(name, tag_start, first_attr);
                open_.push_back(static_cast<std::uint32_t>(index));
                return;
            }
            if (*p_ == '/') {
                if (end_ - p_ < 2 || p_[1] != '>') Fail(p_, "expected \"/>\"");
                p_ += 2;
                Push(name, tag_start, first_attr);
                return;
            }
            if (p_ == before) Fail(p_, "expected white space before an attribute");
            Attribute();
            PlainAttributes();
        }
    }

#if defined(__SSE2__)
    // The shape nearly every attribute of the tables has, ` name="value"` with a short name and
    // nothing to decode, read with the position kept in a register. Anything else (other white
    // space, single quotes, entities, the end of the tag, the last bytes of the text) stops it
    // with the position before that attribute, for the general path to read as always.
    void PlainAttributes() {
        char* p = p_;
        char* const end = end_;
        // The positions of '=' and the closing quote come from plain comparisons, so each
        // attribute waits on little; the checks of the bytes before them only confirm.
        while (end - p >= 64 && *p == ' ') {
            char* const name = p + 1;
            // The 64 bytes tested above cover the loads up to the value's first sixteen bytes:
            // with the longest name of 31 the value begins at p + 34 and the load ends at p + 50.
            const __m128i n0 = Load16(name);
            const __m128i n1 = Load16(name + 16);
            const unsigned eq = Mask16(Eq(n0, '=')) | Mask16(Eq(n1, '=')) << 16;
            if (eq == 0) break;
            const unsigned len = FirstSet(eq);
            // A bit for each byte of the name: a length of 4 gives binary 1111, and all of them
            // must be set in names.
            const unsigned want = (1u << len) - 1; // len < 32
            const unsigned names = NameMask16(n0) | NameMask16(n1) << 16;
            if (len == 0 || (names & want) != want || !Is(name[0], kNameStart) || name[len + 1] != '"') break;
            char* const value = name + len + 2;
            const __m128i v0 = Load16(value);
            const unsigned quote = Mask16(Eq(v0, '"'));
            char* v;
            if (quote != 0) {
                const unsigned vlen = FirstSet(quote);
                // An entity, an apostrophe or white space to rewrite before the closing quote
                // leaves the whole attribute to the general path.
                if (ValueStops16(v0) & ((1u << vlen) - 1)) break;
                v = value + vlen;
            } else {
                v = value;
                for (;;) {
                    if (end - v < 16) break;
                    const unsigned n = ValueRun16(v);
                    v += n;
                    if (n < 16) break;
                }
                // The scan also stops on bytes other than the double quote; nothing has been
                // stored by then, so the general path can start this attribute afresh.
                if (end - v < 16 || *v != '"') break;
            }
            attrs_.push_back({{name, len}, {value, static_cast<size_t>(v - value)}});
            p = v + 1;
        }
        p_ = p;
    }
#else
    void PlainAttributes() {}
#endif

    // Call it when the attributes are complete, since the count is whatever was added after
    // first_attr. The attribute pointer stays null until Run has finished.
    void Push(std::string_view name, const char* at, std::uint32_t first_attr) {
        elements_.push_back({name, nullptr, first_attr, static_cast<std::uint32_t>(attrs_.size() - first_attr), 0,
                             static_cast<std::uint32_t>(at - begin_)});
    }

    void Attribute() {
        const std::string_view name = Name("an attribute name");
        SkipSpace();
        if (p_ == end_ || *p_ != '=') Fail(p_, "expected \"=\" after attribute \"" + std::string(name) + "\"");
        ++p_;
        SkipSpace();
        if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) Fail(p_, "attribute \"" + std::string(name) + "\" is not quoted");
        const char quote = *p_++;
        char* value = p_;
        {
            char* p = p_;
            char* const end = end_;
#if defined(__SSE2__)
            while (end - p >= 16) {
                const unsigned n = ValueRun16(p);
                p += n;
                if (n < 16) break;
            }
#endif
            while (p != end && !Is(*p, kValueStop)) ++p;
            p_ = p;
        }
        if (p_ != end_ && *p_ == quote) {
            attrs_.push_back({name, {value, static_cast<size_t>(p_ - value)}});
            ++p_;
            return;
        }
        // Entities or white space to rewrite: decode in place behind the read position.
        char* w = p_;
        // Line breaks that became spaces. A lone carriage return is not counted, as LineAt counts
        // only line feeds.
        std::uint32_t breaks = 0;
        for (;;) {
            if (p_ == end_) Fail(value, "unterminated value of attribute \"" + std::string(name) + "\"");
            const char c = *p_;
            if (c == quote) break;
            if (c == '&') {
                Entity(w);
            } else if (c == '\r') {
                *w++ = ' ';
                ++p_;
                if (p_ != end_ && *p_ == '\n') {
                    ++p_; // one line break, one space
                    ++breaks;
                }
            } else if (c == '\t' || c == '\n') {
                breaks += c == '\n';
                *w++ = ' ';
                ++p_;
            } else {
                *w++ = c;
                ++p_;
            }
        }
        attrs_.push_back({name, {value, static_cast<size_t>(w - value)}});
        if (breaks > 0) {
            // Decoding can shorten the value, so old bytes may remain between w and p_, and LineAt
            // still sees their line feeds. For a five-byte entity, a line feed and a letter, three
            // bytes are written over seven, the line feed at index 5 survives and nothing is lost;
            // without the entity the space overwrites it and one is recorded.
            const auto kept = static_cast<std::uint32_t>(std::count(w, p_, '\n'));
            if (breaks > kept) lost_.push_back({static_cast<std::uint32_t>(p_ - begin_), breaks - kept});
        }
        ++p_;
    }

    // Decodes the entity at p_ into w; one it does not know stays as written.
    void Entity(char*& w) {
        const char* semi = nullptr;
        // The semicolon must come within 12 bytes of the '&', so a bare '&' in a long value costs
        // little.
        for (const char* q = p_ + 1; q != end_ && q - p_ <= 12; ++q)
            if (*q == ';') {
                semi = q;
                break;
            }
        if (semi) {
            const std::string_view body(p_ + 1, static_cast<size_t>(semi - p_ - 1));
            char named = 0;
            if (body == "lt") named = '<';
            else if (body == "gt") named = '>';
            else if (body == "amp") named = '&';
            else if (body == "quot") named = '"';
            else if (body == "apos") named = '\'';
            if (named) {
                *w++ = named;
                p_ = const_cast<char*>(semi) + 1;
                return;
            }
            if (body.size() >= 2 && body[0] == '#') {
                // Only a small x marks hexadecimal; with a capital X the digits fail and the
                // reference stays as written.
                const bool hex = body[1] == 'x';
                std::string_view digits = body.substr(hex ? 2 : 1);
                std::uint32_t cp = 0;
                bool ok = !digits.empty();
                for (char d : digits) {
                    int v = -1;
                    if (d >= '0' && d <= '9') v = d - '0';
                    else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
                    else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
                    // Checked before each multiplication, so cp never exceeds 0x10FFFF x 16 + 15
                    // and cannot wrap in 32 bits.
                    if (v < 0 || cp > 0x10FFFF) {
                        ok = false;
                        break;
                    }
                    cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
                }
                // A reference is never longer than what it decodes to, so writing stays behind reading.
                char* start = w;
                if (ok && PutUtf8(cp, w)) {
                    p_ = const_cast<char*>(semi) + 1;
                    return;
                }
                // An undecoded reference falls through: only its '&' is copied below, and the
                // caller's loop takes the rest as plain bytes.
                w = start;
            }
        }
        *w++ = *p_++;
    }

    void EndTag() {
        const char* tag_start = p_;
        // Nearly always "</name>" for the open element: its name and the '>' right after it.
        if (!open_.empty()) {
            ConfigElement& open = elements_[open_.back()];
            const size_t n = open.name.size();
            // For a three-letter name the '>' is at p_[5] and six bytes are consumed. The length
            // test comes first, as p_[n + 2] must lie inside the text.
            if (static_cast<size_t>(end_ - p_) > n + 2 && p_[n + 2] == '>' &&
                ConfigSameName(open.name, std::string_view(p_ + 2, n))) {
                p_ += n + 3;
                // Everything added after the element lies inside it: with index 2 and 7 elements
                // so far, 7 - 2 - 1 = 4.
                open.descendants = static_cast<std::uint32_t>(elements_.size() - open_.back() - 1);
                open_.pop_back();
                return;
            }
        }
        // The slower way also takes white space before the '>' and words the errors; the stack and
        // the count end up the same.
        p_ += 2;
        const std::string_view name = Name("an element name after \"</\"");
        SkipSpace();
        if (p_ == end_ || *p_ != '>') Fail(p_, "expected \">\" to end \"</" + std::string(name) + "\"");
        ++p_;
        if (open_.empty()) Fail(tag_start, "end tag \"" + std::string(name) + "\" without a start tag");
        ConfigElement& e = elements_[open_.back()];
        if (!ConfigSameName(e.name, name))
            Fail(tag_start, "end tag \"" + std::string(name) + "\" does not match \"" + std::string(e.name) + "\"");
        e.descendants = static_cast<std::uint32_t>(elements_.size() - open_.back() - 1);
        open_.pop_back();
    }

    const ConfigDocument& doc_;
    const char* begin_;
    char* p_;
    char* end_;
    std::vector<ConfigElement>& elements_;
    std::vector<ConfigAttrSpan>& attrs_;
    std::vector<ConfigDocument::LostBreaks>& lost_;
    std::vector<std::uint32_t>& open_; // the elements not closed yet, innermost last
};

} // namespace

namespace {

// Storage kept between documents, one set per thread, so tables read one after another need not
// allocate again. Only the capacity matters; leftover contents are cleared before use.
struct SpareLists {
    std::vector<ConfigElement> elements;
    std::vector<ConfigAttrSpan> attrs;
    std::vector<std::uint32_t> open;
};
thread_local SpareLists spare_lists;

} // namespace

ConfigDocument::ConfigDocument() {
    // The spare lists are taken, not shared: a second document alive on the same thread finds what
    // this one left there and grows its own.
    elements_.swap(spare_lists.elements);
    attrs_.swap(spare_lists.attrs);
    elements_.clear();
    attrs_.clear();
}

ConfigDocument::~ConfigDocument() {
    // The larger lists stay for the next document.
    if (elements_.capacity() > spare_lists.elements.capacity()) spare_lists.elements.swap(elements_);
    if (attrs_.capacity() > spare_lists.attrs.capacity()) spare_lists.attrs.swap(attrs_);
}

void ConfigDocument::Parse(std::string& text) {
    elements_.clear();
    attrs_.clear();
    lost_.clear();
    // Offsets are kept in 32 bits, so longer text is refused before any is taken.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max())
        throw ConfigXmlSyntaxError(1, "document too large");
    // The tables run about one element per 80 bytes and four attributes to an element.
    elements_.reserve(text.size() / 64 + 4);
    // A text of 64000 bytes reserves 1004 elements and 4004 attributes; a denser one only makes
    // the lists grow.
    attrs_.reserve(text.size() / 16 + 4);
    std::vector<std::uint32_t>& open = spare_lists.open;
    // A parse that threw can have left entries here.
    open.clear();
    Parser(*this, text, elements_, attrs_, lost_, open).Run();
}

int ConfigDocument::LineAt(std::string_view text, std::size_t offset) const {
    offset = std::min(offset, text.size());
    long long line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
    for (const LostBreaks& l : lost_)
        if (l.offset < offset) line += l.count;
    return static_cast<int>(std::min<long long>(line, std::numeric_limits<int>::max()));
}
