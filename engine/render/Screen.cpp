/*
 * Holds one screen size for the whole program, 960 by 640 until SetSize changes it; SetSize(800,
 * 0) stores 800 by 1.
 */
#include "engine/render/Screen.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 960;
    int height = 640;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
} // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }

void Screen::SetSize(int width, int height) {
    S().width = width < 1 ? 1 : width;
    S().height = height < 1 ? 1 : height;
}

} // namespace engine
