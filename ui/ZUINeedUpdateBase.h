#pragma once
// The rebuild flag of the mesh widgets: whatever changes what a widget draws sets NeedUpdate;
// the widget rebuilds once per frame after all updates when it is set, then clears it.
// With updateForever the flag never clears.
#include "engine/core/Component.h"

class ZUINeedUpdateBase : public engine::Component {
    ENGINE_COMPONENT(ZUINeedUpdateBase, engine::Component)
public:
    bool updateForever = false;
    bool m_bNeedUpdate = true;

    bool NeedUpdate() {
        if (updateForever) m_bNeedUpdate = true;
        return m_bNeedUpdate;
    }
    void SetNeedUpdate(bool value) { m_bNeedUpdate = updateForever ? true : value; }

    void Awake() override { m_bNeedUpdate = true; }
};
