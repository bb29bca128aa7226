#pragma once
// Records the statistics events the profile sends while alive, each with its table parsed back
// out of the envelope, so tests can assert on event names and fields.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/GameData.h"

struct SeenEvent {
    std::string action;
    nlohmann::json data;
};

class StatisticsRecorder {
public:
    StatisticsRecorder() {
        GameData::SetStatisticsObserver([this](const std::string& action, const std::string& envelope) {
            auto outer = nlohmann::json::parse(envelope);
            events.push_back({action, nlohmann::json::parse(outer.at("data").get<std::string>())});
        });
    }
    ~StatisticsRecorder() { GameData::SetStatisticsObserver(nullptr); }
    StatisticsRecorder(const StatisticsRecorder&) = delete;
    StatisticsRecorder& operator=(const StatisticsRecorder&) = delete;

    std::vector<SeenEvent> events;
};
