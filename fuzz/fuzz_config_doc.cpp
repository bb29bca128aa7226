// The tables' XML reader on arbitrary bytes (a downloaded table is outside input): it either
// refuses the text or yields elements whose names, values and subtrees all lie inside it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/config/ConfigDoc.h"

namespace {

#define FUZZ_CHECK(cond) \
    do {                 \
        if (!(cond)) __builtin_trap(); \
    } while (0)

bool Inside(const std::string& text, std::string_view view) {
    if (view.empty()) return true;
    return view.data() >= text.data() && view.data() + view.size() <= text.data() + text.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ConfigDocument doc;
    try {
        doc.Parse(text);
    } catch (const ConfigXmlSyntaxError& e) {
        FUZZ_CHECK(e.Line() >= 1);
        return 0;
    }
    const auto& elements = doc.Elements();
    FUZZ_CHECK(!elements.empty());
    FUZZ_CHECK(elements.front().descendants == elements.size() - 1); // one root holds the rest
    for (size_t i = 0; i < elements.size(); ++i) {
        const ConfigElement& e = elements[i];
        FUZZ_CHECK(!e.name.empty() && Inside(text, e.name));
        FUZZ_CHECK(i + 1 + e.descendants <= elements.size());
        FUZZ_CHECK(e.offset < text.size() && text[e.offset] == '<');
        FUZZ_CHECK(doc.LineAt(text, e.offset) >= 1);
        ConfigNode node(&e);
        for (const ConfigAttrSpan& a : node.attributes()) {
            FUZZ_CHECK(!a.name.empty() && Inside(text, a.name) && Inside(text, a.value));
            FUZZ_CHECK(node.attribute(a.name));
        }
        // A subtree nests inside its parent's.
        for (const ConfigElement* c = node.below_begin(); c != node.below_end(); ++c)
            FUZZ_CHECK(c + 1 + c->descendants <= node.below_end());
    }
    return 0;
}
