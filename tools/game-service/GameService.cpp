#include "tools/game-service/GameService.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <list>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Files.h"
#include "services/XXTEAUtils.h"

namespace game_service {

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kGameName = "com.corvanegame.morbrik";
constexpr size_t kMaxHeaderBytes = 16 * 1024;
constexpr size_t kMaxBodyBytes = 8 * 1024 * 1024;

std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view pair = query.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            std::string key = PercentDecode(pair.substr(0, eq));
            std::string value = eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
            values.emplace(std::move(key), std::move(value));
        }
        start = end + 1;
    }
    return values;
}

std::string LocalDateTime() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    default: return "Status";
    }
}

std::string ResponseText(const GameService::Reply& reply) {
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    out += "Content-Type: " + reply.content_type + "\r\n";
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    if (!reply.location.empty()) out += "Location: " + reply.location + "\r\n";
    out += "Connection: close\r\n\r\n";
    out.append(reply.body.begin(), reply.body.end());
    return out;
}

GameService::Reply PlainReply(int status, std::string_view text, std::string content_type = "text/plain") {
    GameService::Reply reply;
    reply.status = status;
    reply.content_type = std::move(content_type);
    reply.body = XXTEAUtils::ToBytes(text);
    return reply;
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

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
    return "unknown";
}

// The serving thread: one poll loop over the listeners and every open connection.
struct GameService::Loop {
    struct Connection {
        int fd = -1;
        std::string in;
        std::string out;
        size_t sent = 0;
        bool answered = false;   // a reply is being written
        bool handled = false;    // the request was handed to the service
        bool waiting = false;    // a delayed reply
        Clock::time_point due{};
        Reply reply;
    };

    GameService& service;
    std::vector<int> listeners;
    std::vector<std::uint16_t> ports;
    int wake[2] = {-1, -1};
    std::atomic<bool> stop{false};
    std::list<Connection> connections;
    std::thread thread;

    explicit Loop(GameService& s) : service(s) {}

    ~Loop() {
        for (auto& c : connections) close(c.fd);
        for (int fd : listeners) close(fd);
        if (wake[0] >= 0) close(wake[0]);
        if (wake[1] >= 0) close(wake[1]);
    }

    void Run() {
        while (!stop.load()) {
            std::vector<pollfd> fds;
            fds.push_back({wake[0], POLLIN, 0});
            for (int fd : listeners) fds.push_back({fd, POLLIN, 0});
            int timeout = -1;
            auto now = Clock::now();
            for (auto& c : connections) {
                short events = POLLIN;
                if (c.answered && c.sent < c.out.size()) events |= POLLOUT;
                fds.push_back({c.fd, events, 0});
                if (c.waiting) {
                    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(c.due - now).count();
                    int wait = static_cast<int>(std::max<long long>(0, ms));
                    timeout = timeout < 0 ? wait : std::min(timeout, wait);
                }
            }
            if (poll(fds.data(), fds.size(), timeout) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (fds[0].revents) break;
            for (size_t i = 0; i < listeners.size(); ++i)
                if (fds[1 + i].revents & POLLIN) Accept(listeners[i]);

            size_t index = 1 + listeners.size();
            now = Clock::now();
            for (auto it = connections.begin(); it != connections.end() && index < fds.size(); ++index) {
                Connection& c = *it;
                bool keep = true;
                short revents = fds[index].revents;
                if (revents & (POLLIN | POLLHUP | POLLERR)) keep = Read(c);
                if (keep && c.waiting && now >= c.due) {
                    c.waiting = false;
                    Answer(c, c.reply);
                }
                if (keep && c.answered && c.sent < c.out.size()) keep = Write(c);
                if (keep && c.answered && c.sent >= c.out.size()) keep = false;
                if (!keep) {
                    close(c.fd);
                    it = connections.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

    void Accept(int listener) {
        for (;;) {
            int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            Connection c;
            c.fd = fd;
            connections.push_back(std::move(c));
        }
    }

    // False when the connection should close.
    bool Read(Connection& c) {
        char buffer[16 * 1024];
        for (;;) {
            ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
            if (n == 0) return false; // the client went away
            if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            if (!c.handled) c.in.append(buffer, static_cast<size_t>(n));
            if (!c.handled) TryHandle(c);
            if (c.in.size() > kMaxHeaderBytes + kMaxBodyBytes) return false;
        }
    }

    void TryHandle(Connection& c) {
        size_t header_end = c.in.find("\r\n\r\n");
        if (header_end == std::string::npos) {
            if (c.in.size() > kMaxHeaderBytes) Finish(c, PlainReply(413, "header too large"));
            return;
        }
        std::string_view head(c.in.data(), header_end);
        size_t line_end = head.find("\r\n");
        std::string_view request_line = head.substr(0, line_end);
        size_t sp1 = request_line.find(' ');
        size_t sp2 = sp1 == std::string_view::npos ? sp1 : request_line.find(' ', sp1 + 1);
        if (sp2 == std::string_view::npos) {
            Finish(c, PlainReply(400, "bad request line"));
            return;
        }
        std::string method(request_line.substr(0, sp1));
        std::string target(request_line.substr(sp1 + 1, sp2 - sp1 - 1));

        size_t content_length = 0;
        std::string_view headers = line_end == std::string_view::npos ? std::string_view() : head.substr(line_end + 2);
        while (!headers.empty()) {
            size_t end = headers.find("\r\n");
            std::string_view line = headers.substr(0, end);
            headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + 2);
            size_t colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            std::string name = Lower(std::string(line.substr(0, colon)));
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            if (name == "transfer-encoding") {
                Finish(c, PlainReply(501, "chunked bodies are not supported"));
                return;
            }
            if (name == "content-length") {
                auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), content_length);
                if (ec != std::errc() || content_length > kMaxBodyBytes) {
                    Finish(c, PlainReply(413, "body too large"));
                    return;
                }
            }
        }
        size_t body_start = header_end + 4;
        if (c.in.size() < body_start + content_length) return;
        Bytes body(c.in.begin() + static_cast<std::ptrdiff_t>(body_start),
                   c.in.begin() + static_cast<std::ptrdiff_t>(body_start + content_length));
        c.handled = true;
        c.in.clear();
        Reply reply = service.Handle(method, target, body);
        if (reply.stall) return;
        if (reply.delay.count() > 0) {
            c.waiting = true;
            c.due = Clock::now() + reply.delay;
            c.reply = std::move(reply);
            return;
        }
        Answer(c, reply);
    }

    void Finish(Connection& c, const Reply& reply) {
        c.handled = true;
        c.in.clear();
        Answer(c, reply);
    }

    void Answer(Connection& c, const Reply& reply) {
        c.out = ResponseText(reply);
        c.sent = 0;
        c.answered = true;
    }

    bool Write(Connection& c) {
        while (c.sent < c.out.size()) {
            ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            c.sent += static_cast<size_t>(n);
        }
        return true;
    }
};

GameService::GameService(Options options) : options_(std::move(options)) {
    if (options_.ports.empty()) options_.ports.push_back(0);
}

GameService::~GameService() { Stop(); }

bool GameService::Start(std::string* error) {
    if (loop_) return true;
    auto loop = std::make_unique<Loop>(*this);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    for (std::uint16_t port : options_.ports) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return fail(std::string("socket: ") + std::strerror(errno));
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK); // loopback only, never another interface
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || listen(fd, 64) < 0) {
            std::string why = "port " + std::to_string(port) + ": " + std::strerror(errno);
            close(fd);
            return fail(why);
        }
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        SetNonBlocking(fd);
        loop->listeners.push_back(fd);
        loop->ports.push_back(ntohs(address.sin_port));
    }
    if (pipe2(loop->wake, O_CLOEXEC | O_NONBLOCK) < 0) return fail(std::string("pipe: ") + std::strerror(errno));
    Loop* raw = loop.get();
    loop->thread = std::thread([raw] { raw->Run(); });
    loop_ = std::move(loop);
    return true;
}

void GameService::Stop() {
    if (!loop_) return;
    loop_->stop.store(true);
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(loop_->wake[1], &byte, 1);
    if (loop_->thread.joinable()) loop_->thread.join();
    loop_.reset();
}

bool GameService::IsRunning() const { return loop_ != nullptr; }

std::uint16_t GameService::Port(size_t index) const {
    return loop_ && index < loop_->ports.size() ? loop_->ports[index] : 0;
}

std::string GameService::BaseUrl(size_t index) const { return "http://127.0.0.1:" + std::to_string(Port(index)); }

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
    gifts_[code] = Gift{std::move(data), false};
}

void GameService::SetServerDate(const std::string& datetime) {
    std::lock_guard lock(mutex_);
    options_.server_date = datetime;
}

void GameService::PutFile(const std::string& relative_path, Bytes content) {
    std::lock_guard lock(mutex_);
    files_[relative_path] = std::move(content);
}

std::vector<ReceivedRequest> GameService::Received() const {
    std::lock_guard lock(mutex_);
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

std::optional<Fault> GameService::FaultFor(const std::string& target) const {
    const Fault* best = nullptr;
    size_t best_length = 0;
    for (const auto& [prefix, fault] : faults_) {
        if (target.compare(0, prefix.size(), prefix) == 0 && (!best || prefix.size() > best_length)) {
            best = &fault;
            best_length = prefix.size();
        }
    }
    return best ? std::optional<Fault>(*best) : std::nullopt;
}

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
    Fault fault = FaultFor(target).value_or(Fault{});
    Reply reply = Answer(method, path, query, body, record, fault);
    received_.push_back(std::move(record));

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

GameService::Reply GameService::Enciphered(const nlohmann::json& reply) const {
    Reply out;
    out.body = XXTEAUtils::Encrypt(XXTEAUtils::ToBytes(Dump(reply)), XXTEAUtils::ToBytes(options_.service_key))
                   .value_or(Bytes{});
    return out;
}

GameService::Reply GameService::Answer(const std::string& method, const std::string& path, const std::string& query,
                                       const Bytes& body, ReceivedRequest& record, const Fault& fault) {
    auto params = ParseQuery(query);
    std::string action = params.count("action") ? params["action"] : std::string();
    bool wrong_code = fault.kind == Fault::Kind::WrongCode;
    // Only a reply that goes out as the service means it takes a gift code.
    bool commit = fault.kind == Fault::Kind::None || fault.kind == Fault::Kind::Delay;
    Json code = wrong_code ? Json("0") : Json(0);

    if (path == "/gameapi/GameCommonNo.do") record.route = Route::ServerDate;
    else if (path == "/gameapi/kestrelHub2.do") record.route = Route::Statistics;
    else if (path == "/gameapi/morbrikb.do" && action == "morbrikb/GetGiftPackage") record.route = Route::GiftGet;
    else if (path == "/gameapi/morbrikb.do" && action == "morbrikb/AcceptGiftPackage") record.route = Route::GiftAccept;
    else if (method == "GET") record.route = Route::File;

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
        record.plain.assign(plain->begin(), plain->end());
        record.json = Json::parse(record.plain, nullptr, false);
        if (!record.json.is_object()) {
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
            Json command = Json::parse(params.count("json") ? params["json"] : std::string(), nullptr, false);
            record.json = command.is_discarded() ? Json() : command;
            if (command == Json{{"cmd", "GetServerTime"}}) record.valid = true;
            else refuse("expected json={\"cmd\":\"GetServerTime\"}");
        }
        Json reply = record.valid ? Json{{"code", code},
                                         {"datetime", options_.server_date.empty() ? LocalDateTime() : options_.server_date}}
                                  : Json{{"code", 1}};
        return PlainReply(200, Dump(reply), "application/json");
    }
    case Route::Statistics: {
        if (open_body()) {
            const Json& e = record.json;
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
        int result = 1;
        Json data;
        if (open_body()) {
            const Json& e = record.json;
            if (e.size() != 1 || !e.contains("gcode") || !e.at("gcode").is_string()) {
                refuse("body must be exactly {\"gcode\": text}");
            } else {
                record.valid = true;
                auto it = gifts_.find(e.at("gcode").get<std::string>());
                if (it == gifts_.end()) {
                    result = 1; // unknown code
                } else if (it->second.accepted) {
                    result = 2; // already taken
                } else {
                    result = 0;
                    data = it->second.data;
                    if (record.route == Route::GiftAccept && commit) it->second.accepted = true;
                }
            }
        }
        Json reply = {{"code", result == 0 ? code : Json(result)}};
        if (record.route == Route::GiftGet && result == 0) reply["data"] = data;
        return Enciphered(reply);
    }
    case Route::File:
        record.valid = true;
        if (wrong_code) return PlainReply(200, "not a frame");
        return ServeFile(path);
    case Route::Unknown:
        refuse("unknown request");
        return PlainReply(method == "GET" || method == "POST" ? 404 : 405, "unknown request");
    }
    return PlainReply(404, "unknown request");
}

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
        if (!segment.empty()) segments.push_back(std::move(segment));
        start = end + 1;
    }
    // The longest tail of the path that names a file wins, so a folder holding
    // "Morbrik_version.bytes" and "Config/<name>.bytes" serves whatever folder the game asks under.
    for (size_t first = 0; first < segments.size(); ++first) {
        std::string relative;
        for (size_t i = first; i < segments.size(); ++i) relative += (i > first ? "/" : "") + segments[i];
        if (auto it = files_.find(relative); it != files_.end()) {
            Reply reply;
            reply.body = it->second;
            return reply;
        }
        if (options_.root.empty()) continue;
        std::string file = (std::filesystem::path(options_.root) / relative).string();
        std::string content;
        if (!engine::Files::IsFile(file) || !engine::Files::ReadAllBytes(file, content)) continue;
        Reply reply;
        reply.body = XXTEAUtils::ToBytes(content);
        return reply;
    }
    return PlainReply(404, "not found");
}

} // namespace game_service
