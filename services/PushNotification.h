#pragma once
// The reminders that call the player back after three, six and nine days, and the platform's
// local notifications they go through. Every re-arm replaces the whole set, so a player who
// comes back within three days never sees one.
#include <cstdint>
#include <string>
#include <vector>

class LocalNotificationWrapper {
public:
    // On this platform the notifications are recorded (engine::LocalNotifications), never shown.
    static void CancelAll();
    static void Schedule(const std::string& message, std::int64_t delay_seconds);
};

class PushNotification {
public:
    static constexpr std::int64_t kInterval = 259200; // three days
    static const std::vector<std::string>& Texts();

    // Cancels every reminder and schedules the three texts in a fresh random order, the first
    // after three days, the next after six and nine.
    static void ReSetNotifications();
    // The shuffle: each text in turn goes in at a position drawn from 0 to the list's length.
    // `draw(n)` gives a number from 0 to n inclusive.
    template <class Draw> static std::vector<std::string> Shuffle(Draw&& draw) {
        std::vector<std::string> list;
        for (const std::string& text : Texts()) {
            const auto at = static_cast<std::ptrdiff_t>(draw(list.size()));
            list.insert(list.begin() + at, text);
        }
        return list;
    }
};
