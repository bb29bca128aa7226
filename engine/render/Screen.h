#pragma once
// The size of the screen in pixels. The window back end sets it from the drawable; headless runs
// and tests set it themselves.
namespace engine {

class Screen {
public:
    static int  Width();
    static int  Height();
    static void SetSize(int width, int height); // values below 1 become 1
};

} // namespace engine
