#pragma once
// The network clock: round trips of the heartbeat, their mean over the last ten, and the server's
// time estimated from the fastest round trip seen.
#include <vector>

class ZNetObject;

class ZNetTimeManager {
public:
    explicit ZNetTimeManager(ZNetObject* owner) { Init(owner); }

    void Init(ZNetObject* owner);
    // A heartbeat reply carrying the server's time in ms.
    void Synchronize(double server_time);
    void CalculateAveragePing(double ping);
    // Marks the moment a heartbeat leaves.
    void TimeSyncRequest();
    void ForceSynTime() { force_syn_time = true; }

    bool IsSynchronized() const { return synchronized; }
    // The server's time now, in ms; the game clock in ms before any reply.
    double NetworkTime() const;
    double AveragePing() const { return averagePing; }
    // Half the best round trip: the one-way estimate.
    double MinPing() const { return min_Ping * 0.5; }
    double LastPing() const { return last_Ping; }

    float timeBeforeSync = 0;
    bool synchronized = false;
    double lastServerTime = 0;
    double lastLocalTime = 0;
    double averagePing = 0;
    double min_Ping = 9999.0;
    double last_Ping = -1.0;
    int pingCount = 0;
    int averagePingCount = 10;
    std::vector<double> pingValues;
    int pingValueIndex = 0;
    ZNetObject* target = nullptr;
    bool force_syn_time = false;

private:
    float Clock() const;
};
