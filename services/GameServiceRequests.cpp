#include "services/GameServiceRequests.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "services/HttpRequest.h"
#include "services/Utf8.h"
#include "services/XXTEAUtils.h"
#include "services/wwwClient.h"

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Never throws on text that is not valid UTF-8.
template <class J> std::string Dump(const J& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string WithoutQuotes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal integer of digits only, no sign, within int.
std::optional<int> ReadWholeNumber(std::string_view text) {
    if (!IsDigits(text)) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool CodeIsZero(const Json& reply) {
    auto it = reply.find("code");
    if (it == reply.end() || !it->is_number()) return false;
    if (it->is_number_float()) return it->get<double>() == 0.0;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>() == 0;
    return it->get<std::int64_t>() == 0;
}

std::string MemberText(const Json& reply, const char* name) {
    auto it = reply.find(name);
    return it == reply.end() ? std::string() : Dump(*it);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// "Y-M-D h:m:s", one space between date and time, digits only, and a moment that exists.
std::optional<engine::WallClock::Date> ReadDateTime(std::string_view text) {
    auto halves = Split(text, ' ');
    if (halves.size() != 2) return std::nullopt;
    auto date = Split(halves[0], '-');
    auto time = Split(halves[1], ':');
    if (date.size() != 3 || time.size() != 3) return std::nullopt;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        auto n = ReadWholeNumber(i < 3 ? date[i] : time[i - 3]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    engine::WallClock::Date d{v[0], v[1], v[2], v[3], v[4], v[5]};
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12) return std::nullopt;
    if (d.day < 1 || d.day > engine::WallClock::DaysInMonth(d.year, d.month)) return std::nullopt;
    if (d.hour > 23 || d.minute > 59 || d.second > 59) return std::nullopt;
    return d;
}

} // namespace

// Addresses ----------------------------------------------------------------------------------

std::string GameServiceRequests::ServiceHost() {
    std::string host = engine::BuildSettings::Get("service_host", "http://127.0.0.1");
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

std::string GameServiceRequests::ServiceUrl(std::string_view host, int port, std::string_view path_and_query) {
    std::string url(host);
    url += ':';
    url += std::to_string(port);
    url += path_and_query;
    return url;
}

std::string GameServiceRequests::DefaultTimeserverUrl() {
    return ServiceUrl(ServiceHost(), kTimeserverPort, kTimeserverPath);
}
std::string GameServiceRequests::DefaultStatisticsUrl() {
    return ServiceUrl(ServiceHost(), kStatisticsPort, kStatisticsPath);
}
std::string GameServiceRequests::DefaultRedeemGetUrl() {
    return ServiceUrl(ServiceHost(), kRedeemPort, kRedeemGetPath);
}
std::string GameServiceRequests::DefaultRedeemAcceptUrl() {
    return ServiceUrl(ServiceHost(), kRedeemPort, kRedeemAcceptPath);
}

// Cipher ---------------------------------------------------------------------------------------

GameServiceRequests::Bytes GameServiceRequests::ServiceKey() {
    return XXTEAUtils::ToBytes(engine::BuildSettings::Get("service_key"));
}

std::optional<GameServiceRequests::Bytes> GameServiceRequests::EncipherBody(std::string_view text) {
    return XXTEAUtils::Encrypt(XXTEAUtils::ToBytes(text), ServiceKey());
}

std::string GameServiceRequests::DecipherReply(const Bytes& reply) {
    if (reply.empty()) return {};
    auto plain = XXTEAUtils::Decrypt(reply, ServiceKey());
    if (!plain) return {};
    return std::string(plain->begin(), plain->end());
}

// Statistics -----------------------------------------------------------------------------------

std::string GameServiceRequests::BuildStatisticsEnvelope(std::string_view event, const nlohmann::json& table,
                                                         std::string_view uuid) {
    OrderedJson envelope;
    envelope["gamename"] = kGameName;
    envelope["uuid"] = uuid;
    envelope["action"] = event;
    envelope["data"] = table.is_object() ? Dump(table) : std::string("{}");
    return Dump(envelope);
}

GameServiceRequests::Bytes GameServiceRequests::StatisticsBody(std::string_view event, const nlohmann::json& table,
                                                               std::string_view uuid) {
    return EncipherBody(BuildStatisticsEnvelope(event, table, uuid)).value_or(Bytes{});
}

void GameServiceRequests::SendStatistics(const std::string& url, const std::string& event,
                                         const nlohmann::json& table, std::string_view uuid) {
    wwwClient* client = wwwClient::Instance();
    if (!client) {
        engine::Log::Warning("UploadStatistics:", event, " dropped, no web client");
        return;
    }
    client->SendHttpRequest(
        url, StatisticsBody(event, table, uuid),
        [](const std::string& action, const Bytes& reply) { HandleStatisticsReply(action, reply); },
        [](const std::string& action, const Bytes& sent) { HandleStatisticsError(action, sent); }, event);
}

bool GameServiceRequests::HandleStatisticsReply(const std::string& event, const Bytes& reply) {
    if (reply.empty()) {
        engine::Log::Error("OnStatisticsResponse:", event, " response_data error");
        return false;
    }
    Json parsed = Json::parse(DecipherReply(reply), nullptr, false);
    if (!parsed.is_object()) {
        engine::Log::Warning("OnStatisticsResponse:", event, " reply is not a JSON object");
        return false;
    }
    engine::Log::Info("OnStatisticsResponse:", event, " code:", MemberText(parsed, "code"));
    return CodeIsZero(parsed);
}

void GameServiceRequests::HandleStatisticsError(const std::string& event, const Bytes& sent_body) {
    engine::Log::Error("OnRequestError");
}

// Gift codes -----------------------------------------------------------------------------------

std::string GameServiceRequests::GiftCodeJson(std::string_view code) {
    Json body;
    body["gcode"] = code;
    return Dump(body);
}

GameServiceRequests::Bytes GameServiceRequests::GiftCodeBody(std::string_view code) {
    return EncipherBody(GiftCodeJson(code)).value_or(Bytes{});
}

GiftCodeReply GameServiceRequests::ParseGiftCodeReply(const Bytes& reply, bool with_amount) {
    GiftCodeReply out;
    if (reply.empty()) return out;
    std::string text = DecipherReply(reply);
    if (text.empty()) {
        out.status = GiftCodeReply::Status::BadFrame;
        return out;
    }
    out.text = utf8::Sanitize(text);
    out.status = GiftCodeReply::Status::Refused;
    Json parsed = Json::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        engine::Log::Warning("Gift-code reply is not a JSON object");
        return out;
    }
    out.code = MemberText(parsed, "code");
    out.data = MemberText(parsed, "data");
    if (!CodeIsZero(parsed)) return out;
    if (with_amount) {
        auto amount = ReadWholeNumber(WithoutQuotes(out.data));
        if (!amount) {
            engine::Log::Warning("Gift-code reply amount is not a whole number: ", out.data);
            return out;
        }
        out.amount = *amount;
    }
    out.status = GiftCodeReply::Status::Accepted;
    out.success = true;
    return out;
}

// Server date ----------------------------------------------------------------------------------

ServerDateReply GameServiceRequests::ParseServerDateReply(std::string_view reply_text) {
    ServerDateReply out;
    Json parsed = Json::parse(reply_text, nullptr, false);
    if (!parsed.is_object()) {
        engine::Log::Warning("Server date reply is not a JSON object");
        return out;
    }
    if (!CodeIsZero(parsed)) return out;
    auto it = parsed.find("datetime");
    if (it == parsed.end()) {
        engine::Log::Warning("Server date reply has no datetime");
        return out;
    }
    std::string text = WithoutQuotes(it->is_string() ? it->get<std::string>() : Dump(*it));
    auto date = ReadDateTime(text);
    if (!date) {
        engine::Log::Warning("Server date reply has a malformed datetime: ", utf8::Sanitize(text));
        return out;
    }
    out.success = true;
    out.date = *date;
    return out;
}

ServerDateReply GameServiceRequests::ParseServerDateReply(const Bytes& reply) {
    return ParseServerDateReply(std::string_view(reinterpret_cast<const char*>(reply.data()), reply.size()));
}

engine::Task GameServiceRequests::RequestServerDate(std::string url,
                                                    std::function<void(const ServerDateReply&)> done) {
    HttpRequest request = HttpRequest::Get(std::move(url));
    request.Send();
    co_await engine::WaitUntil([&request] { return request.IsDone(); });
    ServerDateReply reply;
    if (request.HasError())
        engine::Log::Error("Server date request failed: ", request.Error());
    else
        reply = ParseServerDateReply(request.Body());
    if (done) done(reply);
}
