#pragma once
// The error lines a mission test may see besides its own: without the statistics service on
// this machine every event the profile sends fails to connect ("wwwClient <event>: ..." and
// "OnRequestError"). A sound event the code names but the content lacks is the sound content's
// fault, which its own lint test reports; it is passed over here only while its template is
// missing. Everything else is unexpected.
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace scene_test {

inline bool IsStatisticsServiceError(const std::string& line) {
    return line.rfind("wwwClient ", 0) == 0 || line == "OnRequestError";
}

inline bool IsMissingSoundEvent(const std::string& line) {
    const std::string prefix = "no template at SoundEvent/";
    if (line.rfind(prefix, 0) != 0) return false;
    return !engine::Files::IsFile(engine::Paths::ContentRoot() + "resources/SoundEvent/" + line.substr(prefix.size()) +
                                  ".json");
}

// The unexpected error lines of a capture, one a line ("" when there is none).
inline std::string UnexpectedErrors(const engine::LogCapture& log) {
    std::string out;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error && !IsStatisticsServiceError(line.text) &&
            !IsMissingSoundEvent(line.text))
            out += line.text + "\n";
    return out;
}

// How many error lines of a capture contain a fragment.
inline int ErrorsWith(const engine::LogCapture& log, const std::string& fragment) {
    int n = 0;
    for (const auto& line : log.Lines())
        n += line.level == engine::LogLevel::Error && line.text.find(fragment) != std::string::npos;
    return n;
}

} // namespace scene_test
