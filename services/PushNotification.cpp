/*
 * Re-arms the player reminders: cancels what is scheduled, shuffles the fixed texts and schedules
 * them one interval apart through LocalNotificationWrapper, which forwards to the engine.
 */
#include "services/PushNotification.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

void LocalNotificationWrapper::CancelAll() { engine::LocalNotifications::CancelAll(); }

void LocalNotificationWrapper::Schedule(const std::string& message, std::int64_t delay_seconds) {
    engine::LocalNotifications::Schedule(message, delay_seconds);
}

const std::vector<std::string>& PushNotification::Texts() {
    static const std::vector<std::string> texts = {
        "The zombie horde is descending, hurry up and fight them off!",
        "Your chainsaw thirsts for blood!",
        "A huge zombie is on the warpath, grab your gun and start shooting!",
    };
    return texts;
}

void PushNotification::ReSetNotifications() {
    LocalNotificationWrapper::CancelAll();
    // A freshly seeded generator of its own, so the order differs from run to run and takes no
    // draw from the game's seeded source.
    std::minstd_rand generator(std::random_device{}());
    // Shuffle passes the current list length and the bounds are inclusive, so a text can also land
    // at the end; the first draw is always 0.
    std::vector<std::string> order =
        Shuffle([&generator](size_t length) { return std::uniform_int_distribution<size_t>(0, length)(generator); });
    // Counting from i + 1 avoids a reminder with no delay: the delays are 259200, 518400 and
    // 777600 seconds.
    for (size_t i = 0; i < order.size(); ++i)
        LocalNotificationWrapper::Schedule(order[i], kInterval * static_cast<std::int64_t>(i + 1));
    engine::Log::Info("PushNotification: three reminders armed (recorded; no notifications on this platform)");
}
