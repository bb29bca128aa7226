#pragma once
// The UI camera module of a root: orthographic, looking along +z from the origin, seeing z from
// -128 to 128, drawing only the root's layer over what lower cameras drew. The logical screen
// of 480 x 320 units fits the real one: wider screens see more units left and right, narrower
// ones more above and below.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class ZUICamera : public engine::Component {
    ENGINE_COMPONENT(ZUICamera, engine::Component)
public:
    bool lock960x640 = false; // carried for the scene
    engine::Rect m_viewRect;  // pixels

    // Sets up the camera for a root on `layer` drawing at `depth` (reads the screen size now).
    void Initialize(int layer, int depth);
    float GetXScale() const;
    // Screen pixels (origin bottom-left) to UI units in the plane z = 0, and a UI point back to
    // pixels; the screen's centre is the UI origin.
    engine::Vector3 ScreenToUIPoint(const engine::Vector3& screen) const;
    engine::Vector3 UIToScreenPoint(const engine::Vector3& ui) const;

    // Half the visible height in units for a screen of w x h pixels.
    static float OrthographicSizeFor(float w, float h);
};
