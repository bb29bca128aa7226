#pragma once
// Tweens: one float of a scene object animated over a fixed time with an easing method, once,
// looping or ping-ponging, in scaled game time (they stand still at time scale 0). ZUIAnimation
// is the timing, ZUIValueAnim the float, and the subclasses put the float somewhere.
//
// ZUIIgnoreTimeScale is the real-time step of components that must keep moving at time scale 0.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

class ZUIMeshSprite;
class ZUINeedUpdateBase;
class ZUIControlImpl;

// The easing formulas.
class Algorithm {
public:
    enum class Method : int {
        Line = 0, Damped = 1, ExponentialOut = 2, ExponentialIn = 3, SineIn = 4, SineOut = 5, SineInAndOut = 6
    };
    // `deltaTime` is not used; `delta` is the amplitude of Damped. A zero or negative length
    // counts as already at its end.
    static float Lerp(Method method, float begin, float end, float delta, float time, float deltaTime,
                      float timeLength);
};

class ZUIAnimation : public engine::Component {
    ENGINE_COMPONENT(ZUIAnimation, engine::Component)
public:
    using Method = Algorithm::Method;

    std::string m_strName;
    bool   m_bLoop = false;
    bool   m_bPingPong = false;
    Method m_method = Method::Line;
    float  m_fTimeLength = 0;
    float  m_fTime = 0;
    bool   m_bFinished = false;
    float  m_fDirection = 1;

    virtual void DoUpdate(float deltaTime) {}
    // Ends the tween where it stands: the time so far becomes its length for good, and the
    // value for progress 1 is applied.
    virtual void UpdateImmdietly();

    // One step of `deltaTime` seconds; Update runs it with the frame's scaled time.
    void Step(float deltaTime);
    void Update() override;
};

class ZUIValueAnim : public ZUIAnimation {
    ENGINE_COMPONENT(ZUIValueAnim, ZUIAnimation)
public:
    float m_fBeginValue = 0;
    float m_fEndValue = 0;
    float m_fDeltaValue = 0;

    void DoUpdate(float deltaTime) override;
    virtual void OnValueUpdate(float value) {}

    // The delta is taken once here, before a subclass reads its begin value from the object.
    void Awake() override;
};

class ZUIImageAlphaAnim : public ZUIValueAnim {
    ENGINE_COMPONENT(ZUIImageAlphaAnim, ZUIValueAnim)
public:
    engine::Handle<ZUIMeshSprite> m_Sprite;
    void Start() override;
    void OnValueUpdate(float value) override;
};

class ZUITextAlphaAnim : public ZUIValueAnim {
    ENGINE_COMPONENT(ZUITextAlphaAnim, ZUIValueAnim)
public:
    std::shared_ptr<engine::Material> m_Material;
    void Start() override;
    void OnValueUpdate(float value) override;
};

// Degrees about z, in world space.
class ZUIRotateAnim : public ZUIValueAnim {
    ENGINE_COMPONENT(ZUIRotateAnim, ZUIValueAnim)
public:
    void Start() override;
    void OnValueUpdate(float value) override;
};

// Uniform local scale of minValue + the value; starts at the begin value itself.
class ZUIScaleAnim : public ZUIValueAnim {
    ENGINE_COMPONENT(ZUIScaleAnim, ZUIValueAnim)
public:
    float minValue = 0;
    void Start() override;
    void OnValueUpdate(float value) override;
};

class ZUITransXAnim : public ZUIValueAnim {
    ENGINE_COMPONENT(ZUITransXAnim, ZUIValueAnim)
public:
    engine::Handle<ZUINeedUpdateBase> m_NeedUpdateBase;
    void Start() override;
    void OnValueUpdate(float value) override;
};

// Flags a rebuild only for a clipped control: a clip cut is what changes when it moves.
class ZUITransYAnim : public ZUIValueAnim {
    ENGINE_COMPONENT(ZUITransYAnim, ZUIValueAnim)
public:
    engine::Handle<ZUIControlImpl> m_Controller;
    engine::Handle<ZUINeedUpdateBase> m_NeedUpdateBase;
    void Start() override;
    void OnValueUpdate(float value) override;
};

class ZUIIgnoreTimeScale : public engine::Component {
    ENGINE_COMPONENT(ZUIIgnoreTimeScale, engine::Component)
public:
    float mTime = 0;
    float mDelta = 0;

    float realTimeDelta() const { return mDelta; }
    // Real seconds since the last step, never negative.
    float UpdateRealTimeDelta();

    void Start() override;
    void OnEnable() override;
};
