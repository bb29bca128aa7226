#pragma once
// The text widget: wraps its text with its font, aligns the lines, anchors the block by one of
// nine pivots, colours it (base colour and markup) and hands the mesh to the draw sprite on its
// object. It rebuilds after the frame's updates, only when a watched field changed. Its font has
// two pixels per UI unit, so it prints at half its scale and wraps at twice its width.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "ui/ZUIFont.h"
#include "ui/ZUIGeometry.h"
#include "ui/ZUIMeshSprite.h"

class ZUILabel : public engine::Component {
    ENGINE_COMPONENT(ZUILabel, engine::Component)
public:
    enum class ZUIPivot { TopLeft = 0, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    engine::Handle<ZUIFont> fontHD;
    float scale = 1;
    ZUIFont::Alignment alignment = ZUIFont::Alignment::Left;
    ZUIPivot pivot = ZUIPivot::TopLeft;
    std::string textID;
    std::string text;
    int  maxLineWidth = 0;     // UI units
    bool encoding = true;
    bool multiline = true;
    bool password = false;
    bool showLastChar = false;
    int  lineWidth = 0;        // alignment width handed to the printer
    engine::Color color = engine::Color::White();
    engine::Color colorBK = engine::Color::Black();
    bool shouldBeProcessed = true;
    std::string processedText;
    std::string lastTextID, lastText;
    int  lastWidth = 0;
    bool lastEncoding = true, lastMulti = true, lastPass = false, lastShow = false;
    ZUIPivot lastPivot = ZUIPivot::TopLeft;
    ZUIFont::Alignment lastAlignment = ZUIFont::Alignment::Left;
    engine::Color lastColor = engine::Color::White();
    engine::Color lastColorBK = engine::Color::Black();
    float lastScale = 1;
    engine::Handle<ZUIDrawSprite> drawSprite;
    std::shared_ptr<engine::Material> material;
    ZUIGeometry geometry, geometryTemp;

    const std::string& Text() const { return text; }
    void SetText(const std::string& value);
    const std::string& TextID() const { return textID; }
    // Stores the key and takes its table text.
    void SetTextID(const std::string& value);
    // The table text of the key with "{n}" replaced by the arguments; textID stays.
    void SetFormatText(const std::string& textId, const std::vector<std::string>& parms);
    float Scale() const { return scale; }
    void SetScale(float value);
    ZUIPivot Pivot() const { return pivot; }
    void SetPivot(ZUIPivot value);
    int LineWidth() const { return maxLineWidth; }
    void SetLineWidth(int value);
    bool SupportEncoding() const { return encoding; }
    void SetSupportEncoding(bool value);
    bool MultiLine() const { return multiline; }
    void SetMultiLine(bool value);
    bool Password() const { return password; }
    void SetPassword(bool value);
    bool ShowLastPasswordChar() const { return showLastChar; }
    void SetShowLastPasswordChar(bool value);

    // True when something drawn changed since the last rebuild; false takes the snapshot.
    bool HasChanged() const;
    void SetHasChanged(bool value);
    const std::string& ProcessedText();
    void Layout(ZUIGeometry& g) const;
    void Draw();
    void TryToDraw();
    const engine::Bounds& Bounds() const { return geometry.Bounds(); }
    // The bounds the string would have with the current settings, without drawing.
    engine::Bounds CalculateBounds(const std::string& s);
    void MakePositionPerfect();

    void Start() override;
    void LateUpdate() override;
};
