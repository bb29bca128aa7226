#pragma once
// Swallows every touch on its area (while enabled) after its own children had their turn.
#include "ui/ZUIControl.h"

class ZUIBlock : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIBlock, ZUIControlImpl)
public:
    bool m_bEnable = true;

    bool HandleInput(const ZUIInput& input) override;
};
