/*
 * Parses and writes colour markup, measures control rectangles, and calls a component method by
 * name when a UI event arrives. The 8-bit and 16-bit text functions forward to shared templates,
 * so both follow the same rules. An event goes from ZUIControlEventInvoke, which finds the
 * component, to ObjectFunctionInvoke, which checks the method's signature before calling it. No
 * state is kept between calls: the colour stack belongs to the caller and is handed to each
 * ParseSymbol call.
 */
#include "ui/ZUITool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "ui/ZUIMath.h"

#include <cstdio>
#include <exception>

namespace {
// By the name of the component's own type or of any type it derives from.
engine::Component* FindByTypeName(engine::GameObject& g, const std::string& name) {
    for (const auto& c : g.Components()) {
        // A component marked for destruction can still be in the list, so it is passed over. When
        // several components match, the first in list order gets the event.
        if (c->IsDestroyPending()) continue;
        // Climbing from the run-time type to its bases lets a control name a base type and still
        // reach a component of a derived one.
        for (const engine::TypeInfo* t = &c->GetType(); t; t = t->base)
            if (t->name == name) return c.get();
    }
    return nullptr;
}

void Fail(const std::string& message, const std::string& functionName) {
    engine::Log::Warning(message);
    engine::Log::Warning("functionName:", functionName);
}
} // namespace

void ZUITool::ZUIControlEventInvoke(ZUIControl* control, const ZUIEvent& params) {
    if (!control) return;
    engine::GameObject* target = control->invokeObject.Get();
    if (!target) {
        engine::Log::Warning("UI event of ", control->Name(), ": no object to invoke");
        return;
    }
    engine::Component* component = FindByTypeName(*target, control->componentName);
    if (!component) {
        // The call then has nothing to call on: reported as every failed call is.
        Fail("UI event of " + control->Name() + ": no component " + control->componentName + " on " + target->name,
             control->invokeFunctionName);
        return;
    }
    ObjectFunctionInvoke(component, control->invokeFunctionName, params);
}

void ZUITool::ObjectFunctionInvoke(engine::Component* obj, const std::string& functionName, const ZUIEvent& params) {
    if (!obj) {
        Fail("no object to call", functionName);
        return;
    }
    const engine::MethodInfo* method = obj->GetType().FindMethod(functionName);
    if (!method) {
        Fail("no method " + functionName + " on " + obj->GetType().name, functionName);
        return;
    }
    // The argument travels as std::any, so the compiler cannot check its type; it is checked here
    // instead. The null test on arg_type has to come before the dereference.
    if (method->arity != 1 || !method->arg_type || *method->arg_type != typeid(ZUIEvent)) {
        Fail("method " + functionName + " of " + obj->GetType().name + " does not take a UI event", functionName);
        return;
    }
    // An exception thrown by the called method ends here as a warning. The second handler is for
    // thrown values that do not derive from std::exception.
    try {
        // The any holds a copy of the event, so the method works on that copy and not on the
        // caller's const object.
        std::any arg = params;
        obj->CallMethod(functionName, &arg);
    } catch (const std::exception& e) {
        Fail(e.what(), functionName);
    } catch (...) {
        Fail("unknown failure in " + functionName, functionName);
    }
}

// Colour markup ---------------------------------------------------------------------------------

namespace {
// Markup is plain ASCII, so one routine serves UTF-8 bytes and UTF-16 units alike.
template <class Ch> bool MatchesAt(std::basic_string_view<Ch> text, size_t index, const char* flag) {
    // The bound is tested for each character before it is read, so a text that ends in the middle
    // of a flag gives false.
    for (size_t k = 0; flag[k]; ++k)
        if (index + k >= text.size() || text[index + k] != static_cast<Ch>(flag[k])) return false;
    return true;
}

// Digits beyond the end of the text count as 15. The text "80" at offset 0 gives red 8 * 16 + 0 =
// 128, or about 0.5, and the other three channels 255 / 255 = 1.
template <class Ch> engine::Color ParseColorT(std::basic_string_view<Ch> text, size_t offset) {
    float ch[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const size_t at = offset + 2 * static_cast<size_t>(i);
        const int hi = at < text.size() ? ZUIMath::HexToDecimal(static_cast<char32_t>(text[at])) : 15;
        const int lo = at + 1 < text.size() ? ZUIMath::HexToDecimal(static_cast<char32_t>(text[at + 1])) : 15;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

template <class Ch> int ParseSymbolT(std::basic_string_view<Ch> text, size_t index, std::vector<engine::Color>* colors) {
    const size_t length = text.size();
    // The shortest markup has 7 characters, so its last one is at index + 6; with fewer left there
    // is nothing to match.
    if (index + 6 >= length) return 0;
    if (MatchesAt(text, index, ZUITool::colorEndFlag)) {
        // The guard keeps the base colour on the stack. A surplus end flag still returns 7, so it
        // is consumed as markup without removing a colour.
        if (colors && colors->size() > 1) colors->pop_back();
        return 7;
    }
    // The begin flag fills positions 0 to 6, the digits 7 to 14 and the closing brace 15. Only the
    // flag and the brace decide whether this is markup; the eight characters between them are not
    // tested.
    if (index + 15 >= length || !MatchesAt(text, index, ZUITool::colorBeginFlag) ||
        text[index + 15] != static_cast<Ch>('}'))
        return 0;
    if (colors) {
        engine::Color c = ParseColorT(text, index + 7);
        // Alpha comes from the top of the stack: over a colour with alpha 0.5, "{color:FF0000FF}"
        // pushes red with alpha 0.5. An empty stack gives 1.
        c.a = colors->empty() ? 1.0f : colors->back().a;
        colors->push_back(c);
    }
    return 16;
}

template <class Ch> std::basic_string<Ch> StripSymbolsT(std::basic_string_view<Ch> text, bool romveColor) {
    std::basic_string<Ch> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by a lower-case n is converted, and the extra step skips that
        // n. A lone backslash, even as the last character, is copied unchanged.
        if (text[i] == static_cast<Ch>('\\') && i + 1 < text.size() && text[i + 1] == static_cast<Ch>('n')) {
            out.push_back(static_cast<Ch>('\n'));
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    if (!romveColor) return out;
    for (size_t i = 0; i < out.size();) {
        if (out[i] == static_cast<Ch>('{')) {
            // Passing no stack makes the parser only measure the markup.
            if (int n = ParseSymbolT(std::basic_string_view<Ch>(out), i, nullptr); n > 0) {
                out.erase(i, static_cast<size_t>(n));
                // The index stays put because the text after the erased part has moved down to it.
                // In "{color:FF0000FF}{color}ok", 16 and then 7 characters go at index 0, leaving
                // "ok".
                continue;
            }
        }
        ++i;
    }
    return out;
}

void Encapsulate(engine::Bounds& box, bool& first, const engine::Vector3& p) {
    // The first point replaces the box instead of growing it, so a default box never adds its own
    // position to the result.
    if (first) {
        box = {p, engine::Vector3(0)};
        first = false;
    } else {
        box.Encapsulate(p);
    }
}
} // namespace

engine::Color ZUITool::ParseColor(std::string_view text, size_t offset) { return ParseColorT(text, offset); }
engine::Color ZUITool::ParseColor(std::u16string_view text, size_t offset) { return ParseColorT(text, offset); }

int ZUITool::ParseSymbol(std::string_view text, size_t index, std::vector<engine::Color>* colors) {
    return ParseSymbolT(text, index, colors);
}
int ZUITool::ParseSymbol(std::u16string_view text, size_t index, std::vector<engine::Color>* colors) {
    return ParseSymbolT(text, index, colors);
}

std::string ZUITool::StripSymbols(std::string_view text, bool romveColor) { return StripSymbolsT(text, romveColor); }
std::u16string ZUITool::StripSymbols(std::u16string_view text, bool romveColor) {
    return StripSymbolsT(text, romveColor);
}

// The buffer holds 8 digits and the terminating null. Padding with zeros keeps the width fixed,
// which ColorToStringBeginFlag relies on to give the 16 characters that ParseSymbol expects.
std::string ZUITool::EncodeColor(const engine::Color& c) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(ZUIMath::ColorToInt(c)));
    return buf;
}

std::string ZUITool::ColorToStringBeginFlag(const engine::Color& c) {
    return std::string(colorBeginFlag) + EncodeColor(c) + "}";
}

std::string ZUITool::ColorString(const std::string& text, const engine::Color& c) {
    return ColorToStringBeginFlag(c) + text + colorEndFlag;
}

std::string ZUITool::StringFormat(const std::string& formatString, const std::vector<std::string>& args) {
    std::string text = formatString;
    // Each pass handles one index and builds a new string, so an argument containing its own
    // placeholder is not expanded endlessly. With "{0}-{1}" and the arguments "{1}" and "b", the
    // first pass gives "{1}-{1}" and the second "b-b". Placeholders without an argument stay in
    // the text.
    for (size_t i = 0; i < args.size(); ++i) {
        // Appended piece by piece: "literal" + std::string gives GCC 12 a false -Wrestrict at -O2.
        std::string key = "{";
        key += std::to_string(i);
        key += '}';
        std::string out;
        size_t from = 0;
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, from)) {
            out.append(text, from, at - from);
            out += args[i];
            from = at + key.size();
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

std::shared_ptr<engine::Material> ZUITool::CreateUITextureMaterial() {
    return std::make_shared<engine::Material>(engine::Shader::Find("Corvane/Sprite"));
}

engine::Bounds ZUITool::CalculateRelativeControlBounds(const engine::Transform& root, const engine::Transform& child) {
    engine::Bounds box{};
    bool first = true;
    const engine::Matrix4x4 toRoot = root.WorldToLocalMatrix();
    for (ZUIControlImpl* c : child.game_object->GetComponentsInChildren<ZUIControlImpl>(false)) {
        if (!c->IsPresent()) continue;
        const float w = c->size.x / 2, h = c->size.y / 2;
        // Read from right to left: control units to world, then world to the root's units.
        const engine::Matrix4x4 m = toRoot * c->transform->LocalToWorldMatrix();
        // All four corners are needed, since under rotation a different one can be the outermost.
        // A control of 100 x 40 gives x of -50 and 50 and y of -20 and 20.
        for (engine::Vector2 corner : {engine::Vector2(-w, -h), {-w, h}, {w, -h}, {w, h}})
            Encapsulate(box, first, engine::Vector3(m * engine::Vector4(corner, 0, 1)));
    }
    // With no present control this is still the default box, whereas
    // CalculateAbsoluteControlBounds then returns a box at the transform's position.
    return box;
}

engine::Bounds ZUITool::CalculateRelativeControlBounds(const engine::Transform& trans) {
    return CalculateRelativeControlBounds(trans, trans);
}

engine::Bounds ZUITool::CalculateAbsoluteControlBounds(const engine::Transform& trans) {
    engine::Bounds box{};
    bool first = true;
    for (ZUIControlImpl* c : trans.game_object->GetComponentsInChildren<ZUIControlImpl>(false)) {
        if (!c->IsPresent()) continue;
        const engine::Matrix4x4 m = c->transform->LocalToWorldMatrix();
        // The origin is the top left corner here, not the centre, and y grows upwards: a size of
        // 100 x 40 reaches from (0, 0) to (100, -40).
        for (engine::Vector2 corner : {engine::Vector2(0, 0), {c->size.x, 0}, {0, -c->size.y}, {c->size.x, -c->size.y}})
            Encapsulate(box, first, engine::Vector3(m * engine::Vector4(corner, 0, 1)));
    }
    // A subtree without present controls gives a box of zero size at the transform itself.
    if (first) box = {trans.Position(), engine::Vector3(0)};
    return box;
}

std::string ZUITool::GetHierarchy(const engine::GameObject& obj) {
    std::string path = obj.name;
    for (const engine::Transform* t = obj.transform->Parent(); t; t = t->Parent()) path = t->game_object->name + "/" + path;
    return "\"" + path + "\"";
}

std::vector<int> ZUITool::UintToNumberArray(uint32_t value) {
    std::vector<int> digits;
    // The test comes after the first digit, so 0 gives one digit, 0, and not an empty list.
    do {
        digits.push_back(static_cast<int>(value % 10));
        value /= 10;
    } while (value > 0);
    return digits;
}
