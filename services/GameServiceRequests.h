#pragma once
// The requests the game sends to its game service: statistics events, gift-code request and
// accept, and the server date, with their bodies, addresses and reply rules. Statistics and
// gift-code bodies and replies travel enciphered (XXTEA byte form, service key); the server
// date is a plain GET with a plain JSON reply. A reply means success only when its "code" is
// the JSON number 0.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Task.h"
#include "engine/core/Time.h"

// What a gift-code reply said. `text` is the deciphered reply, `code` and `data` the JSON texts
// of those members (empty when missing), for the panels' log lines.
struct GiftCodeReply {
    enum class Status {
        NoReply,   // no reply bytes
        BadFrame,  // the cipher refused the reply, or it deciphered to nothing
        Refused,   // not a JSON object, a code other than the number 0, or an unusable amount
        Accepted,
    };
    Status status = Status::NoReply;
    bool success = false;
    int amount = 0;
    std::string text;
    std::string code;
    std::string data;
};

struct ServerDateReply {
    bool success = false;
    engine::WallClock::Date date{};
};

class GameServiceRequests {
public:
    using Bytes = std::vector<std::uint8_t>;

    // The game's package identifier, sent with every statistics event.
    static constexpr std::string_view kGameName = "com.corvanegame.morbrik";

    static constexpr int kTimeserverPort = 7600;
    static constexpr int kStatisticsPort = 8081;
    static constexpr int kRedeemPort = 9218;
    static constexpr std::string_view kTimeserverPath =
        "/gameapi/GameCommonNo.do?action=groovy&json=%7B%22cmd%22:%22GetServerTime%22%7D";
    static constexpr std::string_view kStatisticsPath = "/gameapi/kestrelHub2.do?action=logAllInfo&json=";
    static constexpr std::string_view kRedeemGetPath = "/gameapi/morbrikb.do?action=morbrikb/GetGiftPackage&json=";
    static constexpr std::string_view kRedeemAcceptPath =
        "/gameapi/morbrikb.do?action=morbrikb/AcceptGiftPackage&json=";

    // Addresses -----------------------------------------------------------------------------
    // Scheme and host of the four services: the build setting "service_host"
    // ("http://127.0.0.1" when unset), without a trailing "/".
    static std::string ServiceHost();
    // host + ":" + port + path and query.
    static std::string ServiceUrl(std::string_view host, int port, std::string_view path_and_query);
    static std::string DefaultTimeserverUrl();
    static std::string DefaultStatisticsUrl();
    static std::string DefaultRedeemGetUrl();
    static std::string DefaultRedeemAcceptUrl();

    // Cipher ------------------------------------------------------------------------------
    // The service key: the build setting "service_key".
    static Bytes ServiceKey();
    // UTF-8 text enciphered under the service key; none for an empty text.
    static std::optional<Bytes> EncipherBody(std::string_view text);
    // The deciphered reply text; empty when there are no bytes or the cipher refuses the frame.
    static std::string DecipherReply(const Bytes& reply);

    // Statistics --------------------------------------------------------------------------
    // The four-member envelope: "gamename", "uuid", "action" and "data", the last being the
    // table's JSON text carried as a string. A table that is not an object is sent as {}.
    static std::string BuildStatisticsEnvelope(std::string_view event, const nlohmann::json& table,
                                               std::string_view uuid);
    static Bytes StatisticsBody(std::string_view event, const nlohmann::json& table, std::string_view uuid);
    // Builds, enciphers and sends the event on the web client, tagged with the event name; the
    // replies only log. Logs and drops the event when there is no client.
    static void SendStatistics(const std::string& url, const std::string& event, const nlohmann::json& table,
                               std::string_view uuid);
    // The reply handler: logs an empty reply or one that does not parse. True when the reply's
    // code is the number 0; nothing else follows from it.
    static bool HandleStatisticsReply(const std::string& event, const Bytes& reply);
    static void HandleStatisticsError(const std::string& event, const Bytes& sent_body);

    // Gift codes --------------------------------------------------------------------------
    // {"gcode": code}, as logged by the panels before it is enciphered.
    static std::string GiftCodeJson(std::string_view code);
    static Bytes GiftCodeBody(std::string_view code);
    // `with_amount`: the request step, whose reply must also carry a whole-number "data" (the
    // JSON text with its double quotes removed). The accept step only needs the code.
    static GiftCodeReply ParseGiftCodeReply(const Bytes& reply, bool with_amount = true);

    // Server date -------------------------------------------------------------------------
    // A plain JSON reply whose code is the number 0 and whose "datetime" reads
    // "Y-M-D h:m:s" (leading zeros optional) and names a real moment; anything else fails.
    static ServerDateReply ParseServerDateReply(std::string_view reply_text);
    static ServerDateReply ParseServerDateReply(const Bytes& reply);
    // One GET of `url` on the platform's client; `done` gets the parsed reply, or a failure
    // when the request failed. The profile's server-date task awaits it.
    static engine::Task RequestServerDate(std::string url, std::function<void(const ServerDateReply&)> done);
};
