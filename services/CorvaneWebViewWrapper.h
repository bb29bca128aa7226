#pragma once
// The bridge to the native web view, on the persistent object "CorvaneWebViewWrapper" that the
// view addresses its answers to; the back key hides the page.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

// Listeners with an id each, so one can be taken off again.
template <class... Args> class ListenerList {
public:
    int Add(std::function<void(Args...)> listener) {
        listeners_.emplace_back(++last_id_, std::move(listener));
        return last_id_;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void Invoke(const Args&... args) const {
        // A listener may add or remove others: call a copy.
        auto now = listeners_;
        for (auto& [id, listener] : now) listener(args...);
    }
    size_t Count() const { return listeners_.size(); }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> listeners_;
    int last_id_ = 0;
};

class CorvaneWebViewWrapper : public engine::Component {
    ENGINE_COMPONENT(CorvaneWebViewWrapper, engine::Component)
public:
    static CorvaneWebViewWrapper* Instance();

    void Load(const std::string& url);
    void Show();
    void Hide();
    void Close();

    // Messages of the native view.
    void OnFinishLoading(const std::string& url);
    void OnFailLoading(const std::string& url);
    void OnJsCallback(const std::string& command);

    ListenerList<> EventFinishLoading;
    ListenerList<> EventFailLoading;
    ListenerList<std::string> EventJsCallback;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};
