/*
 * Plays out advert requests from a script: Load and Show check the advert's flags, copy the script
 * and post a closure with a frame count, and a BeforeFrame hook counts these down and runs the
 * ones due. The queue, script and counters sit in a state kept by the current world; without a
 * world, requests do nothing. An advert goes from loading to loaded to shown, and no flag but
 * loading_ is ever cleared, so each object plays at most once.
 */
#include "engine/platform/AdvertSdk.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// An event keeps its advert alive until it fires, as the SDK holds what it is loading.
struct Pending {
    int frames_left = 0;
    std::shared_ptr<AdvertSdk::Advert> advert;
    std::function<void(AdvertSdk::Advert&)> fire;
};

struct SdkState {
    explicit SdkState(World& world) {
        // The hook captures this, so the state must stay at one address for as long as the world
        // runs its frames.
        world.AddFrameHook(FramePhase::BeforeFrame, [this] { Pump(); });
    }
    AdvertSdk::Script script;
    bool initialized = false;
    int loads = 0, shows = 0;
    std::vector<std::string> last_test_devices;
    std::vector<Pending> pending;

    void Pump() {
        // Handlers may ask for more: those wait for a later frame.
        std::vector<Pending> due;
        for (auto it = pending.begin(); it != pending.end();) {
            if (--it->frames_left <= 0) {
                // Due events leave the queue before any handler runs, since a Load or Show inside
                // a handler pushes to pending and could invalidate the iterator. A count of 2
                // drops to 1 in the first pump and fires in the second.
                due.push_back(std::move(*it));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        // The destroyed flag is read just before each call, so a handler that destroys another
        // advert also silences that one's event due in the same frame.
        for (Pending& p : due)
            if (!p.advert->IsDestroyed()) p.fire(*p.advert);
    }

    void Post(AdvertSdk::Advert& advert, int frames, std::function<void(AdvertSdk::Advert&)> fire) {
        // Counts of 0 or below become 1, the next pump. shared_from_this needs the advert to be
        // owned by a shared_ptr, as Create makes it.
        pending.push_back({std::max(1, frames), advert.shared_from_this(), std::move(fire)});
    }
};

SdkState* State() {
    World* world = World::Current();
    return world ? &world->Context<SdkState>() : nullptr;
}

} // namespace

void AdvertSdk::Initialize(const std::string& application_id) {
    Log::Info("advert SDK: initialised for ", application_id, " (no advert network on this platform)");
    if (SdkState* state = State()) state->initialized = true;
}

bool AdvertSdk::IsInitialized() { return State() && State()->initialized; }

std::shared_ptr<AdvertSdk::Advert> AdvertSdk::Create(Kind kind, const std::string& unit) {
    return std::make_shared<Advert>(kind, unit);
}

AdvertSdk::Script& AdvertSdk::Current() {
    if (SdkState* state = State()) return state->script;
    // Gives callers something to write to when there is no world; no request reads it.
    static Script outside;
    return outside;
}

int AdvertSdk::LoadCount() { return State() ? State()->loads : 0; }
int AdvertSdk::ShowCount() { return State() ? State()->shows : 0; }
const std::vector<std::string>& AdvertSdk::LastTestDevices() {
    static const std::vector<std::string> none;
    return State() ? State()->last_test_devices : none;
}

void AdvertSdk::Advert::Load(const Request& request) {
    SdkState* state = State();
    // After a failed load both flags are false again, so the advert may be retried; after a
    // success further loads are ignored.
    if (!state || destroyed_ || loading_ || loaded_) return;
    loading_ = true;
    ++state->loads;
    state->last_test_devices = request.test_devices;
    const Script script = state->script;
    state->Post(*this, script.load_frames, [script](Advert& advert) {
        // Cleared before the handlers, so on_failed_to_load may call Load again at once.
        advert.loading_ = false;
        if (script.loads) {
            advert.loaded_ = true;
            if (advert.on_loaded) advert.on_loaded();
        } else if (advert.on_failed_to_load) {
            advert.on_failed_to_load(script.load_error);
        }
    });
}

void AdvertSdk::Advert::Show() {
    SdkState* state = State();
    if (!state || destroyed_) return;
    const Script script = state->script;
    if (!loaded_ || shown_) {
        // The refusal also goes through the queue, so the handler never runs inside Show, and the
        // show is not counted.
        state->Post(*this, 1, [](Advert& advert) {
            if (advert.on_failed_to_show) advert.on_failed_to_show("the advert is not loaded");
        });
        return;
    }
    // Set on request, before the outcome is known, so a show scripted to fail uses up the advert
    // too.
    shown_ = true;
    ++state->shows;
    state->Post(*this, script.show_frames, [script](Advert& advert) {
        switch (script.show) {
        case ShowOutcome::FailedToShow:
            if (advert.on_failed_to_show) advert.on_failed_to_show(script.show_error);
            return;
        case ShowOutcome::EarnedThenClosed:
            if (advert.on_earned) advert.on_earned();
            [[fallthrough]];
        case ShowOutcome::Closed:
            if (advert.on_closed) advert.on_closed();
            return;
        }
    });
}

// Queued events stay until they come due and are then dropped, which releases their hold on the
// advert.
void AdvertSdk::Advert::Destroy() { destroyed_ = true; }

} // namespace engine
