/*
 * Pulses a material colour for a limited time. StartFlash arms enable_flash and schedules
 * StopFlash, Update moves the colour while the flag is set, and StopFlash clears the flag and runs
 * the end action at most once.
 */
#include "player/ShaderColorFlash.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

ENGINE_DEFINE_COMPONENT(ShaderColorFlash) {
    b.Field("flash_interval", &ShaderColorFlash::flash_interval);
    b.Field("color_name", &ShaderColorFlash::color_name);
    b.Field("start_color", &ShaderColorFlash::start_color);
    b.Field("end_color", &ShaderColorFlash::end_color);
    b.Method("StopFlash", &ShaderColorFlash::StopFlash);
}

void ShaderColorFlash::StartFlash(float flash_time, std::function<void()> flash_end) {
    enable_flash = true;
    cur_time = 0;
    on_flash_end = std::move(flash_end);
    WriteColor(start_color);
    // A restart drops the stop still pending, or the earlier flash's timer would cut the new one
    // short.
    CancelInvoke("StopFlash");
    Invoke("StopFlash", flash_time);
}

void ShaderColorFlash::StopFlash() {
    enable_flash = false;
    if (on_flash_end) {
        // Taken first: the action may start a new flash.
        auto action = std::move(on_flash_end);
        on_flash_end = nullptr;
        action();
    }
}

void ShaderColorFlash::Update() {
    if (!enable_flash) return;
    cur_time += engine::Time::DeltaTime();
    // With an interval of 2, 0.5 s gives t = 0.25. An interval of zero or less pins t at 1, and
    // the test below then swaps direction every frame.
    const float t = flash_interval > 0 ? std::clamp(cur_time / flash_interval, 0.0f, 1.0f) : 1.0f;
    const engine::Color c =
        reverse ? engine::Color::Lerp(end_color, start_color, t) : engine::Color::Lerp(start_color, end_color, t);
    if (cur_time >= flash_interval) {
        reverse = !reverse;
        cur_time = 0;
    }
    WriteColor(c);
}

void ShaderColorFlash::WriteColor(const engine::Color& c) {
    cur_color = c;
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) return;
    if (auto material = renderer->GetMaterial()) material->SetColor(color_name, c);
}
