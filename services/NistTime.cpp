/*
 * Asks a daytime server for the time over TCP and turns its one-line reply into seconds since
 * 1970. GetNistTime reads the server from the build settings, connects, collects the reply until
 * the server closes, and hands it to ParseDateTimeFromString. The parser does no input or output,
 * so it can be used on any reply text. Failures come back as an empty optional.
 */
#include "services/NistTime.h"

#include <charconv>
#include <cstring>
#include <vector>

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace Tevrin {
namespace {

constexpr int kMjdOfUnixEpoch = 40587; // 1970-01-01 counted from 1858-11-17

// Succeeds only when the number takes up the entire text, so "12x", " 12" and an empty text are
// refused.
template <class T> bool Whole(std::string_view text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// "a:b:c" as three whole numbers.
bool Triple(std::string_view text, int (&out)[3]) {
    for (int i = 0; i < 3; ++i) {
        // The third piece takes all that is left, so "1:2:3:4" fails on "3:4".
        size_t colon = i < 2 ? text.find(':') : text.size();
        if (colon == std::string_view::npos || !Whole(text.substr(0, colon), out[i])) return false;
        text = i < 2 ? text.substr(colon + 1) : std::string_view();
    }
    return true;
}

} // namespace

std::optional<double> NistTime::ParseDateTimeFromString(std::string_view reply, std::string* why) {
    std::string text;
    // Line breaks are dropped, since only spaces separate fields and a break would otherwise stick
    // to a neighbouring field.
    for (char c : reply)
        if (c != '\n' && c != '\0') text.push_back(c);
    std::vector<std::string_view> fields;
    std::string_view rest = text;
    while (!rest.empty()) {
        size_t space = rest.find(' ');
        std::string_view field = rest.substr(0, space);
        // Repeated spaces give empty pieces; skipping them keeps the field numbers steady.
        if (!field.empty()) fields.push_back(field);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    const std::string invalid = "Invalid RFC-867 daytime protocol string: '" + text + "'";
    auto fail = [&]() -> std::optional<double> {
        if (why) *why = invalid;
        return std::nullopt;
    };
    // The count is tested first, as it guards the fixed indexes used here and below.
    if (fields.size() < 9 || fields[7] != "UTC(NIST)" || fields[8] != "*") return fail();
    long long mjd = 0;
    int hms[3] = {};
    double advance_ms = 0;
    if (!Whole(fields[0], mjd) || !Triple(fields[2], hms) || !Whole(fields[6], advance_ms)) return fail();
    // The server sends its time early by the advance, so that is taken off: day 40588, 00:01:02
    // and 500.0 ms give 86400 + 62 - 0.5 = 86461.5.
    return static_cast<double>(mjd - kMjdOfUnixEpoch) * 86400.0 + hms[0] * 3600.0 + hms[1] * 60.0 + hms[2] -
        advance_ms / 1000.0;
}

std::optional<double> NistTime::GetNistTime() {
    std::string server = engine::BuildSettings::Get("nist_time_server", "127.0.0.1");
    std::string port = "13";
    if (size_t colon = server.rfind(':'); colon != std::string::npos) {
        port = server.substr(colon + 1);
        server.resize(colon);
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int error = getaddrinfo(server.c_str(), port.c_str(), &hints, &found); error != 0) {
        engine::Log::Error("NistTime: cannot resolve ", server, ": ", gai_strerror(error));
        return std::nullopt;
    }
    int fd = -1;
    // Tries the addresses in turn until one connects. A refused socket is closed and fd set back
    // to -1, which keeps the loop going.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) {
        engine::Log::Error("NistTime: cannot connect to ", server, ":", port, ": ", std::strerror(errno));
        return std::nullopt;
    }
    timeval timeout{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // Once 4096 bytes are held, the next piece received is dropped and the loop ends, which bounds
    // the memory a long reply can take.
    std::string reply;
    char buffer[256];
    ssize_t got = 0;
    while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0 && reply.size() < 4096) reply.append(buffer, size_t(got));
    // Saved before close, which may overwrite errno.
    const int read_error = got < 0 ? errno : 0;
    close(fd);
    if (read_error != 0) {
        engine::Log::Error("NistTime: reading from ", server, " failed: ", std::strerror(read_error));
        return std::nullopt;
    }
    std::string why;
    std::optional<double> moment = ParseDateTimeFromString(reply, &why);
    if (!moment) engine::Log::Error("NistTime: ", why);
    return moment;
}

} // namespace Tevrin
