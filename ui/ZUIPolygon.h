#pragma once
// A vertex-coloured star polygon: a centre and one rim point per entry, each entry a direction
// (an angle about normalLine from datumLine), a length and a colour, each rim point scaled by its
// own factor in 0..1. Changing the factors reshapes it without rebuilding the rest. The fan winds
// counterclockwise on screen, so the material made from `shader` must draw both faces.
#include <string>
#include <utility>
#include <vector>

#include "ui/ZUIControl.h"
#include "ui/ZUIGeometry.h"
#include "ui/ZUIMeshSprite.h"

namespace engine {
class Shader;
}

class ZUIPolygon : public ZUIControl {
    ENGINE_COMPONENT(ZUIPolygon, ZUIControl)
public:
    static constexpr const char* defaultShader = "Corvane/Sprite Two Sided";

    struct VertexData {
        float angle = 0;  // degrees
        float length = 0; // local units
        engine::Color color = engine::Color::White();
    };

    bool around = false;
    const engine::Shader* shader = nullptr; // none: defaultShader
    engine::Vector3 center{0};
    engine::Color centerColor = engine::Color::White();
    engine::Vector3 datumLine{0, 1, 0};
    engine::Vector3 normalLine{0, 0, 1};
    std::vector<VertexData> vertices;
    std::vector<float> lengths;
    engine::Handle<ZUIDrawSprite> drawSprite;
    ZUIGeometry geometry;

    void Draw();
    bool SetLength(int index, float length, bool immediately);
    std::pair<bool, float> GetLength(int index) const;
    void UpdateDraw(int index);
    void UpdateDraw();

    // The lines turned by the object's rotation.
    engine::Vector3 DatumLine() const;
    engine::Vector3 NormalLine() const;
    static engine::Vector3 VertexData2Vector(const VertexData& v, const engine::Vector3& datum,
                                             const engine::Vector3& normal);

    void Awake() override;
    void Start() override;

private:
    engine::Vector3 RimVertex(size_t i) const;
    void Hand();
};
