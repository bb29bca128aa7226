/*
 * Imitates a web view with per-world state: Load records the address and queues a result message,
 * and a hook run before each frame hands the queued messages to the receiver object.
 * SendJsCallback skips the queue and delivers at once. Outside a world the setters do nothing and
 * the getters give false, zero or an empty string.
 */
#include "engine/platform/WebView.h"

#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct WebViewState {
    explicit WebViewState(World& world) {
        // The hook keeps this pointer, so the state must stay at one address while the world runs
        // its hooks.
        world.AddFrameHook(FramePhase::BeforeFrame, [this] { Pump(); });
    }
    std::string receiver;
    WebView::LoadOutcome outcome = WebView::LoadOutcome::Fail;
    std::string url;
    bool shown = false;
    int loads = 0, shows = 0;
    std::vector<std::pair<std::string, std::string>> due; // message, argument

    void Pump() {
        std::vector<std::pair<std::string, std::string>> now;
        // Swapping the queue out first lets a handler call Load during delivery without disturbing
        // the loop; that answer waits for the next Pump.
        now.swap(due);
        for (auto& [message, argument] : now) Deliver(message, argument);
    }

    void Deliver(const std::string& message, const std::string& argument) {
        // Looked up by name at delivery, so the receiver may be created or changed after Load.
        GameObject* target = receiver.empty() ? nullptr : GameObject::Find(receiver);
        if (!target) {
            Log::Warning("web view: no object \"", receiver, "\" takes ", message);
            return;
        }
        target->SendMessage(message, std::any(argument), SendMessageOptions::DontRequireReceiver);
    }
};

WebViewState* State() {
    World* world = World::Current();
    return world ? &world->Context<WebViewState>() : nullptr;
}

} // namespace

void WebView::Load(const std::string& url) {
    WebViewState* state = State();
    if (!state) return;
    state->url = url;
    ++state->loads;
    // The outcome is read here, so a later SetLoadOutcome does not alter this answer. Close does
    // not withdraw it either.
    state->due.emplace_back(state->outcome == LoadOutcome::Finish ? "OnFinishLoading" : "OnFailLoading", url);
}

void WebView::Show() {
    if (WebViewState* state = State(); state && !state->url.empty()) {
        state->shown = true;
        ++state->shows;
    }
}

void WebView::Hide() {
    if (WebViewState* state = State()) state->shown = false;
}

void WebView::Close() {
    if (WebViewState* state = State()) {
        state->shown = false;
        state->url.clear();
    }
}

void WebView::SetReceiver(const std::string& object_name) {
    if (WebViewState* state = State()) state->receiver = object_name;
}

void WebView::SetLoadOutcome(LoadOutcome outcome) {
    if (WebViewState* state = State()) state->outcome = outcome;
}

void WebView::SendJsCallback(const std::string& command) {
    if (WebViewState* state = State()) state->Deliver("OnJsCallback", command);
}

bool WebView::IsShown() { return State() && State()->shown; }

const std::string& WebView::LoadedUrl() {
    // The result is a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    return State() ? State()->url : none;
}

int WebView::LoadCount() { return State() ? State()->loads : 0; }
int WebView::ShowCount() { return State() ? State()->shows : 0; }

} // namespace engine
