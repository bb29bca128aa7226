/*
 * Limits how sounds with listed names may overlap, using slots that hold an object and the time
 * its play ends. Start registers the rule with the manager under the listed names, going down into
 * nested rules; afterwards the manager asks Try before a play and calls Stop when one is stopped.
 * Default mode fills a fixed number of slots, Cutoff lets a newcomer replace the holder, and Upon
 * queues one successor, which Update triggers once the current play is over.
 */
#include "audio/ZAudioRuleMaxTime.h"

#include <algorithm>

#include "audio/ZAudioManager.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

ENGINE_DEFINE_COMPONENT(ZAudioRuleMaxTime) {
    b.Field("evtRefs", &ZAudioRuleMaxTime::evtRefs);
    b.Field("mode", &ZAudioRuleMaxTime::mode);
    b.Field("max", &ZAudioRuleMaxTime::max);
    b.Field("judgeTime", &ZAudioRuleMaxTime::judgeTime);
    b.Field("delayTime", &ZAudioRuleMaxTime::delayTime);
    b.Field("usePrior", &ZAudioRuleMaxTime::usePrior);
}

bool engine::FieldReader<ZAudioRuleRef>::Read(const nlohmann::json& j, ZAudioRuleRef& out, LoadContext& ctx) {
    if (j.is_string()) {
        out.path = j.get<std::string>();
        return true;
    }
    return fields::ReadReference<GameObject>(j, out.object, ctx);
}

void ZAudioRuleMaxTime::Awake() {
    // Cutoff works on a single holder and Upon on a playing and a queued slot, so both override
    // max. A negative max ends up as no slots.
    if (mode == Mode::Cutoff) max = 1;
    if (mode == Mode::Upon) max = 2;
    m_orbits.assign(static_cast<size_t>(std::max(max, 0)), Orbit{});
    // Milliseconds become seconds in place, 500 turning into 0.5, so this must run only once per
    // component.
    judgeTime /= 1000.0f;
    delayTime /= 1000.0f;
}

void ZAudioRuleMaxTime::Start() { RegistRule(this); }

void ZAudioRuleMaxTime::RegistRule(ZAudioRuleMaxTime* regist) {
    std::vector<const ZAudioRuleMaxTime*> path{regist};
    RegistMembers(regist, path);
}

// Registers regist, not this rule, for the names found, so an outer rule also governs the members
// of rules it lists. The path holds the chain being walked, not every rule seen: a nested rule may
// be reached through two branches, and only a circle is skipped.
void ZAudioRuleMaxTime::RegistMembers(ZAudioRuleMaxTime* regist, std::vector<const ZAudioRuleMaxTime*>& path) {
    ZAudioManager* manager = ZAudioManager::instance();
    if (!manager || !regist) return;
    path.push_back(this);
    for (const ZAudioRuleRef& ref : evtRefs) {
        engine::GameObject* object = ref.object.Get();
        if (ZAudioRuleMaxTime* nested = object ? object->GetComponent<ZAudioRuleMaxTime>() : nullptr) {
            // Rules that name each other in a circle would never end.
            if (std::find(path.begin(), path.end(), nested) != path.end()) {
                engine::Log::Error(game_object->name, ": rules name each other in a circle at ", object->name);
                continue;
            }
            nested->RegistMembers(regist, path);
            continue;
        }
        // The last path segment is the name: "sfx/ui/Click" gives "Click". Without a slash, npos
        // plus 1 wraps to 0 and keeps the whole string.
        std::string name = object ? object->name : ref.path.substr(ref.path.rfind('/') + 1);
        if (name.empty()) continue;
        if (regist->mode == Mode::Cutoff && regist->usePrior) {
            if (regist->m_prior.count(name))
                engine::Log::Error(regist->game_object->name, ": ", name, " is listed twice under priorities");
            regist->AddPrior(name);
        }
        manager->RegistRule(name, regist);
    }
    path.pop_back();
}

// Smaller numbers rank higher, so an unlisted name comes last.
int ZAudioRuleMaxTime::QueryPrior(const std::string& sample_name) const {
    auto it = m_prior.find(sample_name);
    return it == m_prior.end() ? 2147483647 : it->second;
}

int ZAudioRuleMaxTime::Compare(const Orbit& a, const Orbit& b) { return a.time < b.time ? -1 : (a.time > b.time ? 1 : 0); }

// The huge time sorts a free slot behind the taken ones and keeps it from counting as expired.
void ZAudioRuleMaxTime::FreeSlot(Orbit& slot) {
    slot.evt.Reset();
    slot.time = 3.4028235e38;
}

bool ZAudioRuleMaxTime::Try(const std::string& sample_name, engine::GameObject* go, double over_time) {
    switch (mode) {
    case Mode::Default: return TryDefault(go, over_time);
    case Mode::Cutoff: return TryCutoff(sample_name, go, over_time);
    case Mode::Upon: return TryUpon(go, over_time);
    }
    return true;
}

// With max 2, a third request is refused until Stop or Update frees a slot. The scan starts at the
// back, where sorting gathers the free slots.
bool ZAudioRuleMaxTime::TryDefault(engine::GameObject* go, double over_time) {
    for (size_t i = m_orbits.size(); i-- > 0;) {
        Orbit& slot = m_orbits[i];
        if (!slot.Free()) continue;
        slot.evt = go;
        slot.time = over_time;
        m_dirty = true;
        return true;
    }
    return false;
}

// For a holder ending at 10.0 with judgeTime 0.5 and delayTime 0.2, a request of equal or higher
// priority is refused up to 9.5 and cuts in after that; under usePrior a lower one is refused
// until 10.2.
bool ZAudioRuleMaxTime::TryCutoff(const std::string& sample_name, engine::GameObject* go, double over_time) {
    if (m_orbits.empty()) return true;
    const int p = usePrior ? QueryPrior(sample_name) : 0;
    const double now = ZAudioNow();
    Orbit& slot = m_orbits[0];
    if (engine::GameObject* holder = slot.evt.Get()) {
        if (usePrior && slot.prior < p && now < slot.time + delayTime) return false;
        if (now <= slot.time - judgeTime) return false;
        // Stopping the holder frees the slot through the manager.
        if (IZAudioEvent* evt = holder->GetComponent<IZAudioEvent>()) evt->Stop();
    }
    // Filled only after the holder's Stop, which would clear the new entry again when an object
    // replaces itself.
    slot.evt = go;
    slot.time = over_time;
    slot.prior = p;
    return true;
}

// Say the playing sound ends at 5.0, with judgeTime 1.0 and delayTime 0.3. Another object asking
// at 3.5 is dropped; at 4.2 it is queued but still gets false, as it must not sound yet. Update
// triggers it on each frame after 5.0, and this grants it once 5.3 has passed.
bool ZAudioRuleMaxTime::TryUpon(engine::GameObject* go, double over_time) {
    if (m_orbits.size() < 2) return true;
    Orbit& playing = m_orbits[0];
    Orbit& queued = m_orbits[1];
    const double now = ZAudioNow();
    if (playing.Free()) {
        playing.evt = go;
        playing.time = over_time;
        return true;
    }
    if (queued.Free()) {
        if (now >= playing.time - judgeTime) {
            queued.evt = go;
            queued.time = over_time;
        }
        return false;
    }
    if (queued.evt == go) {
        if (now > playing.time + delayTime) {
            playing.evt = go;
            playing.time = over_time;
            FreeSlot(queued);
            return true;
        }
        return false;
    }
    return false;
}

void ZAudioRuleMaxTime::Stop(engine::GameObject* go) {
    switch (mode) {
    case Mode::Default:
        for (Orbit& slot : m_orbits)
            if (!slot.Free() && slot.evt == go) {
                FreeSlot(slot);
                m_dirty = true;
                return;
            }
        return;
    case Mode::Cutoff:
        if (!m_orbits.empty() && !m_orbits[0].Free() && m_orbits[0].evt == go) FreeSlot(m_orbits[0]);
        return;
    case Mode::Upon:
        if (m_orbits.size() >= 2 && !m_orbits[0].Free() && m_orbits[0].evt == go) {
            // Stopping the playing sound also drops the queued successor instead of letting it
            // start.
            FreeSlot(m_orbits[0]);
            FreeSlot(m_orbits[1]);
        }
        return;
    }
}

void ZAudioRuleMaxTime::Update() {
    const double now = ZAudioNow();
    if (mode == Mode::Default) {
        if (m_dirty) {
            std::stable_sort(m_orbits.begin(), m_orbits.end(),
                             [](const Orbit& a, const Orbit& b) { return Compare(a, b) < 0; });
            m_dirty = false;
        }
        for (Orbit& slot : m_orbits) {
            // Slots were sorted by end time above, so the first one not yet due ends the search.
            if (!(now >= slot.time + delayTime)) break;
            FreeSlot(slot);
            m_dirty = true;
        }
        return;
    }
    if (mode == Mode::Upon && m_orbits.size() >= 2) {
        Orbit& playing = m_orbits[0];
        Orbit& queued = m_orbits[1];
        if (playing.Free() || !(now > playing.time)) return;
        if (queued.Free()) {
            FreeSlot(playing);
            return;
        }
        engine::GameObject* next = queued.evt.Get();
        IZAudioEvent* evt = next->GetComponent<IZAudioEvent>();
        if (!evt) {
            // Nothing could ever play the queued object: let it go.
            FreeSlot(queued);
            return;
        }
        // Stop runs event code that may destroy the component, so the handle is checked before
        // triggering.
        engine::Handle<IZAudioEvent> keep = evt;
        evt->Stop();
        if (keep) keep->Trigger();
    }
}
