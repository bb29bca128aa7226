#pragma once
// The phone's native web view. The desktop has none: a load fails a frame after it is asked for,
// unless a test scripts it to finish. Its answers go, as by-name messages with one text argument,
// to the scene object named by SetReceiver: "OnFinishLoading" (url), "OnFailLoading" (url) and
// "OnJsCallback" (the command a page link sends, which only tests raise here). State belongs to
// the current world.
#include <string>

namespace engine {

class WebView {
public:
    enum class LoadOutcome { Fail, Finish };

    static void Load(const std::string& url);
    static void Show();
    static void Hide();
    static void Close();

    static void SetReceiver(const std::string& object_name);
    static void SetLoadOutcome(LoadOutcome outcome);
    // The page's link, as the native view reports it (tests).
    static void SendJsCallback(const std::string& command);

    static bool IsShown();
    static const std::string& LoadedUrl();
    static int LoadCount();
    static int ShowCount();
};

} // namespace engine
