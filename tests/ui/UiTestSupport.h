#pragma once
// A world with a screen of a chosen size, fresh input, and helpers to build UI roots and controls;
// GlUiTest adds a window so frames drawn through the UI camera can be read back.
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "tests/support/GlWindow.h"
#include "ui/ZUI.h"
#include "ui/ZUICamera.h"
#include "ui/ZUIControlManager.h"
#include "ui/ZUIInput.h"

namespace ui_test {

// An object made inactive, so a component's fields can be set before its creation hooks run.
inline engine::GameObject* Dormant(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->SetActive(false);
    if (parent) g->transform->SetParent(parent, false);
    return g;
}

inline ZUI* MakeRoot(const std::string& name = "UIRoot", int layer = 8, int depth = 0,
                     const std::string& atlas = "") {
    engine::GameObject* g = Dormant(name);
    ZUI* root = g->AddComponent<ZUI>();
    root->layer = layer;
    root->depth = depth;
    root->textureXml.path = atlas;
    g->SetActive(true);
    return root;
}

// A control of type T below `parent` at local (x, y, z) with a rectangle of `size`.
template <class T>
T* MakeControl(engine::Transform* parent, const std::string& name, engine::Vector3 pos = engine::Vector3(0),
               engine::Vector2 size = engine::Vector2(0)) {
    engine::GameObject* g = Dormant(name, parent);
    T* c = g->AddComponent<T>();
    if constexpr (std::is_base_of_v<ZUIControlImpl, T>) c->size = size;
    g->transform->SetLocalPosition(pos);
    g->SetActive(true);
    return c;
}

// An event a control posted: its type and two values.
struct Event {
    int id;
    float w, l;
    bool operator==(const Event&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Event& e) { return o << e.id << "(" << e.w << "," << e.l << ")"; }

inline ZUIInput At(float x, float y, ZUIInputType type = ZUIInputType::Began, int finger = 0) {
    return {finger, type, engine::Vector2(x, y)};
}

class UiTest : public ::testing::Test {
protected:
    explicit UiTest(int w = 960, int h = 640) : width_(w), height_(h) {}
    void SetUp() override {
        engine::Screen::SetSize(width_, height_);
        engine::Input::Reset();
        ZUIInputManager::Reset();
        ZUIInputManager::SetSource(ZUIInputManager::Source::Auto);
    }
    void TearDown() override {
        engine::Input::Reset();
        ZUIInputManager::Reset();
    }

    engine::World world;

private:
    int width_, height_;
};

// A 960 x 640 window over a blue background camera, and a UI root; skips without a display.
class GlUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::sdl::SdlWindow::Options o;
        o.title = "ui_tests";
        o.vsync = false;
        if (!window_.Open(o))
            GTEST_SKIP() << "no OpenGL context (" << window_.error() << "): set DISPLAY, or run ./test, which starts Xvfb";
        engine::Screen::SetSize(960, 640);
        // Everything the UI draws lands on blue.
        auto* bg = engine::GameObject::Create("Background")->AddComponent<engine::Camera>();
        bg->depth = -1;
        bg->culling_mask = 0;
        bg->clear_flags = engine::CameraClearFlags::SolidColor;
        bg->background_color = engine::Color::Blue();
        root = MakeRoot();
    }
    void TearDown() override {
        window_.Close();
        UiTest::TearDown();
    }

    // Ticks the world once and reads back what it drew.
    std::shared_ptr<engine::Texture2D> Frame() {
        world.Tick(1.0f / 60);
        engine::Graphics::RenderFrame();
        return engine::Graphics::ReadPixels();
    }

    testing_support::GlWindow window_;
    ZUI* root = nullptr;
};

// Red at the top left, green at the bottom left, white on the right: tells up from down.
inline std::shared_ptr<engine::Texture2D> Quadrants() {
    auto t = std::make_shared<engine::Texture2D>(2, 2);
    t->filter_mode = engine::FilterMode::Point;
    t->SetPixel(0, 1, engine::Color32{255, 0, 0, 255});
    t->SetPixel(0, 0, engine::Color32{0, 255, 0, 255});
    return t;
}

} // namespace ui_test
