#pragma once
// The time of a public daytime server (RFC 867, NIST format). Nothing in the game asks for it;
// the server date of the game service is what the daily features use.
#include <optional>
#include <string>
#include <string_view>

namespace Tevrin {

class NistTime {
public:
    // Seconds since 1970-01-01 00:00:00 UTC, fraction included. Connects to the build setting
    // "nist_time_server" ("host" for port 13, or "host:port"), waits at most 10 s for each read
    // and reads until the server closes. None, with the reason logged, on any failure.
    static std::optional<double> GetNistTime();
    // "JJJJJ YR-MO-DA HH:MM:SS TT L H msADV UTC(NIST) OTM": none, with the error text in `why`,
    // when the eighth field is not "UTC(NIST)" or the ninth not "*", or a number does not read.
    static std::optional<double> ParseDateTimeFromString(std::string_view reply, std::string* why = nullptr);
};

} // namespace Tevrin
