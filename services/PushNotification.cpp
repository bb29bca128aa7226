#include "services/PushNotification.h"

#include "engine/core/Log.h"

void PushNotification::ReSetNotifications() {
    engine::Log::Info("PushNotification.ReSetNotifications: no local notifications on this platform");
}
