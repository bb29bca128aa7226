#pragma once
// Pulses one colour of a renderer's material between two colours, half a cycle per interval.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class ShaderColorFlash : public engine::Component {
    ENGINE_COMPONENT(ShaderColorFlash, engine::Component)
public:
    float flash_interval = 1;
    float cur_time = 0;
    bool enable_flash = false;
    // True runs the half-cycle from end_color to start_color.
    bool reverse = true;
    std::string color_name = "_Color";
    engine::Color start_color{1, 1, 1, 1};
    engine::Color end_color{0, 0, 0, 1};
    engine::Color cur_color{0, 0, 0, 1};
    std::function<void()> on_flash_end;

    // Writes start_color at once and stops after flash_time seconds.
    void StartFlash(float flash_time, std::function<void()> flash_end);
    // The colour stays at the last value written.
    void StopFlash();

    void Update() override;
    void OnDestroy() override { on_flash_end = nullptr; }

private:
    void WriteColor(const engine::Color& c);
};
