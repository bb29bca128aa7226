/*
 * Turns pages by running a dismiss clip on one page and a bring-in clip on its neighbour: played
 * through, scrubbed to a gesture's progress, or run backwards when a drag is given up. The frame
 * registers two callbacks on each page it takes in; Play and Reback count locks up, and the pages'
 * end reports count them down through those callbacks. HandleInput turns nothing while the frame
 * is locked. Changes of membership and completed turns are published to handlers, which is how a
 * footer follows its frame.
 */
#include "ui/ZUIPageFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "ui/ZUIActiveAnimation.h"
#include "ui/ZUIPageFrameEx.h"

ENGINE_DEFINE_COMPONENT(ZUIPage) {
    // Registered by name because Start gives the clip events and the real-time player method
    // names, not pointers.
    b.Method("DoWhenAnimationEnd", &ZUIPage::DoWhenAnimationEnd);
    b.Method("DoWhenRebackAnimationEnd", &ZUIPage::DoWhenRebackAnimationEnd);
}
ENGINE_DEFINE_COMPONENT(ZUIPageFrame) {
    b.Field("forwardGesture", &ZUIPageFrame::forwardGesture);
    b.Field("backGesture", &ZUIPageFrame::backGesture);
    b.Field("continueThreshold", &ZUIPageFrame::continueThreshold);
    b.Field("pageInitPos", &ZUIPageFrame::pageInitPos);
    b.Field("scenePages", &ZUIPageFrame::scenePages);
    b.Field("ignoreTimeScale", &ZUIPageFrame::ignoreTimeScale);
}
ENGINE_DEFINE_COMPONENT(ZUIPageFooter) { b.Field("frame", &ZUIPageFooter::frame); }

// Page -------------------------------------------------------------------------------------------

engine::Animation* ZUIPage::Animation() {
    // The handle is filled on first use. Update reads it directly and so does nothing until Start
    // or a Play has called this.
    if (!anim) anim = GetComponent<engine::Animation>();
    return anim.Get();
}

void ZUIPage::AddAnimationEnd(const AnimationEnd& d, bool isReback) { (isReback ? rebackDel : del).push_back(d); }

void ZUIPage::RemoveAnimationEnd(const void* key, bool isReback) {
    auto& list = isReback ? rebackDel : del;
    // Removes the first match only, so every registration needs its own removal.
    auto it = std::find_if(list.begin(), list.end(), [&](const AnimationEnd& d) { return d.key == key; });
    if (it != list.end()) list.erase(it);
}

void ZUIPage::DoWhenAnimationEnd() {
    // Walks a copy, because a callback may add or remove entries. One removed during the walk is
    // still called this time.
    for (const AnimationEnd& d : std::vector(del))
        if (d.call) d.call(this);
}

void ZUIPage::DoWhenRebackAnimationEnd() {
    for (const AnimationEnd& d : std::vector(rebackDel))
        if (d.call) d.call(this);
}

std::string ZUIPage::GetAnimationName(AnimationFlag flag) {
    // Clips are matched to flags by position: the first four states become flags 0 to 3, so their
    // order on the object matters. The map is built once, and clips added later are not seen; a
    // flag without a clip gives an empty name.
    if (!names_built_) {
        names_built_ = true;
        if (engine::Animation* a = Animation()) {
            const auto& states = a->States();
            for (size_t i = 0; i < states.size() && i < 4; ++i)
                flag2name[static_cast<AnimationFlag>(i)] = states[i]->Name();
        }
    }
    auto it = flag2name.find(flag);
    return it == flag2name.end() ? std::string() : it->second;
}

void ZUIPage::Start() {
    if (engine::Animation* a = Animation()) {
        // Each clip gets an event at both ends: the one at its full length reports a finished
        // turn, the one at time 0 a finished return.
        for (int f = 0; f < 4; ++f) {
            engine::AnimationState* s = a->GetState(GetAnimationName(static_cast<AnimationFlag>(f)));
            if (!s) continue;
            engine::AnimationEvent end;
            end.time = s->Length();
            end.function = EndMethod;
            s->AddEvent(end);
            engine::AnimationEvent start;
            start.time = 0;
            start.function = RebackEndMethod;
            s->AddEvent(start);
        }
    }
    ZUIActiveAnimation* player = GetComponent<ZUIActiveAnimation>();
    // A player added here starts disabled, so it stays idle until a real-time Play needs it.
    if (!player) {
        player = game_object->AddComponent<ZUIActiveAnimation>();
        player->SetEnabled(false);
    }
    // The real-time player reports through EndMethod whichever way it ran; Reback picks its lock
    // counter accordingly.
    player->callWhenFinished = EndMethod;
}

void ZUIPage::Update() {
    // The clip player fires no events on the way back and never stops a clip running backwards:
    // a backward clip on game time that reached its start reports here, as its time-0 event would.
    engine::Animation* a = anim.Get();
    if (!a || !a->IsEnabled()) return;
    for (const auto& s : a->States()) {
        if (!s->enabled || s->speed >= 0 || s->time > 0) continue;
        // A step can carry the time below 0, say from 0.01 to -0.01, so the pose is set to the
        // exact start. The report comes last, when the clip has already stopped.
        s->time = 0;
        a->Stop(s->Name());
        ZUIPageEx::SampleClip(*transform, s->Clip(), 0);
        DoWhenRebackAnimationEnd();
    }
}

// Frame: membership --------------------------------------------------------------------------------

void ZUIPageFrame::Awake() {
    if (scenePages.empty()) return;
    // No page is shown yet. The first Forward then brings in page 0, and its dismiss of page -1
    // finds no page and does nothing.
    CurrentPage = -1;
    std::vector<ZUIPage*> list;
    for (auto& h : scenePages)
        if (ZUIPage* p = h.Get()) list.push_back(p);
    AddRange(list);
}

void ZUIPageFrame::RemoveHandler(const void* key) {
    auto it = std::find_if(handler.begin(), handler.end(), [&](const auto& h) { return h.key == key; });
    if (it != handler.end()) handler.erase(it);
}

void ZUIPageFrame::Publish() {
    for (const auto& h : std::vector(handler))
        if (h.call) h.call(this);
}

// Both callbacks carry the frame as their key, which is how Unregister finds them again.
void ZUIPageFrame::InitPage(ZUIPage* page) {
    page->transform->SetPosition(pageInitPos);
    page->AddAnimationEnd({this, [this](ZUIPage* p) { HandlePageAnimEnd(p); }}, false);
    page->AddAnimationEnd({this, [this](ZUIPage* p) { HandleRebackPageAnimEnd(p); }}, true);
}

void ZUIPageFrame::Unregister(ZUIPage* page) {
    page->RemoveAnimationEnd(this, false);
    page->RemoveAnimationEnd(this, true);
}

void ZUIPageFrame::Add(ZUIPage* page) {
    if (!page) return;
    pages.push_back(page);
    InitPage(page);
    Publish();
}

void ZUIPageFrame::AddRange(const std::vector<ZUIPage*>& list) { InsertRange(Count(), list); }

void ZUIPageFrame::Insert(int position, ZUIPage* page) { InsertRange(position, {page}); }

void ZUIPageFrame::InsertRange(int position, const std::vector<ZUIPage*>& list) {
    // Out-of-range positions go to the nearest end: 9 in a frame of three pages appends at 3.
    position = std::clamp(position, 0, Count());
    for (ZUIPage* p : list) {
        if (!p) continue;
        // Advancing position keeps the list's order: A and B inserted at 1 land at 1 and 2.
        // Handlers hear of the whole list once, after the loop.
        pages.insert(pages.begin() + position++, p);
        InitPage(p);
    }
    Publish();
}

void ZUIPageFrame::Remove(int position, bool deleteObj) {
    if (position < 0 || position >= Count()) return;
    // The handle may be empty if the page was destroyed elsewhere; its slot is still removed and
    // published.
    ZUIPage* page = pages[position].Get();
    pages.erase(pages.begin() + position);
    if (page) {
        // Unregistered before it is destroyed, so the page can no longer report to this frame.
        Unregister(page);
        if (deleteObj && page->game_object->GetWorld()) page->game_object->GetWorld()->Destroy(page->game_object);
    }
    Publish();
}

void ZUIPageFrame::Remove(ZUIPage* page, bool deleteObj) {
    for (int i = 0; i < Count(); ++i)
        if (pages[i].Get() == page) {
            Remove(i, deleteObj);
            return;
        }
}

// Frame: clips -----------------------------------------------------------------------------------

ZUIPage* ZUIPageFrame::PageAt(int index) const {
    // Callers pass neighbours such as CurrentPage + 1 unchecked and rely on null for those beyond
    // the ends.
    if (index < 0 || index >= Count()) return nullptr;
    return pages[index].Get();
}

namespace {
// Plays a clip through the real-time player, from where its time stands (a scrubbed clip goes
// on from the scrubbed point rather than from an end).
void PlayRealTime(engine::Animation* anim, engine::AnimationState* s, ZUIDirection dir) {
    const float at = s->time;
    ZUIActiveAnimation::Play(anim, s->Name(), dir);
    // Only a time strictly inside the clip is restored; at either end the player's own starting
    // point stands.
    if (at > 0 && at < s->Length()) s->time = at;
}
void PlayScaled(engine::Animation* anim, engine::AnimationState* s) {
    // Saved before Play and written back after it, so a scrubbed clip goes on from where the drag
    // left it.
    const float at = s->time;
    anim->SetEnabled(true);
    anim->Play(s->Name());
    s->time = at;
}
} // namespace

void ZUIPageFrame::Play(int pageIndex, AnimationFlag flag) {
    ZUIPage* page = PageAt(pageIndex);
    // A missing page takes no lock, as there would be no page to report the end and release it.
    if (!page) return;
    engine::Animation* a = page->Animation();
    engine::AnimationState* s = a ? a->GetState(page->GetAnimationName(flag)) : nullptr;
    if (s) {
        if (ignoreTimeScale) PlayRealTime(a, s, ZUIDirection::Forward);
        else PlayScaled(a, s);
    }
    animLock += 1;
}

void ZUIPageFrame::Reback(int pageIndex, AnimationFlag flag) {
    ZUIPage* page = PageAt(pageIndex);
    if (!page) return;
    engine::Animation* a = page->Animation();
    engine::AnimationState* s = a ? a->GetState(page->GetAnimationName(flag)) : nullptr;
    if (s) {
        // Taking the absolute value first keeps the speed negative when a clip is sent back twice.
        s->speed = -std::fabs(s->speed);
        if (ignoreTimeScale) PlayRealTime(a, s, ZUIDirection::Reverse);
        else PlayScaled(a, s);
    }
    // Must match the callback that will arrive: the real-time player ends in DoWhenAnimationEnd,
    // which lowers animLock, while a return on game time ends in DoWhenRebackAnimationEnd, which
    // lowers rebackAnimLock.
    if (ignoreTimeScale) animLock += 1;
    else rebackAnimLock += 1;
}

void ZUIPageFrame::Play(int pageIndex, AnimationFlag flag, float progress, bool isSample) {
    ZUIPage* page = PageAt(pageIndex);
    // Scrubs a clip without playing it and takes no lock, so a drag keeps receiving input. The
    // sign of progress sets the direction and its size the position: -0.4 on a clip of 0.5 seconds
    // gives time 0.2 and a negative speed. Zero leaves the speed as it was.
    if (!page || progress < -1 || progress > 1) return;
    engine::Animation* a = page->Animation();
    engine::AnimationState* s = a ? a->GetState(page->GetAnimationName(flag)) : nullptr;
    if (!s) return;
    if (progress > 0) s->speed = std::fabs(s->speed);
    else if (progress < 0) s->speed = -std::fabs(s->speed);
    s->time = s->Length() * std::fabs(progress);
    if (isSample) ZUIPageEx::SampleClip(*page->transform, s->Clip(), s->time);
}

void ZUIPageFrame::Dismiss(int pageIndex, Orientation o) {
    Play(pageIndex, o == Orientation::Back ? AnimationFlag::BackDismiss : AnimationFlag::ForwardDismiss);
}

void ZUIPageFrame::BringIn(int pageIndex, Orientation o) {
    Play(pageIndex, o == Orientation::Back ? AnimationFlag::BackBringIn : AnimationFlag::ForwardBringIn);
}

void ZUIPageFrame::HandlePageAnimEnd(ZUIPage*) { animLock = std::max(0, animLock - 1); }
// Held at 0 because a clip played forward may pass its time-0 event too, when no return has been
// counted.
void ZUIPageFrame::HandleRebackPageAnimEnd(ZUIPage*) { rebackAnimLock = std::max(0, rebackAnimLock - 1); }

// Frame: turns -----------------------------------------------------------------------------------

void ZUIPageFrame::Forward(bool immediately) {
    // From -1 this still turns to page 0; on the last page it does nothing.
    if (CurrentPage + 1 >= Count()) return;
    if (immediately) {
        // Progress 1 poses both pages at the end of their clips, with no playing and no lock.
        Play(CurrentPage, AnimationFlag::ForwardDismiss, 1, true);
        Play(CurrentPage + 1, AnimationFlag::ForwardBringIn, 1, true);
    } else {
        Play(CurrentPage, AnimationFlag::ForwardDismiss);
        Play(CurrentPage + 1, AnimationFlag::ForwardBringIn);
    }
    // Moved only after both clips are chosen, since they are picked relative to the old page.
    // Handlers hear of the new page when the turn starts, not when its clips end.
    CurrentPage += 1;
    Publish();
}

void ZUIPageFrame::Back(bool immediately) {
    if (CurrentPage - 1 < 0) return;
    if (immediately) {
        Play(CurrentPage, AnimationFlag::BackDismiss, 1, true);
        Play(CurrentPage - 1, AnimationFlag::BackBringIn, 1, true);
    } else {
        Play(CurrentPage, AnimationFlag::BackDismiss);
        Play(CurrentPage - 1, AnimationFlag::BackBringIn);
    }
    CurrentPage -= 1;
    Publish();
}

// Only poses the two pages: CurrentPage stays and nothing is published. On the last page there is
// no neighbour, so the current page moves alone.
void ZUIPageFrame::Forward(float progress) {
    Play(CurrentPage, AnimationFlag::ForwardDismiss, progress, true);
    Play(CurrentPage + 1, AnimationFlag::ForwardBringIn, progress, true);
}

void ZUIPageFrame::Back(float progress) {
    Play(CurrentPage, AnimationFlag::BackDismiss, progress, true);
    Play(CurrentPage - 1, AnimationFlag::BackBringIn, progress, true);
}

void ZUIPageFrame::ForwardReback() {
    // Uses the same two clips as the forward scrub, so both run back from the scrubbed point.
    // CurrentPage was never moved and needs no restoring.
    Reback(CurrentPage, AnimationFlag::ForwardDismiss);
    Reback(CurrentPage + 1, AnimationFlag::ForwardBringIn);
}

void ZUIPageFrame::BackReback() {
    Reback(CurrentPage, AnimationFlag::BackDismiss);
    Reback(CurrentPage - 1, AnimationFlag::BackBringIn);
}

// Frame: input -----------------------------------------------------------------------------------

bool ZUIPageFrame::HandleInput(const ZUIInput& input) {
    // Tested before the gestures see the input, so no drag can start or advance during a turn.
    if (IsLock()) return false;
    ZUIControl::HandleInput(input);
    ZUIGesture* fg = forwardGesture.Get();
    ZUIGesture* bg = backGesture.Get();
    if (fg) fg->HandleInput(input);
    if (bg) bg->HandleInput(input);
    // Forward is looked at first and wins when both gestures show progress.
    if (fg && fg->Progress() > 0) {
        if (!fg->Ended()) {
            Forward(fg->Progress());
        } else {
            // With a threshold of 0.3, a release at 0.4 turns the page and one at 0.2 runs back.
            // On the last page it runs back in any case, as Forward would return at once and leave
            // the page half dragged.
            if (fg->Progress() >= continueThreshold && CurrentPage < Count() - 1) Forward(false);
            else ForwardReback();
            // Acted on once: the released progress would otherwise turn again on the next input.
            fg->Reset();
        }
    } else if (bg && bg->Progress() > 0) {
        if (!bg->Ended()) {
            Back(bg->Progress());
        } else {
            if (bg->Progress() >= continueThreshold && CurrentPage > 0) Back(false);
            else BackReback();
            bg->Reset();
        }
    }
    const bool anyOpen = (fg && !fg->Ended()) || (bg && !bg->Ended());
    // An input that only begins leaves the children alone; from the next one on, an open gesture
    // resets them.
    if (input.inputType != ZUIInputType::Began && anyOpen) ResetChild();
    // A missing gesture counts as letting input through, so a frame with none returns false, and a
    // single gesture that does not is enough for true.
    const bool bothPenetrate = (!fg || fg->Penetrate()) && (!bg || bg->Penetrate());
    return !bothPenetrate;
}

// Footer -----------------------------------------------------------------------------------------

void ZUIPageFooter::ConcernFrame(ZUIPageFrame* newFrame) {
    // Leaves the old frame first, so naming the same frame twice does not register two handlers.
    // watched_ records where the handler really sits, since frame can also be filled by loading.
    if (ZUIPageFrame* old = watched_.Get()) old->RemoveHandler(this);
    watched_ = newFrame;
    frame = newFrame;
    if (newFrame) newFrame->AddHandler({this, [this](ZUIPageFrame* f) { HandlePageFrameChange(f); }});
}

void ZUIPageFooter::OnDestroy() {
    // The handler captures this footer, so it must be gone from the frame before the footer is.
    if (ZUIPageFrame* old = watched_.Get()) old->RemoveHandler(this);
}
