/*
 * Keeps a ring of recent round trips and an anchor, one server time paired with one local time,
 * from which the present server time is extrapolated; TimeSyncRequest must come before the
 * Synchronize that measures from its stamp.
 */
#include "net/ZNetTimeManager.h"

#include "net/ZNetObject.h"

void ZNetTimeManager::Init(ZNetObject* owner) {
    target = owner;
    pingValues.assign(size_t(averagePingCount), 0.0);
    pingCount = 0;
    pingValueIndex = 0;
}

float ZNetTimeManager::Clock() const { return target ? target->GameClock() : 0.0f; }

void ZNetTimeManager::TimeSyncRequest() { timeBeforeSync = Clock(); }

void ZNetTimeManager::CalculateAveragePing(double ping) {
    pingValues[size_t(pingValueIndex)] = ping;
    pingValueIndex = (pingValueIndex + 1) % averagePingCount;
    // Counted before the division, so pingCount is at least 1 there; after three pings the mean
    // covers three slots, not ten.
    if (pingCount < averagePingCount) ++pingCount;
    double sum = 0;
    for (int i = 0; i < pingCount; ++i) sum += pingValues[size_t(i)];
    averagePing = sum / pingCount;
}

void ZNetTimeManager::Synchronize(double server_time) {
    const float now = Clock();
    // Single precision, as the game clock is.
    const double ping = double((now - timeBeforeSync) * 1000.0f);
    CalculateAveragePing(ping);
    last_Ping = ping;
    // Sent at 2.0 s and answered at 2.5 s, the ping is 500, so a server_time of 100000 is anchored
    // as 100250.
    if (ping < min_Ping) {
        min_Ping = ping;
        lastServerTime = server_time + ping * 0.5;
        lastLocalTime = now;
    } else if (force_syn_time) {
        force_syn_time = false;
        lastServerTime = server_time + ping * 0.5;
        lastLocalTime = now;
    }
    synchronized = true;
}

double ZNetTimeManager::NetworkTime() const { return lastServerTime + (double(Clock()) - lastLocalTime) * 1000.0; }
