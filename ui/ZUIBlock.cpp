/*
 * Claims a touch that no child took, by position alone, so moves and releases count too.
 */
#include "ui/ZUIBlock.h"

#include "engine/core/Fields.h"

ENGINE_DEFINE_COMPONENT(ZUIBlock) { b.Field("m_bEnable", &ZUIBlock::m_bEnable); }

bool ZUIBlock::HandleInput(const ZUIInput& input) {
    if (ZUIControl::HandleInput(input)) return true;
    return m_bEnable && PtInControl(input.position);
}
