/*
 * Runs HTTP transfers on one background thread and hands their results to the main thread through
 * mutex-guarded queues. Send queues a request's shared State; the worker loop starts it on a curl
 * multi handle and queues a Completion when it ends. PickUpCompletions, called from IsDone, copies
 * that result into the State, so the worker never writes to a State itself. Only the main thread
 * may touch the fields from sent onwards. Destroying or reassigning a request aborts it, while the
 * shared State stays alive until the worker lets go of it.
 */
#include "services/HttpRequest.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include <curl/curl.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

struct HttpRequest::State {
    // Fixed when the request is made; the worker reads them.
    std::uint64_t id = 0;
    std::string url;
    bool post = false;
    Bytes body;
    // Main thread only; the worker hands its results over through the completion queue.
    bool sent = false;
    // Set by a picked-up completion, by Abort, or by Send when the worker is gone. Once true, a
    // later completion is dropped.
    bool done = false;
    std::string error;
    long status = 0;
    Bytes reply;
    std::uint64_t order = 0;
};

namespace {

constexpr double kDefaultTimeoutSeconds = 15.0;

// Sharing the state keeps the address and body alive for the worker even when the HttpRequest is
// destroyed meanwhile.
struct Submission {
    std::shared_ptr<HttpRequest::State> state;
    long timeout_ms = 0;
};

struct Completion {
    std::shared_ptr<HttpRequest::State> state;
    long status = 0;
    std::string error;
    HttpRequest::Bytes body;
};

// Held by unique_ptr because curl stores its address; when the map of running transfers rehashes,
// only the pointer moves.
struct Transfer {
    Submission request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest::Bytes reply;
};

// Called for each chunk of the reply. Returning a number other than size * count would make curl
// fail the transfer.
size_t WriteReply(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    transfer->reply.insert(transfer->reply.end(), data, data + size * count);
    return size * count;
}

// Lives outside Worker so that requests destroyed during static destruction can still ask whether
// the worker exists.
std::atomic<bool> g_worker_gone{false};

// The one thread that performs transfers, over a curl multi handle.
class Worker {
public:
    static Worker* Get() {
        if (g_worker_gone.load()) return nullptr;
        static Worker worker;
        return g_worker_gone.load() ? nullptr : &worker;
    }

    void Submit(Submission submission) {
        {
            std::lock_guard lock(mutex_);
            submissions_.push_back(std::move(submission));
        }
        curl_multi_wakeup(multi_);
    }

    void Cancel(std::uint64_t id) {
        {
            std::lock_guard lock(mutex_);
            cancels_.push_back(id);
        }
        curl_multi_wakeup(multi_);
    }

    std::vector<Completion> TakeCompletions() {
        std::lock_guard lock(mutex_);
        return std::exchange(completions_, {});
    }

    // The flag goes up first, so Get stops handing out the worker. The thread must be joined
    // before the multi handle is cleaned up, because Run uses it until it leaves its loop.
    ~Worker() {
        g_worker_gone.store(true);
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        if (thread_.joinable()) thread_.join();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

private:
    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }

    void Run() {
        std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> running;
        for (;;) {
            std::vector<Submission> submissions;
            std::vector<std::uint64_t> cancels;
            {
                std::lock_guard lock(mutex_);
                if (stop_) break;
                submissions.swap(submissions_);
                cancels.swap(cancels_);
            }
            // Submissions go before cancels: a request sent and aborted between two rounds arrives
            // in both lists, and its cancel finds it only once it is running. A cancel for a
            // transfer that has already ended finds nothing and is skipped.
            for (auto& s : submissions) Start(running, std::move(s));
            for (std::uint64_t id : cancels) {
                auto it = running.find(id);
                if (it == running.end()) continue;
                Finish(*it->second);
                running.erase(it);
            }

            int still_running = 0;
            curl_multi_perform(multi_, &still_running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* transfer = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &transfer);
                if (!transfer) continue;
                // The result is read before Finish, since removing the easy handle invalidates
                // msg. The id is copied because erase destroys the transfer.
                Complete(*transfer, msg->data.result);
                std::uint64_t id = transfer->request.state->id;
                Finish(*transfer);
                running.erase(id);
            }
            // Sleeps until there is network activity or a second has passed. A wakeup ends the
            // sleep early, even one sent just before it began, so new requests, cancels and the
            // stop flag are not kept waiting.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Transfers cut off by shutdown report no completion; their easy handles only have to
        // leave the multi handle before it is cleaned up.
        for (auto& [id, transfer] : running) Finish(*transfer);
    }

    void Start(std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>>& running, Submission s) {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(s);
        CURL* easy = curl_easy_init();
        if (!easy) {
            NotStarted(*transfer);
            return;
        }
        transfer->easy = easy;
        const HttpRequest::State& r = *transfer->request.state;
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteReply);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        // Keeps curl from using signals for time-outs, which does not work in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Addresses come partly from the downloaded version file: plain web requests only,
        // and no redirects that could lead them elsewhere.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer->request.timeout_ms);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, transfer->request.timeout_ms);
        if (r.post) {
            transfer->headers = curl_slist_append(transfer->headers, "Content-Type: application/octet-stream");
            // No 100-continue round trip: the body goes out with the request.
            transfer->headers = curl_slist_append(transfer->headers, "Expect:");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            static const char kEmpty[] = "";
            // An empty vector may give a null pointer, and curl would then ask its read callback
            // for the body. curl does not copy the data either, so it must outlive the transfer,
            // which holds the state.
            const void* data = r.body.empty() ? static_cast<const void*>(kEmpty) : r.body.data();
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, data);
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            Finish(*transfer);
            NotStarted(*transfer);
            return;
        }
        std::uint64_t id = transfer->request.state->id;
        running.emplace(id, std::move(transfer));
    }

    void NotStarted(const Transfer& transfer) {
        Completion c{transfer.request.state, 0, "could not start the request", {}};
        std::lock_guard lock(mutex_);
        completions_.push_back(std::move(c));
    }

    // A reply outside 2xx counts as an error but keeps its status and body: a 404 gives "HTTP 404"
    // with the error page in Body, and a 302 is an error too, as redirects are not followed. When
    // curl itself fails, its text wins, even if a status had already arrived.
    void Complete(Transfer& transfer, CURLcode code) {
        Completion c;
        c.state = transfer.request.state;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &c.status);
        if (code != CURLE_OK) {
            // The generic text: it names no host.
            c.error = curl_easy_strerror(code);
        } else if (c.status < 200 || c.status > 299) {
            c.error = "HTTP " + std::to_string(c.status);
        }
        c.body = std::move(transfer.reply);
        std::lock_guard lock(mutex_);
        completions_.push_back(std::move(c));
    }

    void Finish(Transfer& transfer) {
        if (transfer.easy) {
            curl_multi_remove_handle(multi_, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        if (transfer.headers) curl_slist_free_all(transfer.headers);
        transfer.headers = nullptr;
    }

    std::mutex mutex_;
    std::vector<Submission> submissions_;
    std::vector<std::uint64_t> cancels_;
    std::vector<Completion> completions_;
    bool stop_ = false;
    CURLM* multi_ = nullptr;
    std::thread thread_;
};

std::atomic<std::uint64_t> g_next_id{1};
std::uint64_t g_next_order = 1; // main thread only

const std::string kEmptyText;
const HttpRequest::Bytes kEmptyBytes;

} // namespace

HttpRequest HttpRequest::Get(std::string url) { return Make(std::move(url), std::nullopt); }

HttpRequest HttpRequest::Post(std::string url, Bytes body) { return Make(std::move(url), std::move(body)); }

HttpRequest HttpRequest::Make(std::string url, std::optional<Bytes> post_data) {
    auto state = std::make_shared<State>();
    state->id = g_next_id++;
    state->url = std::move(url);
    state->post = post_data.has_value();
    if (post_data) state->body = std::move(*post_data);
    return HttpRequest(std::move(state));
}

// The source is left without a state, so its destructor aborts nothing.
HttpRequest::HttpRequest(HttpRequest&& other) noexcept : state_(std::move(other.state_)) {}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    // Without this test a self-move would abort the request. The old transfer is aborted because
    // nobody could ask for its result any more.
    if (this != &other) {
        Abort();
        state_ = std::move(other.state_);
    }
    return *this;
}

HttpRequest::~HttpRequest() { Abort(); }

double HttpRequest::TimeoutSeconds() {
    std::string text = engine::BuildSettings::Get("http_timeout_seconds", "15");
    double seconds = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The number must fill the whole text: "2.5" is taken, while "15s", "0", "-1" and "inf" give
    // 15.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds <= 0) {
        engine::Log::Warning("http_timeout_seconds is not a positive number; using 15");
        return kDefaultTimeoutSeconds;
    }
    return seconds;
}

void HttpRequest::Send() {
    if (!state_ || state_->sent) return;
    state_->sent = true;
    Worker* worker = Worker::Get();
    // Ends the request at once with an error, so that a caller waiting on IsDone is not left
    // hanging.
    if (!worker) {
        state_->done = true;
        state_->error = "the HTTP client has shut down";
        state_->order = g_next_order++;
        return;
    }
    // At least 1 ms, because curl reads 0 as no time-out: 0.0004 s would round to 0.
    worker->Submit(Submission{state_, std::max(1L, std::lround(TimeoutSeconds() * 1000.0))});
}

// Takes effect for the caller at once; the cancel only lets the worker drop the connection early.
// If the transfer ends first, its completion is discarded on pick-up. An unsent request is left as
// it is and can still be sent, and a finished one keeps its result.
void HttpRequest::Abort() {
    if (!state_ || !state_->sent || state_->done) return;
    state_->done = true;
    state_->error = "aborted";
    if (Worker* worker = Worker::Get()) worker->Cancel(state_->id);
}

// Settles finished requests of all owners, not just the one being asked about. Order numbers
// follow the worker's queue, so of two requests that ended between two calls, the one that ended
// first gets the lower number.
void HttpRequest::PickUpCompletions() {
    Worker* worker = Worker::Get();
    if (!worker) return;
    for (Completion& c : worker->TakeCompletions()) {
        State& s = *c.state;
        if (s.done) continue; // aborted meanwhile
        s.done = true;
        s.status = c.status;
        s.error = std::move(c.error);
        s.reply = std::move(c.body);
        s.order = g_next_order++;
    }
}

bool HttpRequest::IsSent() const { return state_ && state_->sent; }

bool HttpRequest::IsDone() const {
    // An unsent request is not done, so waiting for it would not end.
    if (!state_ || !state_->sent) return false;
    if (!state_->done) PickUpCompletions();
    return state_->done;
}

bool HttpRequest::HasError() const { return state_ && state_->done && !state_->error.empty(); }
const std::string& HttpRequest::Error() const { return state_ ? state_->error : kEmptyText; }
long HttpRequest::ResponseCode() const { return state_ ? state_->status : 0; }
const HttpRequest::Bytes& HttpRequest::Body() const { return state_ ? state_->reply : kEmptyBytes; }
std::uint64_t HttpRequest::CompletionOrder() const { return state_ ? state_->order : 0; }
const std::string& HttpRequest::Url() const { return state_ ? state_->url : kEmptyText; }
bool HttpRequest::IsPost() const { return state_ && state_->post; }

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 0x80 up give valid indexes into kHex: "é" in UTF-8 (C3 A9)
    // becomes "%C3%A9". Text that is already encoded is encoded again, "%20" becoming "%2520".
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return out;
}
