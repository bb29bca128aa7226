#pragma once
// The game's page frame: a row of pages that slides by one place when dragged across with one
// finger. Each page has a forward and a backward clip that moves it relative to a carrier
// ("PageHandle"); a turn plays the same clip on every page. While the finger is down every clip
// is sampled at the drag's progress; on release the row turns once the drag reached its set
// distance, or plays back. When a page's clip ends its displacement moves onto its carrier.
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Task.h"
#include "ui/ZUIControl.h"

class ZUIPageFrameEx;

class ZUIPageEx : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIPageEx, ZUIControlImpl)
public:
    enum class PlayingState { IDLE = 0, FORWARD = 1, FORWARD_ROLLBACK = 2, BACKWARD = 3, BACKWARD_ROLLBACK = 4 };

    engine::Handle<ZUIPageFrameEx> PageFrame;
    std::string clipForward, clipBackward;
    PlayingState playingState = PlayingState::IDLE;

    bool IsInAnimationPlaying() const { return playingState != PlayingState::IDLE; }
    engine::Animation* Animation() const { return GetComponent<engine::Animation>(); }

    void Init(ZUIPageFrameEx* frame);
    void PlayForward(float timePercent, bool reback);
    void PlayBackward(float timePercent, bool reback);
    void TrackForward(float timePercent);
    void TrackBackward(float timePercent);
    void OnAnimationEnd();
    void OnAnimationBegin();

    // Writes the clip's pose at `time` onto the object and those below it.
    static void SampleClip(engine::Transform& root, const engine::AnimationClip& clip, float time);

    void Update() override;

private:
    std::string playingClip_; // the clip of the running play, watched for its end
    void Play(const std::string& clip, float timePercent, bool reback, PlayingState playing, PlayingState rollback);
    void Track(const std::string& clip, float timePercent);
    void Settle();
};

// Measures a drag for the extended page frame.
class ZUIPageGestureEx : public engine::Component {
    ENGINE_COMPONENT(ZUIPageGestureEx, engine::Component)
public:
    virtual bool HandleInput(const ZUIInput& input) = 0;
    virtual void HandlePageFrameLock() {}
    virtual float CurrentProgress() const = 0;
    virtual bool IsGesturing() const = 0;
    virtual float ForwardProgress() const = 0;
    virtual float BackwardProgress() const = 0;
};

// One finger's horizontal drag in a rectangle; a drag to the left turns forward.
class HorizontalPageGesture : public ZUIPageGestureEx {
    ENGINE_COMPONENT(HorizontalPageGesture, ZUIPageGestureEx)
public:
    float xDistance = 1;
    float forwardDistance = 120;
    float backwardDistance = 120;
    engine::Vector2 size{0};
    int fingerId = -1;
    engine::Vector3 beganPos{0};
    float x_dist = 0;

    bool HandleInput(const ZUIInput& input) override;
    float CurrentProgress() const override { return -x_dist / xDistance; }
    bool IsGesturing() const override { return fingerId != -1; }
    float ForwardProgress() const override { return forwardDistance / xDistance; }
    float BackwardProgress() const override { return backwardDistance / xDistance; }
    virtual bool PointtIn(const engine::Vector2& point) const;
    static bool PointInPolygon(const std::vector<engine::Vector3>& v, const engine::Vector2& point);
};

class ZUIPageFrameEx : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIPageFrameEx, ZUIControlImpl)
public:
    std::vector<engine::Handle<ZUIPageEx>> pages;
    int currentPageIndex = 0;
    engine::Handle<ZUIPageGestureEx> gesture;
    bool ignoreTimeScale = false;
    int handleLock = 0;

    bool IsManualTime() const { return ignoreTimeScale; }
    void SetManualTime(bool v) { ignoreTimeScale = v; }
    bool IsLock() const { return handleLock > 0; }
    ZUIPageEx* CurrentPage() const;
    ZUIPageEx* Item(int index) const { return pages.at(static_cast<size_t>(index)).Get(); }

    void AddPage(ZUIPageEx* page);
    void AddRange(const std::vector<ZUIPageEx*>& list);
    void Insert(int position, ZUIPageEx* page);
    void InsertRange(int position, const std::vector<ZUIPageEx*>& list);
    void Remove(ZUIPageEx* page, bool destroy);
    void Remove(int position, bool destroy);

    bool Forward(float time);
    bool Backward(float time);
    bool RollBackFromForward(float time);
    bool RollBackFromBackward(float time);
    void ForwardIncomplete(float timePercent);
    void BackwardIncomplete(float timePercent);
    void OnPagePlayBegin(ZUIPageEx* page, ZUIPageEx::PlayingState state);
    void OnPagePlayEnd(ZUIPageEx* page, ZUIPageEx::PlayingState state);
    engine::Transform* GetPageHandle(ZUIPageEx* page) const;
    void InitPage(ZUIPageEx* page);
    void Release(ZUIPageEx* page, bool destroy);
    void AlignPage(ZUIPageEx* page);

    bool HandleInput(const ZUIInput& input) override;
    void Awake() override;

private:
    friend class ZUIPageEx;
    engine::Task coordinate_OnPagePlayEnd(engine::Handle<ZUIPageEx> page);
    // A released drag is acted on once, not again on every later input while its distance stays.
    bool releaseActed_ = false;
};
