#pragma once
// A small hand-made font whose numbers the tests can work out by hand.
#include <sstream>
#include <string>

namespace ui_test {

// Line height 20 on a 256 x 128 page. A and B are 10 x 20 with their own offsets, B kerns -2
// after A; every other printable ASCII character but '~' is 8 x 12 advancing 10; space advances 5.
inline std::string FixtureDescriptor() {
    std::ostringstream d;
    d << "info face=\"Fixture\" size=20\ncommon lineHeight=20 base=16 scaleW=256 scaleH=128 pages=1\n"
      << "page id=0 file=\"Fixture.png\"\nchars count=0\n";
    d << "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n";
    d << "char id=65 x=0 y=0 width=10 height=20 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n";
    d << "char id=66 x=10 y=0 width=10 height=20 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15\n";
    for (int c = 33; c < 126; ++c)
        if (c != 'A' && c != 'B') d << "char id=" << c << " x=20 y=20 width=8 height=12 xoffset=0 yoffset=4 xadvance=10 page=0 chnl=15\n";
    d << "kernings count=1\nkerning first=65 second=66 amount=-2\n";
    return d.str();
}

} // namespace ui_test
