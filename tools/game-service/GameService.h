#pragma once
// A small stand-in for the game service, on loopback only: statistics, gift codes, the server
// date and file downloads (the version file, configuration tables and the advert configuration)
// from a folder. It
// deciphers and checks what it receives and records it, and it can be told to fail, stall or
// answer badly per path, so tests can drive the game's client through every outcome.
//
//   GameService service({.service_key = key});
//   service.Start();                       // port 0: the system picks one
//   std::string base = service.BaseUrl();  // "http://127.0.0.1:<port>"
//   ...
//   service.Stop();
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game_service {

using Bytes = std::vector<std::uint8_t>;

enum class Route { ServerDate, Statistics, GiftGet, GiftAccept, File, Unknown };
const char* RouteName(Route route);

// What a path answers instead of its normal reply.
struct Fault {
    enum class Kind {
        None,
        Fail,       // HTTP 500
        Stall,      // reads the request and never answers
        Garbage,    // 200 with a body that is neither a cipher frame nor JSON
        WrongCode,  // the normal reply with "code" as the string "0"
        Delay,      // the normal reply after `delay`
        Redirect,   // 302 to `location`
    };
    Fault(Kind k = Kind::None, std::chrono::milliseconds d = std::chrono::milliseconds(0), std::string loc = {})
        : kind(k), delay(d), location(std::move(loc)) {}

    Kind kind = Kind::None;
    std::chrono::milliseconds delay{0};
    std::string location;
};

struct ReceivedRequest {
    std::string method;       // "GET", "POST", ...
    std::string target;       // path and query as sent
    std::string path;         // without the query
    Route route = Route::Unknown;
    Bytes body;               // as received
    std::string plain;        // the deciphered body (empty when refused or not enciphered)
    bool valid = false;       // the body deciphered and had the expected members
    std::string problem;      // why not, when not valid
    nlohmann::json json;      // the parsed plain body (null when none)
};

struct Options {
    // Every port listened on, all on 127.0.0.1; 0 lets the system pick.
    std::vector<std::uint16_t> ports{0};
    // Folder of downloadable files; empty for none.
    std::string root;
    // After `root`, the service's own files (tools/game-service/files): the advert configuration
    // at "static/corvane/CorvaneAds.txt".
    bool serve_defaults = true;
    // Key of the enciphered bodies and replies (XXTEA byte form).
    std::string service_key;
    // The "datetime" the server date answers; empty for the current local time.
    std::string server_date;
};

class GameService {
public:
    explicit GameService(Options options = {});
    ~GameService();
    GameService(const GameService&) = delete;
    GameService& operator=(const GameService&) = delete;

    // Binds every port and starts serving; false (with the reason) when a port cannot be bound.
    bool Start(std::string* error = nullptr);
    // Closes every connection, stalled ones too, and waits for the serving thread.
    void Stop();
    bool IsRunning() const;

    std::uint16_t Port(size_t index = 0) const;
    std::string BaseUrl(size_t index = 0) const;

    // Faults by request-target prefix ("/gameapi/morbrikb.do" hits both gift-code steps,
    // "/gameapi/morbrikb.do?action=morbrikb/AcceptGiftPackage" only the accept); the longest
    // matching prefix wins.
    void SetFault(const std::string& target_prefix, Fault fault);
    void ClearFaults();

    // A gift code the service knows; `data` is what the request step answers in "data".
    void AddGiftCode(const std::string& code, nlohmann::json data);
    void SetServerDate(const std::string& datetime);
    // A file served before the folder is looked at, by the same relative path.
    void PutFile(const std::string& relative_path, Bytes content);

    std::vector<ReceivedRequest> Received() const;
    size_t ReceivedCount() const;
    void ClearReceived();

    // What the loop does with one request; exposed for the implementation.
    struct Reply {
        int status = 200;
        std::string content_type = "application/octet-stream";
        Bytes body;
        std::string location;  // sent as "Location" when set
        bool stall = false;
        std::chrono::milliseconds delay{0};
    };
    Reply Handle(const std::string& method, const std::string& target, const Bytes& body);

private:
    Reply Answer(const std::string& method, const std::string& path, const std::string& query, const Bytes& body,
                 ReceivedRequest& record, const Fault& fault);
    Reply Enciphered(const nlohmann::json& reply) const;
    Reply ServeFile(const std::string& path);
    std::optional<Fault> FaultFor(const std::string& target) const;

    struct Loop;
    Options options_;
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
    struct Gift { nlohmann::json data; bool accepted = false; };
    std::map<std::string, Gift> gifts_;
    std::map<std::string, Bytes> files_;
    std::vector<ReceivedRequest> received_;
    std::unique_ptr<Loop> loop_;
};

} // namespace game_service
