#include "ui/ZUIPageFrameEx.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "ui/ZUIActiveAnimation.h"

ENGINE_DEFINE_COMPONENT(ZUIPageEx) {
    b.Field("clipForward", &ZUIPageEx::clipForward);
    b.Field("clipBackward", &ZUIPageEx::clipBackward);
    b.Method("OnAnimationEnd", &ZUIPageEx::OnAnimationEnd);
    b.Method("OnAnimationBegin", &ZUIPageEx::OnAnimationBegin);
}
ENGINE_DEFINE_COMPONENT(ZUIPageGestureEx) {}
ENGINE_DEFINE_COMPONENT(HorizontalPageGesture) {
    b.Field("xDistance", &HorizontalPageGesture::xDistance);
    b.Field("forwardDistance", &HorizontalPageGesture::forwardDistance);
    b.Field("backwardDistance", &HorizontalPageGesture::backwardDistance);
    b.Field("size", &HorizontalPageGesture::size);
}
ENGINE_DEFINE_COMPONENT(ZUIPageFrameEx) {
    b.Field("pages", &ZUIPageFrameEx::pages);
    b.Field("gesture", &ZUIPageFrameEx::gesture);
    b.Field("ignoreTimeScale", &ZUIPageFrameEx::ignoreTimeScale);
}

// Page -------------------------------------------------------------------------------------------

void ZUIPageEx::SampleClip(engine::Transform& root, const engine::AnimationClip& clip, float time) {
    for (const engine::NodeTrack& track : clip.tracks) {
        engine::Transform* node = track.path.empty() ? &root : root.Find(track.path);
        if (!node) continue;
        const engine::Vector4 v = track.Sample(time);
        switch (track.property) {
        case engine::NodeTrack::Property::Translation: node->SetLocalPosition({v.x, v.y, v.z}); break;
        case engine::NodeTrack::Property::Rotation: node->SetLocalRotation(engine::Quaternion(v.w, v.x, v.y, v.z)); break;
        case engine::NodeTrack::Property::Scale: node->SetLocalScale({v.x, v.y, v.z}); break;
        }
    }
}

void ZUIPageEx::Init(ZUIPageFrameEx* frame) { PageFrame = frame; }

void ZUIPageEx::Play(const std::string& clip, float timePercent, bool reback, PlayingState playing,
                     PlayingState rollback) {
    playingState = reback ? rollback : playing;
    ZUIPageFrameEx* frame = PageFrame.Get();
    engine::Animation* anim = Animation();
    engine::AnimationState* state = anim ? anim->GetState(clip) : nullptr;
    if (frame) frame->handleLock += 1;
    if (!state) {
        // Nothing would ever report this clip's end and the frame would stay locked.
        engine::Log::Warning("page ", game_object->name, ": no clip \"", clip, "\" to play");
        if (reback) OnAnimationBegin();
        else OnAnimationEnd();
        return;
    }
    const float at = state->Length() * timePercent;
    state->time = at;
    if (!frame || !frame->ignoreTimeScale) {
        state->speed = reback ? -1.0f : 1.0f;
        anim->SetEnabled(true);
        anim->Play(clip);
        state->time = at; // a clip that was not playing starts from 0
        playingClip_ = clip;
        return;
    }
    if (!reback && timePercent >= 1) {
        OnAnimationEnd();
        return;
    }
    ZUIActiveAnimation* player =
        ZUIActiveAnimation::Play(anim, clip, reback ? ZUIDirection::Reverse : ZUIDirection::Forward);
    state->time = at;
    if (player) player->callWhenFinished = reback ? "OnAnimationBegin" : "OnAnimationEnd";
    else if (reback) OnAnimationBegin(); // an inactive page cannot play: settle rather than lock
    else OnAnimationEnd();
}

void ZUIPageEx::Update() {
    if (playingState == PlayingState::IDLE || playingClip_.empty()) return;
    if (ZUIPageFrameEx* frame = PageFrame.Get(); frame && frame->ignoreTimeScale) return;
    engine::Animation* anim = Animation();
    engine::AnimationState* state = anim ? anim->GetState(playingClip_) : nullptr;
    if (!state) return;
    const bool rollback =
        playingState == PlayingState::FORWARD_ROLLBACK || playingState == PlayingState::BACKWARD_ROLLBACK;
    // The clip player neither stops a clip running backwards at its start nor fires events on the
    // way back: watch for it here. A forward clip that stopped at its end reports the same way,
    // so pages whose clips carry no end event do not keep the frame locked.
    if (rollback && state->time <= 0) {
        anim->Stop(playingClip_);
        SampleClip(*transform, state->Clip(), 0);
        playingClip_.clear();
        OnAnimationBegin();
    } else if (!rollback && !state->enabled) {
        playingClip_.clear();
        OnAnimationEnd();
    }
}

void ZUIPageEx::PlayForward(float timePercent, bool reback) {
    Play(clipForward, timePercent, reback, PlayingState::FORWARD, PlayingState::FORWARD_ROLLBACK);
}

void ZUIPageEx::PlayBackward(float timePercent, bool reback) {
    Play(clipBackward, timePercent, reback, PlayingState::BACKWARD, PlayingState::BACKWARD_ROLLBACK);
}

void ZUIPageEx::Track(const std::string& clip, float timePercent) {
    engine::Animation* anim = Animation();
    engine::AnimationState* state = anim ? anim->GetState(clip) : nullptr;
    if (state) SampleClip(*transform, state->Clip(), state->Length() * timePercent);
}

void ZUIPageEx::TrackForward(float timePercent) { Track(clipForward, timePercent); }
void ZUIPageEx::TrackBackward(float timePercent) { Track(clipBackward, timePercent); }

void ZUIPageEx::Settle() {
    playingClip_.clear();
    if (ZUIPageFrameEx* frame = PageFrame.Get()) frame->OnPagePlayEnd(this, playingState);
    playingState = PlayingState::IDLE;
}

void ZUIPageEx::OnAnimationEnd() {
    if (playingState == PlayingState::FORWARD || playingState == PlayingState::BACKWARD) Settle();
}

void ZUIPageEx::OnAnimationBegin() {
    if (playingState == PlayingState::FORWARD_ROLLBACK || playingState == PlayingState::BACKWARD_ROLLBACK) Settle();
}

// Gesture ----------------------------------------------------------------------------------------

bool HorizontalPageGesture::PointInPolygon(const std::vector<engine::Vector3>& v, const engine::Vector2& point) {
    return ZUIControlImpl::PointInPolygon(v, point);
}

bool HorizontalPageGesture::PointtIn(const engine::Vector2& point) const {
    const float w = size.x / 2, h = size.y / 2;
    std::vector<engine::Vector3> corners;
    for (engine::Vector3 c : {engine::Vector3(-w, h, 0), {w, h, 0}, {w, -h, 0}, {-w, -h, 0}})
        corners.push_back(transform->TransformPoint(c));
    return PointInPolygon(corners, point);
}

bool HorizontalPageGesture::HandleInput(const ZUIInput& input) {
    switch (input.inputType) {
    case ZUIInputType::Began:
        if (fingerId == -1 && PointtIn(input.position)) {
            fingerId = input.fingerId;
            beganPos = {input.position.x, input.position.y, 0};
            x_dist = 0;
        }
        return false;
    case ZUIInputType::Moved:
        if (fingerId == -1 || input.fingerId != fingerId) return false;
        x_dist = input.position.x - beganPos.x;
        return true;
    case ZUIInputType::Ended:
        if (fingerId == -1 || input.fingerId != fingerId) return false;
        x_dist = input.position.x - beganPos.x;
        fingerId = -1;
        return false;
    default: return false;
    }
}

// Frame ------------------------------------------------------------------------------------------

ZUIPageEx* ZUIPageFrameEx::CurrentPage() const {
    if (currentPageIndex < 0 || currentPageIndex >= static_cast<int>(pages.size())) return nullptr;
    return pages[currentPageIndex].Get();
}

void ZUIPageFrameEx::Awake() {
    currentPageIndex = 0;
    for (auto& h : pages)
        if (ZUIPageEx* p = h.Get()) InitPage(p);
}

void ZUIPageFrameEx::InitPage(ZUIPageEx* page) {
    if (!page) return;
    engine::GameObject* carrier = engine::GameObject::Create("PageHandle");
    carrier->AddComponent<ZUIControl>();
    carrier->SetLayer(page->game_object->Layer());
    carrier->transform->SetParent(transform, false);
    page->transform->SetParent(carrier->transform, true);
    carrier->transform->SetLocalPosition(page->transform->LocalPosition());
    page->transform->SetLocalPosition(engine::Vector3(0));
    page->Init(this);
}

engine::Transform* ZUIPageFrameEx::GetPageHandle(ZUIPageEx* page) const {
    return page ? page->transform->Parent() : nullptr;
}

void ZUIPageFrameEx::AddPage(ZUIPageEx* page) {
    if (!page) return;
    pages.push_back(page);
    InitPage(page);
}

void ZUIPageFrameEx::AddRange(const std::vector<ZUIPageEx*>& list) {
    for (ZUIPageEx* p : list) AddPage(p);
}

void ZUIPageFrameEx::Insert(int position, ZUIPageEx* page) {
    if (!page) return;
    position = std::clamp(position, 0, static_cast<int>(pages.size()));
    pages.insert(pages.begin() + position, page);
    InitPage(page);
}

void ZUIPageFrameEx::InsertRange(int position, const std::vector<ZUIPageEx*>& list) {
    for (ZUIPageEx* p : list) Insert(position++, p);
}

void ZUIPageFrameEx::Remove(ZUIPageEx* page, bool destroy) {
    auto it = std::find_if(pages.begin(), pages.end(), [&](const auto& h) { return h.Get() == page; });
    if (it == pages.end()) return;
    pages.erase(it);
    Release(page, destroy);
}

void ZUIPageFrameEx::Remove(int position, bool destroy) {
    if (position < 0 || position >= static_cast<int>(pages.size())) return;
    ZUIPageEx* page = pages[position].Get();
    pages.erase(pages.begin() + position);
    Release(page, destroy);
}

void ZUIPageFrameEx::Release(ZUIPageEx* page, bool destroy) {
    if (!page) return;
    engine::Transform* carrier = GetPageHandle(page);
    page->PageFrame = nullptr;
    if (!destroy) page->transform->SetParent(nullptr, true);
    if (carrier && carrier != transform && carrier->game_object->GetWorld())
        carrier->game_object->GetWorld()->Destroy(carrier->game_object);
}

void ZUIPageFrameEx::AlignPage(ZUIPageEx* page) {
    engine::Transform* carrier = GetPageHandle(page);
    if (!carrier) return;
    carrier->SetLocalPosition(carrier->LocalPosition() + page->transform->LocalPosition());
    page->transform->SetLocalPosition(engine::Vector3(0));
}

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

bool ZUIPageFrameEx::Forward(float time) {
    if (IsLock()) return false;
    if (currentPageIndex + 1 >= static_cast<int>(pages.size())) return RollBackFromForward(Clamp01(time));
    currentPageIndex += 1;
    for (auto& h : std::vector(pages))
        if (ZUIPageEx* p = h.Get()) p->PlayForward(Clamp01(time), false);
    return true;
}

bool ZUIPageFrameEx::Backward(float time) {
    if (IsLock()) return false;
    if (currentPageIndex - 1 < 0) return RollBackFromBackward(Clamp01(time));
    currentPageIndex -= 1;
    for (auto& h : std::vector(pages))
        if (ZUIPageEx* p = h.Get()) p->PlayBackward(Clamp01(time), false);
    return true;
}

bool ZUIPageFrameEx::RollBackFromForward(float time) {
    if (IsLock()) return false;
    for (auto& h : std::vector(pages))
        if (ZUIPageEx* p = h.Get()) p->PlayForward(time, true);
    return true;
}

bool ZUIPageFrameEx::RollBackFromBackward(float time) {
    if (IsLock()) return false;
    for (auto& h : std::vector(pages))
        if (ZUIPageEx* p = h.Get()) p->PlayBackward(time, true);
    return true;
}

void ZUIPageFrameEx::ForwardIncomplete(float timePercent) {
    if (IsLock()) return;
    for (auto& h : pages)
        if (ZUIPageEx* p = h.Get()) p->TrackForward(timePercent);
}

void ZUIPageFrameEx::BackwardIncomplete(float timePercent) {
    if (IsLock()) return;
    for (auto& h : pages)
        if (ZUIPageEx* p = h.Get()) p->TrackBackward(timePercent);
}

void ZUIPageFrameEx::OnPagePlayBegin(ZUIPageEx*, ZUIPageEx::PlayingState) { handleLock += 1; }

void ZUIPageFrameEx::OnPagePlayEnd(ZUIPageEx* page, ZUIPageEx::PlayingState) {
    StartCoroutine(coordinate_OnPagePlayEnd(page));
}

engine::Task ZUIPageFrameEx::coordinate_OnPagePlayEnd(engine::Handle<ZUIPageEx> page) {
    co_await engine::WaitFrames(1);
    if (ZUIPageEx* p = page.Get()) AlignPage(p);
    handleLock = std::max(0, handleLock - 1);
}

bool ZUIPageFrameEx::HandleInput(const ZUIInput& input) {
    ZUIPageGestureEx* g = gesture.Get();
    if (handleLock > 0) {
        if (g) g->HandlePageFrameLock();
        return false;
    }
    if (g) {
        const bool consumed = g->HandleInput(input);
        const float p = g->CurrentProgress();
        if (g->IsGesturing()) releaseActed_ = false;
        if (!g->IsGesturing() && p != 0 && releaseActed_) {
            // Already turned or played back for this release.
        } else if (p > 0) {
            releaseActed_ = !g->IsGesturing();
            if (g->IsGesturing()) ForwardIncomplete(p);
            else if (p >= g->ForwardProgress()) Forward(p);
            else RollBackFromForward(p);
        } else if (p < 0) {
            releaseActed_ = !g->IsGesturing();
            if (g->IsGesturing()) BackwardIncomplete(-p);
            else if (g->BackwardProgress() <= -p) Backward(-p);
            else RollBackFromBackward(-p);
        }
        if (consumed) {
            if (ZUIPageEx* page = CurrentPage()) page->ResetChild();
            return true;
        }
    }
    ZUIPageEx* page = CurrentPage();
    return page && page->HandleInput(input);
}
