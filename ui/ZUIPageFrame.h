#pragma once
// The kit's page frame: shows one of an ordered set of pages and turns to the next or previous
// one when dragged across. Every page owns four clips (bring in and dismiss, forward and back).
// While the finger is down the frame scrubs the outgoing and incoming page's clips to the
// gesture's progress; on release it plays the turn on or plays both clips back. While any clip
// plays the frame is locked and takes no input. Listeners (a page footer) hear of every change.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "ui/ZUIControl.h"
#include "ui/ZUIGesture.h"

class ZUIPage;
class ZUIPageFrame;

// A callback registered under a key, so it can be taken out again.
template <class Arg> struct ZUIKeyedCallback {
    const void* key = nullptr;
    std::function<void(Arg*)> call;
};

class ZUIPage : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIPage, ZUIControlImpl)
public:
    enum class AnimationFlag { ForwardBringIn = 0, ForwardDismiss = 1, BackBringIn = 2, BackDismiss = 3 };
    static constexpr const char* EndMethod = "DoWhenAnimationEnd";
    static constexpr const char* RebackEndMethod = "DoWhenRebackAnimationEnd";
    using AnimationEnd = ZUIKeyedCallback<ZUIPage>;

    engine::Handle<engine::Animation> anim;
    std::map<AnimationFlag, std::string> flag2name;
    std::vector<AnimationEnd> del;
    std::vector<AnimationEnd> rebackDel;

    engine::Animation* Animation();
    void AddAnimationEnd(const AnimationEnd& d, bool isReback);
    void RemoveAnimationEnd(const void* key, bool isReback);
    void DoWhenAnimationEnd();
    void DoWhenRebackAnimationEnd();
    // Empty when the page has fewer clips.
    std::string GetAnimationName(AnimationFlag flag);

    void Start() override;
    void Update() override;

private:
    bool names_built_ = false;
};

class ZUIPageFrame : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIPageFrame, ZUIControlImpl)
public:
    enum class Orientation { Forward = 0, Back = 1 };
    using AnimationFlag = ZUIPage::AnimationFlag;
    using PageFrameChangeHandler = ZUIKeyedCallback<ZUIPageFrame>;

    engine::Handle<ZUIGesture> forwardGesture, backGesture;
    float continueThreshold = 0.5f;
    engine::Vector3 pageInitPos{0};
    std::vector<engine::Handle<ZUIPage>> scenePages;
    int CurrentPage = 0;
    bool ignoreTimeScale = false;
    int animLock = 0, rebackAnimLock = 0;
    int PrevPage = 0;
    std::vector<engine::Handle<ZUIPage>> pages;
    std::vector<PageFrameChangeHandler> handler;

    int Count() const { return static_cast<int>(pages.size()); }
    bool IsLock() const { return animLock > 0 || rebackAnimLock > 0; }
    void AddHandler(const PageFrameChangeHandler& h) { handler.push_back(h); }
    void RemoveHandler(const void* key);
    void Publish();

    void Add(ZUIPage* page);
    void AddRange(const std::vector<ZUIPage*>& list);
    void Insert(int position, ZUIPage* page);
    void InsertRange(int position, const std::vector<ZUIPage*>& list);
    void Remove(int position, bool deleteObj);
    void Remove(ZUIPage* page, bool deleteObj);

    void Forward() { Forward(false); }
    void Forward(bool immediately);
    void Forward(float progress);
    void ForwardReback();
    void Back() { Back(false); }
    void Back(bool immediately);
    void Back(float progress);
    void BackReback();
    void BringIn(int pageIndex, Orientation orientation);
    void Dismiss(int pageIndex, Orientation orientation);
    void Play(int pageIndex, AnimationFlag flag);
    void Play(int pageIndex, AnimationFlag flag, float progress, bool isSample);
    void Reback(int pageIndex, AnimationFlag flag);
    void HandlePageAnimEnd(ZUIPage* page);
    void HandleRebackPageAnimEnd(ZUIPage* page);
    void Unlock() { animLock = rebackAnimLock = 0; }
    void InitPage(ZUIPage* page);

    bool HandleInput(const ZUIInput& input) override;
    void Awake() override;

private:
    ZUIPage* PageAt(int index) const;
    void Unregister(ZUIPage* page);
};

// Marks the frame's current page; concrete footers say how.
class ZUIPageFooter : public ZUIControl {
    ENGINE_COMPONENT(ZUIPageFooter, ZUIControl)
public:
    engine::Handle<ZUIPageFrame> frame;

    virtual void HandlePageFrameChange(ZUIPageFrame* pageFrame) = 0;
    virtual void ConcernFrame(ZUIPageFrame* newFrame);

    void Awake() override { ConcernFrame(frame.Get()); }
    void OnDestroy() override;

private:
    engine::Handle<ZUIPageFrame> watched_;
};
