#pragma once
// The advert SDK a phone would carry. A desktop has no advert network, so by default every load
// fails a frame after it is asked for ("no fill") and nothing is ever shown; tests script loads
// that succeed after some frames and shows that end earned-then-closed, closed or failed-to-show.
// Events reach their handlers on the main thread, before the frame's updates, frames counted
// from the request. State belongs to the current world.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AdvertSdk {
public:
    enum class Kind { Interstitial, Rewarded };
    enum class ShowOutcome { EarnedThenClosed, Closed, FailedToShow };

    struct Script {
        bool loads = false;
        int load_frames = 1;
        std::string load_error = "no fill: no advert network on this platform";
        ShowOutcome show = ShowOutcome::EarnedThenClosed;
        int show_frames = 1;
        std::string show_error = "the advert could not be shown";
    };

    struct Request {
        std::vector<std::string> test_devices;
    };

    class Advert : public std::enable_shared_from_this<Advert> {
    public:
        Advert(Kind kind, std::string unit) : kind(kind), unit(std::move(unit)) {}
        const Kind kind;
        const std::string unit;

        std::function<void()> on_loaded;
        std::function<void(const std::string&)> on_failed_to_load;
        std::function<void(const std::string&)> on_failed_to_show;
        std::function<void()> on_earned;
        std::function<void()> on_closed;

        // Answered load_frames frames later; a load while one runs is ignored.
        void Load(const Request& request);
        // Plays a loaded advert (once); an advert not loaded fails to show.
        void Show();
        // Drops every event still to come.
        void Destroy();
        bool IsLoaded() const { return loaded_; }
        bool IsDestroyed() const { return destroyed_; }

    private:
        friend class AdvertSdk;
        bool loading_ = false, loaded_ = false, shown_ = false, destroyed_ = false;
    };

    static void Initialize(const std::string& application_id);
    static bool IsInitialized();
    static std::shared_ptr<Advert> Create(Kind kind, const std::string& unit);

    // The current world's script; change it before the requests it should answer.
    static Script& Current();
    static int LoadCount();
    static int ShowCount();
    static const std::vector<std::string>& LastTestDevices();
};

} // namespace engine
