#pragma once
// The persistent web client on the scene object "wwwClient": one resumable task per request,
// results handed back through two callbacks tagged with the caller's action text. Transfers run
// on the HTTP worker thread (HttpRequest); callbacks run on the main thread, inside the frame
// loop, in the order the requests completed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

class wwwClient : public engine::Component {
    ENGINE_COMPONENT(wwwClient, engine::Component)
public:
    using Bytes = std::vector<std::uint8_t>;
    // (action, reply body)
    using OnRequestFinished = std::function<void(const std::string&, const Bytes&)>;
    // (action, the body that was sent)
    using OnRequestError = std::function<void(const std::string&, const Bytes&)>;

    static wwwClient* Instance() { return instance; }
    // Creates the object "wwwClient" with the client when there is none.
    static void CheckWwwClient();

    void Awake() override;
    void OnDestroy() override;

    // A POST of the body unchanged, or a GET when there is none; started on this client at once.
    // A transport error (refused, HTTP status outside 2xx, or no answer within the build setting
    // "http_timeout_seconds") is logged and reported to `on_request_error`; nothing is retried.
    void SendHttpRequest(const std::string& url, std::optional<Bytes> post_data, OnRequestFinished on_request_finish,
                         OnRequestError on_request_error, const std::string& action);
    // The same request as a task the caller starts itself; nothing is sent before it starts.
    static engine::Task SendRequest(std::string url, std::optional<Bytes> post_data, OnRequestFinished on_request_finish,
                                    OnRequestError on_request_error, std::string action);

private:
    static wwwClient* instance;
};
