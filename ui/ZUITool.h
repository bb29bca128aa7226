#pragma once
// Kit-wide helpers: the colour markup in texts, text formatting, control bounds, the UI material,
// and the calls by name for the UI events (the control names an object, a component type on it
// and a method, which the engine's type registry resolves; every failure is a logged warning and
// none reaches the control that posted the event or the input dispatch).
//
// Colour markup: "{color:RRGGBBAA}" (16 characters) starts a colour with those red, green and
// blue bytes and the alpha of the colour in force (AA is read, not applied); "{color}" returns
// to the colour before it. The colours in force form a stack whose bottom, the text's base
// colour, is never removed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "ui/ZUIControl.h"

class ZUITool {
public:
    static constexpr const char* colorBeginFlag = "{color:";
    static constexpr const char* colorEndFlag = "{color}";

    // The 8 characters at offset as RRGGBBAA, each channel / 255.
    static engine::Color ParseColor(std::string_view text, size_t offset);
    static engine::Color ParseColor(std::u16string_view text, size_t offset);
    // Length of the markup at index (16 or 7), 0 when none; pushes or pops on `colors` when given.
    static int ParseSymbol(std::string_view text, size_t index, std::vector<engine::Color>* colors);
    static int ParseSymbol(std::u16string_view text, size_t index, std::vector<engine::Color>* colors);
    // Backslash-n becomes a line break; with romveColor every recognised markup goes too.
    static std::string StripSymbols(std::string_view text, bool romveColor);
    static std::u16string StripSymbols(std::u16string_view text, bool romveColor);
    // ZUIMath::ColorToInt as 8 upper-case hexadecimal digits.
    static std::string EncodeColor(const engine::Color& c);
    static std::string ColorToStringBeginFlag(const engine::Color& c);
    static std::string ColorString(const std::string& text, const engine::Color& c);
    // Replaces "{0}", "{1}"... in that order by the arguments; a replacement holding the index
    // of a later argument is replaced again in its turn.
    static std::string StringFormat(const std::string& formatString, const std::vector<std::string>& args);

    // A new material with the sprite shader, owned by the caller.
    static std::shared_ptr<engine::Material> CreateUITextureMaterial();

    // The box of the centred control rectangles of `child`'s subtree in `root`'s local units.
    static engine::Bounds CalculateRelativeControlBounds(const engine::Transform& root, const engine::Transform& child);
    static engine::Bounds CalculateRelativeControlBounds(const engine::Transform& trans);
    // The world box of the subtree's controls, each from its origin size.x right and size.y down.
    static engine::Bounds CalculateAbsoluteControlBounds(const engine::Transform& trans);
    // "\"Top/Middle/Object\"".
    static std::string GetHierarchy(const engine::GameObject& obj);
    // Decimal digits, least significant first (1203 -> 3, 0, 2, 1).
    static std::vector<int> UintToNumberArray(uint32_t value);

    // The component named `control->componentName` on `control->invokeObject`, then its
    // method `control->invokeFunctionName` with the event.
    static void ZUIControlEventInvoke(ZUIControl* control, const ZUIEvent& params);
    // The method `functionName` of `obj`'s run-time type, which must take one `ZUIEvent`.
    // A failure logs its message, then "functionName:" and the name.
    static void ObjectFunctionInvoke(engine::Component* obj, const std::string& functionName, const ZUIEvent& params);
};
