#pragma once
// A fresh world on the manual clock, a fresh settings file, the kit's run-long tables emptied,
// and helpers to build sound events in code and to watch what the manager lets play.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/ZAudioController.h"
#include "audio/ZAudioEffects.h"
#include "audio/ZAudioLimits.h"
#include "audio/ZAudioManager.h"
#include "audio/ZAudioRuleMaxTime.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace audio_test {

// Silent clip of an exact length in milliseconds.
inline engine::AudioClipRef Clip(int ms, const std::string& name = "clip") {
    return engine::AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(ms), 0.0f), 1, 1000);
}

// Writes down every play the manager asks about for the names it is registered under.
class RecordingRule : public IZAudioRule {
    ENGINE_COMPONENT(RecordingRule, IZAudioRule)
public:
    struct Play {
        std::string sample;
        engine::GameObject* go;
        double at, length;
    };
    std::vector<Play> plays;
    int stops = 0;
    bool allow = true;
    bool Try(const std::string& sample, engine::GameObject* go, double over_time) override {
        plays.push_back({sample, go, ZAudioNow(), over_time - ZAudioNow()});
        return allow;
    }
    void Stop(engine::GameObject*) override { ++stops; }
    int Count(const std::string& sample) const {
        int n = 0;
        for (auto& p : plays) n += p.sample == sample;
        return n;
    }
};

class AudioKit : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::FreshSaveDir("audio");
        ZAudioEffectRandom::s_random_index.clear();
        ZAudioEffectRandom::s_play_interval.clear();
        ZAudioLimitTimeAndCount::ClearRecords();
        engine::Random::InitState(20261228);
        world_ = std::make_unique<engine::World>();
        Frame();
    }
    void TearDown() override {
        world_.reset();
        engine::Time::SetTimeScale(1.0f);
    }

    engine::World& W() { return *world_; }
    // One frame of `ms` milliseconds.
    void Frame(int ms = 10) { world_->Tick(ms * 0.001f); }
    // Frames of `step` ms until `ms` milliseconds have passed.
    void Run(int ms, int step = 10) {
        for (int t = 0; t < ms; t += step) Frame(step);
    }
    double Now() const { return ZAudioNow(); }

    ZAudioManager* Manager() { return ZAudioManager::instance(); }

    RecordingRule* Watch(const std::vector<std::string>& samples) {
        auto* rule = engine::GameObject::Create("Watch")->AddComponent<RecordingRule>();
        for (auto& s : samples) Manager()->RegistRule(s, rule);
        return rule;
    }

    // A random event on a new object named `name`, set up by `configure` before it wakes.
    ZAudioEffectRandom* Random(const std::string& name, std::vector<engine::AudioClipRef> clips,
                               const std::function<void(ZAudioEffectRandom&, engine::AudioSource&)>& configure = {},
                               engine::Transform* parent = nullptr) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->SetActive(false);
        if (parent) g->transform->SetParent(parent, false);
        auto* source = g->AddComponent<engine::AudioSource>();
        auto* evt = g->AddComponent<ZAudioEffectRandom>();
        evt->audioClips = std::move(clips);
        if (configure) configure(*evt, *source);
        g->SetActive(true);
        return evt;
    }

    std::unique_ptr<engine::World> world_;
};

inline engine::AudioSource* SourceOf(engine::Component* c) { return c->GetComponent<engine::AudioSource>(); }

} // namespace audio_test

namespace audio_test {
inline engine::AudioSource* SourceOf(engine::GameObject* g) { return g->GetComponent<engine::AudioSource>(); }
} // namespace audio_test
