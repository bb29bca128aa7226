/*
 * Runs an HTTP service on the loopback interface that answers date, statistics, gift-code and file
 * requests, and can spoil its replies on demand. Start opens one httplib server per configured
 * port; each routed request passes through Loop::Serve to Handle, which looks up a fault, has
 * Answer check the request and build the reply, records it and then applies the fault. mutex_
 * guards the faults, gifts, files, date and recorded requests shared by the workers. Loop has a
 * mutex of its own for replies held back, so a waiting reply does not block other requests. Stop
 * wakes those replies before it joins the server threads.
 */
#include "tools/game-service/GameService.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Files.h"
#include "services/XXTEAUtils.h"

namespace game_service {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kGameName = "com.corvanegame.morbrik";
// 8 MiB, or 8388608 bytes; a body of exactly that size is still let through.
constexpr size_t kMaxBodyBytes = 8 * 1024 * 1024;
constexpr size_t kWorkers = 32;  // stalled and late replies each hold one

// Writes compact JSON. Bytes that are not valid UTF-8 become the replacement character, where the
// default handler would throw.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Returns -1 for a character that is not a hex digit, which PercentDecode uses to recognise a
// broken escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns %XX into a byte and '+' into a space: "a%20b+c" gives "a b c". A cut-off or malformed
// escape, such as "%4" or "%zz", is kept as it stands.
std::string PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else if (text[i] == '+') {
            out.push_back(' ');
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::map<std::string, std::string> ParseQuery(std::string_view query) {
    std::map<std::string, std::string> values;
    size_t start = 0;
    // The `<=` lets an empty query or a trailing '&' give one last empty piece, which is skipped;
    // start then passes the size and the loop ends.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view pair = query.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            // Splitting comes before decoding, so an escaped '&' or '=' stays inside its value.
            // Only the first '=' splits: "a=1=2" gives a the value "1=2".
            std::string key = PercentDecode(pair.substr(0, eq));
            std::string value = eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
            // emplace keeps the first of two equal keys: "a=1&a=2&b" gives a = "1" and b = "".
            values.emplace(std::move(key), std::move(value));
        }
        start = end + 1;
    }
    return values;
}

std::string LocalDateTime() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // localtime_r fills the caller's own struct, whereas localtime shares one between threads.
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

GameService::Reply PlainReply(int status, std::string_view text, std::string content_type = "text/plain") {
    GameService::Reply reply;
    reply.status = status;
    reply.content_type = std::move(content_type);
    reply.body = XXTEAUtils::ToBytes(text);
    return reply;
}

// The accepted socket of a request, found by its two loopback ports, so that a reply held back
// can be cut off without an answer.
int FindConnection(int local_port, int remote_port) {
    // Goes through the process's own descriptors, which needs Linux's /proc. Returns -1 when the
    // folder cannot be opened or no socket matches.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (dirent* entry = readdir(dir)) {
        int fd = std::atoi(entry->d_name);
        // Passes over the standard streams and the descriptor used for this listing. The entries
        // "." and ".." read as 0 and drop out here too.
        if (fd <= 2 || fd == dirfd(dir)) continue;
        sockaddr_in local{}, peer{};
        socklen_t local_length = sizeof local, peer_length = sizeof peer;
        // Descriptors that are not IPv4 sockets drop out here. A listening socket gets past this,
        // but has no peer and drops out at getpeername.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_length) != 0 || local.sin_family != AF_INET)
            continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_length) != 0) continue;
        // Connections to one server share the local port, so the remote port is needed to tell
        // them apart. A client in the same process holds the ports the other way round: for
        // service port 8080 and client port 50000, only the accepted socket has 8080 as local and
        // 50000 as peer.
        if (ntohs(local.sin_port) == local_port && ntohs(peer.sin_port) == remote_port) {
            found = fd;
            break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

const char* RouteName(Route route) {
    switch (route) {
    case Route::ServerDate: return "server_date";
    case Route::Statistics: return "statistics";
    case Route::GiftGet: return "gift_get";
    case Route::GiftAccept: return "gift_accept";
    case Route::File: return "file";
    case Route::Unknown: return "unknown";
    }
    // Reached only when `route` holds a value outside the enumerators.
    return "unknown";
}

// One HTTP server per port, each on its own thread with a pool of workers.
struct GameService::Loop {
    // The service owns the loop and stops it in its destructor, so this reference stays good for
    // as long as the threads run.
    GameService& service;
    // servers and ports are filled in step with Options::ports, so one index means the same entry
    // in all three.
    std::vector<std::unique_ptr<httplib::Server>> servers;
    std::vector<std::uint16_t> ports;
    std::vector<std::thread> threads;

    // Replies held back (stalls and late replies) wait here; Stop wakes them and cuts their
    // connections so the clients see them close unanswered.
    std::mutex mutex;
    std::condition_variable wake;
    // Guarded by `mutex` and never set back; a new Start makes a new Loop.
    bool stopping = false;
    // Descriptors of connections whose handlers are waiting now, guarded by `mutex`.
    std::set<int> held;

    explicit Loop(GameService& s) : service(s) {}

    // Runs on the servers' worker threads, so several calls can be active at once. Handle has
    // released the service's mutex before any waiting starts here.
    void Serve(const httplib::Request& request, httplib::Response& response) {
        Bytes body(request.body.begin(), request.body.end());
        // The target as sent, query included, so faults match on it as the client wrote it.
        Reply reply = service.Handle(request.method, request.target, body);
        if (reply.stall || reply.delay.count() > 0) {
            int fd = FindConnection(request.local_port, request.remote_port);
            std::unique_lock lock(mutex);
            if (fd >= 0) held.insert(fd);
            // A stall ends only at Stop, a delay at its time or at Stop. The predicate covers
            // spurious wake-ups and a Stop that came before the wait began.
            if (reply.stall) wake.wait(lock, [&] { return stopping; });
            else wake.wait_for(lock, reply.delay, [&] { return stopping; });
            // Must happen under the lock and before returning: once the server closes the
            // connection, its number can be reused, and Stop would then cut a stranger.
            if (fd >= 0) held.erase(fd);
            if (stopping) {
                // Shut down, not closed: the server still owns the descriptor and closes it.
                if (fd >= 0) shutdown(fd, SHUT_RDWR);
                // Gives the server an answer to finish with; the client sees it only if its socket
                // was not found above.
                response.status = 503;
                return;
            }
        }
        response.status = reply.status;
        if (!reply.location.empty()) response.set_header("Location", reply.location);
        response.set_content(std::string(reply.body.begin(), reply.body.end()), reply.content_type.c_str());
    }

    // The order matters: the flag is set and the connections are cut under the lock, the waiting
    // handlers are woken, the servers are told to stop, and only then are threads joined. Joining
    // first would hang on a stalled handler.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            for (int fd : held) shutdown(fd, SHUT_RDWR);
        }
        wake.notify_all();
        for (auto& server : servers) server->stop();
        for (auto& thread : threads)
            if (thread.joinable()) thread.join();
    }
};

GameService::GameService(Options options) : options_(std::move(options)) {
    // Port 0 asks the system for a free port, so a service without configured ports still gets
    // one.
    if (options_.ports.empty()) options_.ports.push_back(0);
}

GameService::~GameService() { Stop(); }

// Does nothing and returns true when already running. It is all or nothing: if one port cannot be
// bound, the servers made so far are dropped with the local loop and loop_ stays null.
bool GameService::Start(std::string* error) {
    if (loop_) return true;
    auto loop = std::make_unique<Loop>(*this);
    for (std::uint16_t port : options_.ports) {
        auto server = std::make_unique<httplib::Server>();
        // The handlers keep this raw pointer. It survives the move into loop_ below, since moving
        // a unique_ptr does not move the object it owns.
        Loop* raw = loop.get();
        // httplib takes ownership of the pool, and each port gets its own kWorkers threads.
        server->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
        server->set_keep_alive_max_count(1);  // one request per connection, as the game's client expects
        server->set_payload_max_length(kMaxBodyBytes);
        // Address reuse only: a port another process holds must fail to bind.
        server->set_socket_options([](socket_t sock) {
            int one = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        });
        // A body past the limit is refused at once rather than read until it times out.
        server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
            // A request without a Content-Length reads as 0 and passes, which leaves it to the
            // payload limit set above.
            if (request.get_header_value<uint64_t>("Content-Length") <= kMaxBodyBytes)
                return httplib::Server::HandlerResponse::Unhandled;
            response.status = 413;
            response.set_content("body too large", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        });
        // Every path of every method goes to the one handler, once the body is read.
        auto serve = [raw](const httplib::Request& request, httplib::Response& response) { raw->Serve(request, response); };
        const std::string any = ".*";
        server->Get(any, serve).Post(any, serve).Put(any, serve).Patch(any, serve).Delete(any, serve).Options(any, serve);
        // Loopback only, never another interface.
        int bound = port == 0 ? server->bind_to_any_port("127.0.0.1") : (server->bind_to_port("127.0.0.1", port) ? port : -1);
        // Both ways of binding give a positive port on success, so one test covers them.
        if (bound <= 0) {
            if (error) *error = "port " + std::to_string(port) + ": " + std::strerror(errno);
            loop->Stop();
            return false;
        }
        // Stores the port really bound; for a configured 0 this is where the system's choice
        // becomes known to Port and BaseUrl.
        loop->ports.push_back(std::uint16_t(bound));
        loop->servers.push_back(std::move(server));
    }
    // Threads start once every port is bound, so a failure above has no running thread to end.
    for (auto& server : loop->servers) {
        httplib::Server* raw = server.get();
        loop->threads.emplace_back([raw] { raw->listen_after_bind(); });
    }
    // A server stopped before it runs would never return from its loop.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The five seconds are shared by all servers, not granted to each.
    for (auto& server : loop->servers)
        while (!server->is_running() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Requests may already be in progress at this point; the handlers use the raw loop pointer and
    // do not read loop_.
    loop_ = std::move(loop);
    return true;
}

// Does nothing when not running, so the destructor can follow an explicit Stop. Faults, gift
// codes, files and recorded requests are kept for the next Start, while a configured port 0 may
// then give another port.
void GameService::Stop() {
    if (!loop_) return;
    loop_->Stop();
    loop_.reset();
}

bool GameService::IsRunning() const { return loop_ != nullptr; }

std::uint16_t GameService::Port(size_t index) const {
    // Gives 0 when the service is not running or the index is past the last port; BaseUrl then
    // ends in ":0".
    return loop_ && index < loop_->ports.size() ? loop_->ports[index] : 0;
}

std::string GameService::BaseUrl(size_t index) const { return "http://127.0.0.1:" + std::to_string(Port(index)); }

// One fault is kept per prefix: setting another replaces it, and Kind::None removes it. A prefix
// is compared with the target including its query, so it can single out one action.
void GameService::SetFault(const std::string& target_prefix, Fault fault) {
    std::lock_guard lock(mutex_);
    if (fault.kind == Fault::Kind::None)
        faults_.erase(target_prefix);
    else
        faults_[target_prefix] = fault;
}

void GameService::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void GameService::AddGiftCode(const std::string& code, nlohmann::json data) {
    std::lock_guard lock(mutex_);
    // Adding a code again replaces its data and makes it available once more, even if it had been
    // accepted.
    gifts_[code] = Gift{std::move(data), false};
}

void GameService::SetServerDate(const std::string& datetime) {
    std::lock_guard lock(mutex_);
    // An empty text brings back the machine's local time.
    options_.server_date = datetime;
}

void GameService::PutFile(const std::string& relative_path, Bytes content) {
    std::lock_guard lock(mutex_);
    // The key has to match a tail of the request path as ServeFile joins it: single slashes and
    // none in front, as in "Config/a.bytes".
    files_[relative_path] = std::move(content);
}

std::vector<ReceivedRequest> GameService::Received() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can read it while further requests arrive.
    return received_;
}

size_t GameService::ReceivedCount() const {
    std::lock_guard lock(mutex_);
    return received_.size();
}

void GameService::ClearReceived() {
    std::lock_guard lock(mutex_);
    received_.clear();
}

// Takes no lock itself; Handle calls it with mutex_ held. The longest matching prefix wins: with
// "/gameapi/" and "/gameapi/morbrikb.do" both set, a gift request gets the second.
std::optional<Fault> GameService::FaultFor(const std::string& target) const {
    const Fault* best = nullptr;
    size_t best_length = 0;
    for (const auto& [prefix, fault] : faults_) {
        // The !best test lets a prefix of length 0 win when nothing longer matches, as its length
        // is not greater than the starting 0.
        if (target.compare(0, prefix.size(), prefix) == 0 && (!best || prefix.size() > best_length)) {
            best = &fault;
            best_length = prefix.size();
        }
    }
    return best ? std::optional<Fault>(*best) : std::nullopt;
}

// Holds mutex_ throughout, so requests are answered one at a time and received_ keeps that order.
// The target splits at its first '?', and the path is used as sent, without percent-decoding.
GameService::Reply GameService::Handle(const std::string& method, const std::string& target, const Bytes& body) {
    std::lock_guard lock(mutex_);
    size_t question = target.find('?');
    std::string path = target.substr(0, question);
    std::string query = question == std::string::npos ? std::string() : target.substr(question + 1);

    ReceivedRequest record;
    record.method = method;
    record.target = target;
    record.path = path;
    record.body = body;
    // The fault is looked up before answering because Answer needs it, both for the wrong code and
    // to decide whether a gift is taken.
    Fault fault = FaultFor(target).value_or(Fault{});
    // Answer runs even if the fault then throws its reply away, so the record still gets its route
    // and validity.
    Reply reply = Answer(method, path, query, body, record, fault);
    // Recorded before the reply goes out, so a stalled or delayed request already shows in
    // Received.
    received_.push_back(std::move(record));

    // Fail, Garbage and Redirect replace the reply. Stall and Delay keep it and only mark it for
    // Serve to hold back, and WrongCode has already been worked into it by Answer.
    switch (fault.kind) {
    case Fault::Kind::Fail: return PlainReply(500, "fault");
    case Fault::Kind::Stall: reply.stall = true; return reply;
    case Fault::Kind::Garbage: return PlainReply(200, "not a frame");
    case Fault::Kind::Delay: reply.delay = fault.delay; return reply;
    case Fault::Kind::Redirect: {
        Reply moved = PlainReply(302, "moved");
        moved.location = fault.location;
        return moved;
    }
    case Fault::Kind::WrongCode:
    case Fault::Kind::None: return reply;
    }
    return reply;
}

// Uses the same key that Answer deciphers request bodies with. If encryption gives no value, the
// body is empty.
GameService::Reply GameService::Enciphered(const nlohmann::json& reply) const {
    Reply out;
    out.body = XXTEAUtils::Encrypt(XXTEAUtils::ToBytes(Dump(reply)), XXTEAUtils::ToBytes(options_.service_key))
                   .value_or(Bytes{});
    return out;
}

// Picks the route, checks the request against it and builds the reply, noting the outcome in
// `record`. The caller must hold mutex_, as this reads the files and may mark a gift as accepted.
GameService::Reply GameService::Answer(const std::string& method, const std::string& path, const std::string& query,
                                       const Bytes& body, ReceivedRequest& record, const Fault& fault) {
    auto params = ParseQuery(query);
    std::string action = params.count("action") ? params["action"] : std::string();
    bool wrong_code = fault.kind == Fault::Kind::WrongCode;
    // Only a reply that goes out as the service means it takes a gift code.
    bool commit = fault.kind == Fault::Kind::None || fault.kind == Fault::Kind::Delay;
    // The wrong code is the same digit as a JSON text instead of a number, so a client that checks
    // the type sees a difference.
    Json code = wrong_code ? Json("0") : Json(0);

    // The date and statistics routes go by path alone and check the method later, so a POST to the
    // date path is refused there. The gift routes share a path and differ by action; with another
    // action, a GET falls through to the files.
    if (path == "/gameapi/GameCommonNo.do") record.route = Route::ServerDate;
    else if (path == "/gameapi/kestrelHub2.do") record.route = Route::Statistics;
    else if (path == "/gameapi/morbrikb.do" && action == "morbrikb/GetGiftPackage") record.route = Route::GiftGet;
    else if (path == "/gameapi/morbrikb.do" && action == "morbrikb/AcceptGiftPackage") record.route = Route::GiftAccept;
    else if (method == "GET") record.route = Route::File;

    // Marks only the record; each route chooses for itself what a refused request is answered
    // with.
    auto refuse = [&](std::string why) {
        record.valid = false;
        record.problem = std::move(why);
    };
    // Enciphered routes: decipher and parse the body first.
    auto open_body = [&]() -> bool {
        if (method != "POST") {
            refuse("expected a POST");
            return false;
        }
        auto plain = XXTEAUtils::Decrypt(body, XXTEAUtils::ToBytes(options_.service_key));
        if (!plain) {
            refuse("body does not decipher");
            return false;
        }
        // Kept before parsing, so the deciphered text can be inspected even when it turns out not
        // to be JSON.
        record.plain.assign(plain->begin(), plain->end());
        record.json = Json::parse(record.plain, nullptr, false);
        if (!record.json.is_object()) {
            // A failed parse leaves a discarded value, which is replaced by null in the record.
            record.json = nullptr;
            refuse("body is not a JSON object");
            return false;
        }
        return true;
    };

    switch (record.route) {
    case Route::ServerDate: {
        if (method != "GET") {
            refuse("expected a GET");
        } else {
            // A missing "json" parameter is parsed as empty text, which gives a discarded value
            // and so a refusal.
            Json command = Json::parse(params.count("json") ? params["json"] : std::string(), nullptr, false);
            record.json = command.is_discarded() ? Json() : command;
            // The whole object must match: {"cmd":"GetServerTime","x":1} is refused.
            if (command == Json{{"cmd", "GetServerTime"}}) record.valid = true;
            else refuse("expected json={\"cmd\":\"GetServerTime\"}");
        }
        // A refusal is told by code 1 in the body; the HTTP status stays 200.
        Json reply = record.valid ? Json{{"code", code},
                                         {"datetime", options_.server_date.empty() ? LocalDateTime() : options_.server_date}}
                                  : Json{{"code", 1}};
        return PlainReply(200, Dump(reply), "application/json");
    }
    case Route::Statistics: {
        if (open_body()) {
            const Json& e = record.json;
            // Four members that include these four names means there are no others. The type
            // checks come last, because at() throws on a missing member.
            bool shape = e.size() == 4 && e.contains("gamename") && e.contains("uuid") && e.contains("action") &&
                         e.contains("data") && e.at("gamename").is_string() && e.at("uuid").is_string() &&
                         e.at("action").is_string() && e.at("data").is_string();
            if (!shape) refuse("envelope must have exactly gamename, uuid, action and data, all texts");
            else if (e.at("gamename") != kGameName) refuse("unknown gamename");
            else if (!Json::parse(e.at("data").get<std::string>(), nullptr, false).is_object())
                refuse("data is not the JSON text of an object");
            else record.valid = true;
        }
        return Enciphered(record.valid ? Json{{"code", code}} : Json{{"code", 1}});
    }
    case Route::GiftGet:
    case Route::GiftAccept: {
        // 0 means granted, 1 unknown or refused, 2 already taken. It starts at 1, so a body that
        // cannot be opened needs no further step.
        int result = 1;
        Json data;
        if (open_body()) {
            const Json& e = record.json;
            if (e.size() != 1 || !e.contains("gcode") || !e.at("gcode").is_string()) {
                refuse("body must be exactly {\"gcode\": text}");
            } else {
                // Valid speaks of the request's form alone; an unknown or used code still counts
                // as a valid request.
                record.valid = true;
                auto it = gifts_.find(e.at("gcode").get<std::string>());
                if (it == gifts_.end()) {
                    result = 1; // unknown code
                } else if (it->second.accepted) {
                    result = 2; // already taken
                } else {
                    result = 0;
                    data = it->second.data;
                    // Looking a code up does not use it; accepting it does, after which both
                    // routes answer 2. Under mutex_, the first of two simultaneous accepts gets 0
                    // and the second 2. With a fault such as Fail or Stall the code stays free, so
                    // a retry can still succeed.
                    if (record.route == Route::GiftAccept && commit) it->second.accepted = true;
                }
            }
        }
        // Success goes out through `code`, so a wrong-code fault shows here as the text "0"; 1 and
        // 2 are sent as numbers whatever the fault.
        Json reply = {{"code", result == 0 ? code : Json(result)}};
        if (record.route == Route::GiftGet && result == 0) reply["data"] = data;
        return Enciphered(reply);
    }
    case Route::File:
        // Valid even if no such file exists; the 404 then comes from ServeFile.
        record.valid = true;
        // A file reply has no code to alter, so the fault sends a text in place of the content.
        if (wrong_code) return PlainReply(200, "not a frame");
        return ServeFile(path);
    case Route::Unknown:
        refuse("unknown request");
        return PlainReply(method == "GET" || method == "POST" ? 404 : 405, "unknown request");
    }
    return PlainReply(404, "unknown request");
}

// Reads files_ without locking, so the caller must hold mutex_.
GameService::Reply GameService::ServeFile(const std::string& path) {
    // Segments of the path; any "." or ".." segment, or a backslash, is refused outright.
    std::vector<std::string> segments;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string segment = path.substr(start, end - start);
        if (segment == "." || segment == ".." || segment.find('\\') != std::string::npos ||
            segment.find('\0') != std::string::npos)
            return PlainReply(404, "not found");
        // Empty segments are dropped, so "/a//b.bytes" and "a/b.bytes" look for the same file.
        if (!segment.empty()) segments.push_back(std::move(segment));
        start = end + 1;
    }
    // The longest tail of the path that names a file wins, so a folder holding
    // "Morbrik_version.bytes" and "Config/<name>.bytes" serves whatever folder the game asks under.
    for (size_t first = 0; first < segments.size(); ++first) {
        std::string relative;
        for (size_t i = first; i < segments.size(); ++i) relative += (i > first ? "/" : "") + segments[i];
        // For the same tail, a file added by PutFile comes before one on disk, but a longer tail
        // on disk still beats a shorter one added in memory.
        if (auto it = files_.find(relative); it != files_.end()) {
            Reply reply;
            reply.body = it->second;
            return reply;
        }
        // The configured root is searched before the default folder, so a file there overrides the
        // default of the same name.
        for (const std::string& folder :
             {options_.root, std::string(options_.serve_defaults ? GAME_SERVICE_FILES_DIR : "")}) {
            if (folder.empty()) continue;
            std::string file = (std::filesystem::path(folder) / relative).string();
            std::string content;
            // A folder or an unreadable file does not end the search; the next place is tried.
            if (!engine::Files::IsFile(file) || !engine::Files::ReadAllBytes(file, content)) continue;
            Reply reply;
            reply.body = XXTEAUtils::ToBytes(content);
            return reply;
        }
    }
    return PlainReply(404, "not found");
}

} // namespace game_service
