#pragma once
// A world with a screen of a chosen size, fresh input, and helpers to build UI roots and controls.
#include <gtest/gtest.h>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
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

} // namespace ui_test
