/*
 * Keeps a text mesh in step with the label's fields. The fields are public, so a change is found
 * in two ways: most setters raise shouldBeProcessed, and HasChanged compares the fields with a
 * snapshot of the last rebuild. LateUpdate runs TryToDraw, which wraps the text, prints it into
 * geometry, moves the pivot to the origin, hands the mesh to the sprite and then takes a new
 * snapshot. CalculateBounds follows the same path in a separate geometry, so measuring leaves the
 * drawn mesh alone.
 */
#include "ui/ZUILabel.h"

#include "engine/core/Fields.h"
#include "ui/ZUIMath.h"
#include "ui/ZUITextManager.h"
#include "ui/ZUITool.h"

#include <cmath>

ENGINE_DEFINE_COMPONENT(ZUILabel) {
    b.Field("fontHD", &ZUILabel::fontHD);
    b.Field("scale", &ZUILabel::scale);
    b.Field("alignment", &ZUILabel::alignment);
    b.Field("pivot", &ZUILabel::pivot);
    b.Field("textID", &ZUILabel::textID);
    b.Field("text", &ZUILabel::text);
    b.Field("maxLineWidth", &ZUILabel::maxLineWidth);
    b.Field("encoding", &ZUILabel::encoding);
    b.Field("multiline", &ZUILabel::multiline);
    b.Field("password", &ZUILabel::password);
    b.Field("showLastChar", &ZUILabel::showLastChar);
    b.Field("lineWidth", &ZUILabel::lineWidth);
    b.Field("color", &ZUILabel::color);
    b.Field("colorBK", &ZUILabel::colorBK);
}

void ZUILabel::SetText(const std::string& value) {
    if (value == text) return;
    text = value;
    shouldBeProcessed = true;
}

void ZUILabel::SetTextID(const std::string& value) {
    // Stored even when the table text equals the current text; HasChanged then sees the new key by
    // itself.
    textID = value;
    SetText(ZUITextManager::Instance().GetString(value));
}

void ZUILabel::SetFormatText(const std::string& textId, const std::vector<std::string>& parms) {
    SetText(ZUITool::StringFormat(ZUITextManager::Instance().GetString(textId), parms));
}

void ZUILabel::SetScale(float value) {
    // The flag is not raised here: HasChanged finds the new scale by comparing it with lastScale.
    if (value != scale) scale = value;
}

void ZUILabel::SetPivot(ZUIPivot value) {
    // There is no equality test, so setting the same pivot again also forces a rebuild.
    pivot = value;
    shouldBeProcessed = true;
}

void ZUILabel::SetLineWidth(int value) {
    if (value == maxLineWidth) return;
    maxLineWidth = value;
    shouldBeProcessed = true;
}

void ZUILabel::SetSupportEncoding(bool value) {
    if (value == encoding) return;
    encoding = value;
    shouldBeProcessed = true;
    // Password excludes markup and multiline: turning either of them on clears it, and SetPassword
    // clears both whenever its value changes, even to false.
    if (value) password = false;
}

void ZUILabel::SetMultiLine(bool value) {
    if (value == multiline) return;
    multiline = value;
    shouldBeProcessed = true;
    if (value) password = false;
}

void ZUILabel::SetPassword(bool value) {
    if (value == password) return;
    password = value;
    encoding = false;
    multiline = false;
    shouldBeProcessed = true;
}

void ZUILabel::SetShowLastPasswordChar(bool value) {
    if (value == showLastChar) return;
    showLastChar = value;
    shouldBeProcessed = true;
}

bool ZUILabel::HasChanged() const {
    // With a textID set, a direct write to text does not count as a change, because the table text
    // replaces it at the next rebuild.
    return shouldBeProcessed || (text != lastText && textID.empty()) || maxLineWidth != lastWidth ||
           encoding != lastEncoding || multiline != lastMulti || password != lastPass || showLastChar != lastShow ||
           pivot != lastPivot || alignment != lastAlignment || !(color == lastColor) || !(colorBK == lastColorBK) ||
           textID != lastTextID || scale != lastScale;
}

void ZUILabel::SetHasChanged(bool value) {
    if (value) {
        shouldBeProcessed = true;
        return;
    }
    shouldBeProcessed = false;
    // Every field that HasChanged compares must be copied here; one left out would stay different
    // and rebuild the mesh each frame.
    lastText = text;
    lastWidth = maxLineWidth;
    lastEncoding = encoding;
    lastMulti = multiline;
    lastPass = password;
    lastShow = showLastChar;
    lastPivot = pivot;
    lastAlignment = alignment;
    lastColor = color;
    lastColorBK = colorBK;
    lastTextID = textID;
    lastScale = scale;
}

const std::string& ZUILabel::ProcessedText() {
    if (!shouldBeProcessed) return processedText;
    // Looks the key up again at each rebuild, so the current table text wins over whatever text
    // held.
    if (!textID.empty()) SetTextID(textID);
    ZUIFont* font = fontHD.Get();
    // The wrap width is in font pixels before scaling. A width of 100 at scale 0.5 wraps at 400,
    // which the print scale of 0.25 brings back to 100 units.
    processedText = font ? font->WrapText(text, static_cast<float>(maxLineWidth) * 2.0f / scale, multiline, encoding)
                         : text;
    shouldBeProcessed = false;
    return processedText;
}

void ZUILabel::Layout(ZUIGeometry& g) const {
    g.RecalculateBounds();
    const engine::Vector3 mn = g.Bounds().Min(), mx = g.Bounds().Max(), c = g.Bounds().center;
    // The pivots are numbered row by row from the top left. Right is 5, so column 2 and row 1: the
    // right edge and the vertical centre move to the origin.
    const int col = static_cast<int>(pivot) % 3, row = static_cast<int>(pivot) / 3;
    const float px = col == 0 ? mn.x : col == 1 ? c.x : mx.x;
    const float py = row == 0 ? mx.y : row == 1 ? c.y : mn.y;
    for (engine::Vector3& v : g.Vertices()) {
        v.x -= px;
        v.y -= py;
    }
}

void ZUILabel::Draw() {
    ZUIFont* font = fontHD.Get();
    if (!font) return;
    material = font->material;
    ZUIDrawSprite* sprite = drawSprite.Get();
    if (sprite) sprite->material = material;
    geometry.Clear();
    const std::string& shown = ProcessedText();
    font->Print(shown, color, geometry.Vertices(), geometry.Triangles(), geometry.Uv(), geometry.Colors(), scale * 0.5f,
                encoding, alignment, lineWidth);
    Layout(geometry);
    // Layout moved the vertices after measuring them, so the bounds are taken again. This happens
    // before the sprite test, which keeps Bounds() current for a label without a sprite.
    geometry.RecalculateBounds();
    if (!sprite) return;
    sprite->Draw(geometry.Vertices(), geometry.Triangles(), geometry.Uv(), geometry.Colors());
    sprite->SetClippingRect();
}

void ZUILabel::TryToDraw() {
    if (!HasChanged()) return;
    // A change found by comparison has not raised the flag, and without it ProcessedText would
    // return the old wrapping. Going from scale 1 to 2 at width 100, for instance, halves the wrap
    // width from 200 to 100.
    shouldBeProcessed = true;
    Draw();
    // Taken after Draw, since ProcessedText may have replaced text from the table; an earlier
    // snapshot would hold the old string.
    SetHasChanged(false);
}

engine::Bounds ZUILabel::CalculateBounds(const std::string& s) {
    geometryTemp.Clear();
    ZUIFont* font = fontHD.Get();
    if (!font) return {};
    const std::string wrapped = font->WrapText(s, static_cast<float>(maxLineWidth) * 2.0f / scale, multiline, encoding);
    font->Print(wrapped, color, geometryTemp.Vertices(), geometryTemp.Triangles(), geometryTemp.Uv(),
                geometryTemp.Colors(), scale * 0.5f, encoding, alignment, lineWidth);
    Layout(geometryTemp);
    geometryTemp.RecalculateBounds();
    return geometryTemp.Bounds();
}

void ZUILabel::MakePositionPerfect() {
    engine::Vector3 p = transform->Position();
    p.x = std::round(p.x);
    p.y = std::round(p.y);
    const engine::Vector3 size = geometry.Bounds().Size();
    const int w = ZUIMath::RoundToEven(size.x * scale), h = ZUIMath::RoundToEven(size.y * scale);
    // An odd size centred on a whole position has its edges on halves: 15 wide at x = 10 spans 2.5
    // to 17.5, and moving to 10.5 makes that 3 to 18. Pivots on an edge need no shift on that
    // axis.
    if (w % 2 != 0 && (pivot == ZUIPivot::Top || pivot == ZUIPivot::Center || pivot == ZUIPivot::Bottom)) p.x += 0.5f;
    if (h % 2 != 0 && (pivot == ZUIPivot::Left || pivot == ZUIPivot::Center || pivot == ZUIPivot::Right)) p.y -= 0.5f;
    transform->SetPosition(p);
}

void ZUILabel::Start() {
    drawSprite = GetComponent<ZUIDrawSprite>();
    if (!drawSprite) drawSprite = game_object->AddComponent<ZUIDrawSprite>();
}

void ZUILabel::LateUpdate() { TryToDraw(); }
