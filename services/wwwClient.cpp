/*
 * Runs each web request as a coroutine on the scene's client object and hands the outcome to one
 * of two callbacks. SendHttpRequest starts SendRequest, which sends, sleeps until ReadyInTurn lets
 * it through, then reports. The tasks share g_running, through which a finished request sees
 * others that finished earlier but have not yet reported.
 */
#include "services/wwwClient.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/HttpRequest.h"

wwwClient* wwwClient::instance = nullptr;

ENGINE_DEFINE_COMPONENT(wwwClient) {}

namespace {

// The requests of the running request tasks (main thread only). A finished request waits for
// every running one that finished before it, so callbacks keep completion order even when
// several complete between two frames.
std::vector<const HttpRequest*> g_running;

// Ties the list entry to the coroutine's scope, so it stays through the callback and goes when the
// task ends or is destroyed.
struct RunningEntry {
    explicit RunningEntry(const HttpRequest& request) : request(&request) { g_running.push_back(&request); }
    ~RunningEntry() { g_running.erase(std::remove(g_running.begin(), g_running.end(), request), g_running.end()); }
    RunningEntry(const RunningEntry&) = delete;
    RunningEntry& operator=(const RunningEntry&) = delete;
    const HttpRequest* request;
};

bool ReadyInTurn(const HttpRequest& request) {
    if (!request.IsDone()) return false;
    for (const HttpRequest* other : g_running) {
        if (other == &request || !other->IsDone()) continue;
        // Order 0 holds nobody back. With orders 3 and 5 both done, 5 waits until the task of 3
        // has left the list.
        if (other->CompletionOrder() != 0 && other->CompletionOrder() < request.CompletionOrder()) return false;
    }
    return true;
}

} // namespace

void wwwClient::CheckWwwClient() {
    if (engine::GameObject::Find("wwwClient") || !engine::World::Current()) return;
    engine::GameObject::Create("wwwClient")->AddComponent<wwwClient>();
}

void wwwClient::Awake() {
    instance = this;
    if (engine::World* world = game_object->GetWorld()) world->DontDestroyOnLoad(game_object);
}

void wwwClient::OnDestroy() {
    // A second client's destruction must not clear the pointer to the current one.
    if (instance == this) instance = nullptr;
}

void wwwClient::SendHttpRequest(const std::string& url, std::optional<Bytes> post_data,
                                OnRequestFinished on_request_finish, OnRequestError on_request_error,
                                const std::string& action) {
    StartCoroutine(SendRequest(url, std::move(post_data), std::move(on_request_finish), std::move(on_request_error), action));
}

// Parameters are taken by value because the coroutine outlives the caller's arguments across the
// wait.
engine::Task wwwClient::SendRequest(std::string url, std::optional<Bytes> post_data, OnRequestFinished on_request_finish,
                                    OnRequestError on_request_error, std::string action) {
    HttpRequest request = HttpRequest::Make(url, post_data);
    // Declared after the request, so it is destroyed first and the list never holds a dangling
    // pointer.
    RunningEntry running(request);
    request.Send();
    // The request's own time-out ends one that never answers.
    co_await engine::WaitUntil{[&request] { return ReadyInTurn(request); }};
    if (request.HasError()) {
        engine::Log::Error("wwwClient ", action, ": ", request.Error());
        if (on_request_error) on_request_error(action, post_data.value_or(Bytes{}));
    } else if (on_request_finish) {
        on_request_finish(action, request.Body());
    }
}
