#pragma once
// The reminder notifications. The platform has no local notifications yet, so re-arming them
// only says so in the log.
class PushNotification {
public:
    static void ReSetNotifications();
};
