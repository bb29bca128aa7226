/*
 * Calls StaticType() on one UI component class after another, so that a single call at start-up
 * brings the kit's types into the program. The ENGINE_DEFINE_COMPONENT blocks with the field and
 * method tables sit in the kit's own .cpp files, such as ui/ZUIAnimation.cpp, and the calls here
 * are what refers to those classes. The results are dropped and no state is kept, so the effect
 * lies wholly in the calls. The long include list is needed because a static member can only be
 * called on a complete class.
 */
#include "ui/UiTypes.h"

#include "engine/render/RenderTypes.h"
#include "ui/IndicatorBlockController.h"
#include "ui/UIMoneyController.h"
#include "ui/UIPanelController.h"
#include "ui/SceneZUIMeshSprite.h"
#include "ui/UISceneController.h"
#include "ui/ZUI.h"
#include "ui/ZUIActiveAnimation.h"
#include "ui/ZUIAnimation.h"
#include "ui/ZUIBlock.h"
#include "ui/ZUIButton.h"
#include "ui/ZUICamera.h"
#include "ui/ZUIControlManager.h"
#include "ui/ZUIEventRect.h"
#include "ui/ZUIFade.h"
#include "ui/ZUIFont.h"
#include "ui/ZUIGesture.h"
#include "ui/ZUIInputHandler.h"
#include "ui/ZUIJoystick.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIMeshSpriteSliced.h"
#include "ui/ZUIRect.h"
#include "ui/ZUIScaleThumb.h"
#include "ui/ZUISlider.h"
#include "ui/ZUITextureManager.h"
#include "ui/ZUICameraTexture.h"
#include "ui/ZUIEffects.h"
#include "ui/ZUILayoutAdapters.h"
#include "ui/ZUIMeshCircle.h"
#include "ui/ZUIPageFrame.h"
#include "ui/ZUIPageFrameEx.h"
#include "ui/ZUIPolygon.h"
#include "ui/ZUIScrollList.h"
#include "ui/ZUIScroller.h"

// A new UI component needs its header above and a line in this list. Without that line the type
// may still turn up where other code happens to use it, but not dependably where a scene file
// alone names it.
void RegisterUiTypes() {
    // The render types come first because UI components work on them: ZUITextAlphaAnim, for one,
    // takes its material from an engine::Renderer on the same object.
    engine::RegisterRenderTypes();
    ZUI::StaticType();
    ZUICamera::StaticType();
    ZUIControl::StaticType();
    ZUIControlImpl::StaticType();
    ZUIControlManager::StaticType();
    ZUIEventHandler::StaticType();
    ZUIBlock::StaticType();
    ZUIEventRect::StaticType();
    ZUIInputHandler::StaticType();
    ZUINeedUpdateBase::StaticType();
    ZUIRect::StaticType();
    ZUITextureManager::StaticType();
    ZUIMaterialInfo::StaticType();
    ZUITextureInfo::StaticType();
    ZUIMeshSprite::StaticType();
    ZUIDrawSprite::StaticType();
    ZUIMeshSpriteSliced::StaticType();
    ZUISlider::StaticType();
    ZUISliderXX::StaticType();
    ZUISliderEx::StaticType();
    ZUIScaleThumb::StaticType();
    SceneZUIMeshSprite::StaticType();
    ZUIFont::StaticType();
    ZUILabel::StaticType();
    ZUIButton::StaticType();
    ZUIButtonClick::StaticType();
    ZUIFlashButtonClick::StaticType();
    ZUIButtonClickEx::StaticType();
    ZUIButtonPush::StaticType();
    ZUIButtonSelect::StaticType();
    ZUIButtonSelectGroup::StaticType();
    ZUIUnionButton::StaticType();
    // This class and the seven after it share one .cpp file, yet each has its own definition block
    // and so its own call: minValue, for example, is bound in the block of ZUIScaleAnim alone.
    ZUIAnimation::StaticType();
    ZUIValueAnim::StaticType();
    ZUIImageAlphaAnim::StaticType();
    ZUITextAlphaAnim::StaticType();
    ZUIRotateAnim::StaticType();
    ZUIScaleAnim::StaticType();
    ZUITransXAnim::StaticType();
    ZUITransYAnim::StaticType();
    ZUIIgnoreTimeScale::StaticType();
    ZUIActiveAnimation::StaticType();
    // The block of this class binds a method besides its fields, since the finish notice reaches
    // it by name through SendMessage.
    ZUIActiveAnimationPlayer::StaticType();
    ZUIMeshBase::StaticType();
    ZUIRoundMeshBase::StaticType();
    ZUIMeshCircle::StaticType();
    ZUIMeshSector::StaticType();
    ZUIPolygon::StaticType();
    ZUICameraTexture::StaticType();
    ZUIClipBinder::StaticType();
    ZUISelfAdaptiveAnchor::StaticType();
    ZUISelfAdaptiveAnchorGroup::StaticType();
    ZUISetZUIRectCamera::StaticType();
    GameUIAutoLayout::StaticType();
    GameUIAutoScaledLayout::StaticType();
    GameUIAutoSize::StaticType();
    PointerEventListener::StaticType();
    ZUIScrollerBase::StaticType();
    ZUIScroller::StaticType();
    ZUIScrollerEx::StaticType();
    ZUIScrollListObject::StaticType();
    ZUIScrollList::StaticType();
    ZUIGrid::StaticType();
    ZUIPage::StaticType();
    ZUIPageFrame::StaticType();
    ZUIPageFooter::StaticType();
    ZUIPageEx::StaticType();
    ZUIPageGestureEx::StaticType();
    HorizontalPageGesture::StaticType();
    ZUIPageFrameEx::StaticType();
    EffectButtonScale::StaticType();
    ImageScale::StaticType();
    ImageSaveEffect::StaticType();
    ImageSaveEffectManager::StaticType();
    ImageSaveAniEvent::StaticType();
    LevelUp3::StaticType();
    LevelUpEffControll::StaticType();
    StaticObjUI::StaticType();
    ZUITest::StaticType();
    ZUIFade::StaticType();
    ZUIMove::StaticType();
    ZUIRotate::StaticType();
    ZUIZoom::StaticType();
    ZUIGesture::StaticType();
    ZUIJoystickBase::StaticType();
    ZUIButtonJoystick::StaticType();
    ZUIButtonJoystickSim::StaticType();
    ZUIButtonWheel::StaticType();
    UISceneController::StaticType();
    // The base panel is listed before the panel derived from it, as ZUIAnimation is before
    // ZUIValueAnim.
    UIShopPanelController::StaticType();
    UISubPanelController::StaticType();
    UIPanelController::StaticType();
    UIMoneyController::StaticType();
    IndicatorBlockController::StaticType();
}
