#pragma once
// A rule over a group of sample names, registered with the manager for each: Default caps the
// plays at once, Cutoff plays one and lets a newcomer cut it only near its end (optionally by
// priority), Upon plays one and queues one to follow.
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/ZAudioInterfaces.h"
#include "engine/core/Object.h"

// A member of a rule: a stored sound-event template (by path) or an object of the same file.
struct ZAudioRuleRef {
    std::string path;
    engine::Handle<engine::GameObject> object;
};

template <> struct engine::FieldReader<ZAudioRuleRef> {
    static bool Read(const nlohmann::json& j, ZAudioRuleRef& out, LoadContext& ctx);
};

struct Orbit {
    engine::Handle<engine::GameObject> evt;
    double time = 3.4028235e38; // end time of the play; the largest float when free
    int prior = 2147483647;
    bool Free() const { return !evt; }
};

class ZAudioRuleMaxTime : public IZAudioRule {
    ENGINE_COMPONENT(ZAudioRuleMaxTime, IZAudioRule)
public:
    enum class Mode { Default = 0, Cutoff = 1, Upon = 2 };

    std::vector<ZAudioRuleRef> evtRefs;
    Mode  mode = Mode::Default;
    int   max = 1;
    float judgeTime = 0; // milliseconds in the file, seconds after set-up
    float delayTime = 0; // the same
    bool  usePrior = false;

    bool Try(const std::string& sample_name, engine::GameObject* go, double over_time) override;
    void Stop(engine::GameObject* go) override;
    // Registers this rule's members (nested rules' too) under `regist`.
    void RegistRule(ZAudioRuleMaxTime* regist);
    void AddPrior(const std::string& sample_name) { m_prior[sample_name] = m_count++; }
    int  QueryPrior(const std::string& sample_name) const;
    static int Compare(const Orbit& a, const Orbit& b);
    const std::vector<Orbit>& Orbits() const { return m_orbits; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool TryDefault(engine::GameObject* go, double over_time);
    bool TryCutoff(const std::string& sample_name, engine::GameObject* go, double over_time);
    bool TryUpon(engine::GameObject* go, double over_time);
    static void FreeSlot(Orbit& slot);
    void RegistMembers(ZAudioRuleMaxTime* regist, std::vector<const ZAudioRuleMaxTime*>& path);

    std::vector<Orbit> m_orbits;
    bool m_dirty = false;
    std::unordered_map<std::string, int> m_prior;
    int m_count = 0;
};
