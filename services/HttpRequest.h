#pragma once
// One HTTP request on the platform's client: a GET, or a POST whose body is sent unchanged.
// A single background thread performs every transfer; the main thread learns of completions
// when it asks (IsDone), so results and callbacks only ever touch the main thread.
//
//   HttpRequest request = HttpRequest::Get(url);
//   request.Send();
//   co_await engine::WaitUntil([&] { return request.IsDone(); });
//   if (request.HasError()) ... else use request.Body();
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Keeps RFC 3986 unreserved characters and %-encodes every other byte: a value put into a query
// cannot add parameters or break the link.
std::string PercentEncode(std::string_view value);

class HttpRequest {
public:
    using Bytes = std::vector<std::uint8_t>;

    HttpRequest() = default;
    static HttpRequest Get(std::string url);
    static HttpRequest Post(std::string url, Bytes body);
    // None is a GET, anything else (an empty body too) a POST.
    static HttpRequest Make(std::string url, std::optional<Bytes> post_data);

    HttpRequest(HttpRequest&& other) noexcept;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    // A request still running is aborted.
    ~HttpRequest();

    // Hands the request to the worker and returns at once; only the first call counts. The
    // time-out is the build setting "http_timeout_seconds" at this moment (15 s when unset).
    void Send();
    void Abort();

    bool IsValid() const { return state_ != nullptr; }
    bool IsSent() const;
    // Main thread. True once the transfer has ended, successfully or not.
    bool IsDone() const;
    // Transport failures, time-outs and HTTP status codes outside 2xx.
    bool HasError() const;
    const std::string& Error() const;
    long ResponseCode() const;           // 0 when no reply came
    const Bytes& Body() const;           // the reply body; may be empty
    // Increases with each completion the main thread picks up: the order requests finished in.
    std::uint64_t CompletionOrder() const;

    const std::string& Url() const;
    bool IsPost() const;

    // Moves finished transfers from the worker to their requests. IsDone calls it.
    static void PickUpCompletions();
    // The time-out a request sent now gets.
    static double TimeoutSeconds();

    struct State;

private:
    explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};
