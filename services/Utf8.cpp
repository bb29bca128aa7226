/*
 * Converts between UTF-8 and UTF-16 and checks, repairs, measures and masks UTF-8 text. Next is
 * the decoder behind every function that reads UTF-8 sequences, so they agree on what counts as
 * malformed; Append is its counterpart for writing. Next moves the caller's index forward by at
 * least one byte, which is what lets the loops end on any input.
 */
#include "services/Utf8.h"

namespace utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing past it; bad input yields U+FFFD and skips
// only the bytes that could have started a valid sequence.
char32_t Next(std::string_view s, size_t& i) {
    // The index must be inside the text; callers test this in their loop conditions.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int need = 0;
    char32_t cp = 0;
    // Allowed range for the second byte only. Some lead bytes narrow it below, to refuse overlong
    // forms, surrogates and values above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F; // no encoded surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        // Stray continuation bytes, C0, C1 and F5 upwards cannot start a sequence, so one byte is
        // skipped.
        ++i;
        return kReplacement;
    }
    size_t j = i + 1;
    for (int k = 0; k < need; ++k, ++j) {
        if (j >= s.size()) {
            i = j;
            return kReplacement;
        }
        const auto b = static_cast<unsigned char>(s[j]);
        if (b < lo || b > hi) {
            // The offending byte is left unread, as it may start a character of its own: E2 82 41
            // gives U+FFFD and then "A".
            i = j;
            return kReplacement;
        }
        // Later continuation bytes have the full range again.
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
    }
    i = j;
    return cp;
}

// Does no checking, so the caller must pass a code point up to U+10FFFF that is no surrogate.
// U+20AC is written as E2 82 AC.
void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: a decoded unit uses up at least one byte, and a pair uses four.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = Next(text, i);
        if (cp >= 0x10000) {
            // Taking off 0x10000 leaves 20 bits, ten for each half: U+1F600 becomes D83D DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t u = text[i];
        // The length test comes before the look at the next unit, so a high surrogate at the very
        // end counts as unpaired.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            Append(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            Append(out, kReplacement);
        } else {
            Append(out, u);
        }
    }
    return out;
}

bool IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t start = i;
        char32_t cp = Next(text, i);
        // U+FFFD can also stand in the text itself, as EF BF BD. The length alone does not tell
        // the two apart, since a cut-off four-byte sequence can also span three bytes, so the
        // bytes are compared.
        if (cp == kReplacement && !(i - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD")) return false;
    }
    return true;
}

std::string Sanitize(std::string_view text) {
    if (IsValid(text)) return std::string(text);
    std::string out;
    // A replacement takes three bytes and may be longer than what it replaces; the string grows if
    // the spare room runs out.
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) Append(out, Next(text, i));
    return out;
}

size_t Utf16Length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size();) n += Next(text, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string XorUtf16Units(std::string_view text, std::uint8_t mask) {
    // At most three bytes out per byte in (a stray byte becomes U+FFFD). Short texts (masked
    // amounts) go through the stack so the result can stay in the string's own buffer.
    constexpr size_t kShort = 32;
    char small[kShort * 3];
    std::string out;
    // Longer texts are written straight into the result, sized for the worst case and cut to the
    // real length at the end.
    if (text.size() > kShort) out.assign(text.size() * 3, '\0');
    char* const begin = text.size() > kShort ? out.data() : small;
    char* dst = begin;
    const auto* src = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    std::string wide;
    for (size_t i = 0; i < n;) {
        const unsigned b = src[i];
        unsigned cp;
        // Code points below 0x100 (ASCII and the two-byte forms led by C2 or C3) stay below 0x100
        // and are written directly; everything else takes the general path.
        if (b < 0x80) {
            cp = b;
            ++i;
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < n && (src[i + 1] & 0xC0) == 0x80) {
            // C3 A9 is 0xE9; with a mask of 0x55 it becomes 0xBC and is written as C2 BC.
            cp = ((b & 0x1F) << 6) | (src[i + 1] & 0x3F);
            i += 2;
        } else {
            char32_t c = Next(text, i);
            // Outside the basic plane the mask applies to each surrogate, not to the code point,
            // so the pair is split, masked and joined again.
            if (c >= 0x10000) {
                char32_t v = c - 0x10000;
                char32_t high = (0xD800 + (v >> 10)) ^ mask;
                char32_t low = (0xDC00 + (v & 0x3FF)) ^ mask;
                c = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
            } else {
                c ^= mask;
            }
            wide.clear();
            Append(wide, c);
            for (char ch : wide) *dst++ = ch;
            continue;
        }
        const unsigned x = cp ^ mask;
        if (x < 0x80) {
            *dst++ = static_cast<char>(x);
        } else {
            dst[0] = static_cast<char>(0xC0 | (x >> 6));
            dst[1] = static_cast<char>(0x80 | (x & 0x3F));
            dst += 2;
        }
    }
    if (begin == small) return std::string(small, static_cast<size_t>(dst - small));
    out.resize(static_cast<size_t>(dst - begin));
    return out;
}

std::string Printable(std::string_view text) {
    std::string out(text);
    // The cast matters where char is signed: without it, bytes from 0x80 up would be negative and
    // multi-byte characters would turn into question marks.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

} // namespace utf8
