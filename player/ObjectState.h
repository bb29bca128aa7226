#pragma once
// The base of every state object, and the host rules every state machine follows:
// - each state object is made once per type and kept for the host's life;
// - a switch to the type already current runs nothing; otherwise the old state's exit runs,
//   the new state becomes current, then its enter runs;
// - each frame the current state's logic runs first, and only then is the next state chosen
//   (a state may ask for a switch from inside its logic).
#include <map>
#include <memory>

class ObjectState {
public:
    virtual ~ObjectState() = default;
    virtual void DoStateLogic(float deltaTime) {}
    virtual void OnEnterState() {}
    virtual void OnExitState() {}
};

// One host's states by type. State has GetStateType(); the host owns every state it is given.
template <class State, class Type>
class ObjectStateHost {
public:
    State* Add(Type type, std::unique_ptr<State> state) {
        auto& slot = states_[type];
        slot = std::move(state);
        return slot.get();
    }
    State* Get(Type type) const {
        auto it = states_.find(type);
        return it == states_.end() ? nullptr : it->second.get();
    }
    State* Current() const { return current_; }
    State* Last() const { return last_; }

    // False when the state is none or of the current type (nothing runs then).
    bool Switch(State* next) {
        if (!next) return false;
        if (current_ && current_->GetStateType() == next->GetStateType()) return false;
        if (current_) {
            last_ = current_;
            current_->OnExitState();
        } else {
            last_ = next;
        }
        current_ = next;
        next->OnEnterState();
        return true;
    }
    bool SwitchTo(Type type) { return Switch(Get(type)); }

    void DoStateLogic(float deltaTime) {
        if (current_) current_->DoStateLogic(deltaTime);
    }

private:
    std::map<Type, std::unique_ptr<State>> states_;
    State* current_ = nullptr;
    State* last_ = nullptr;
};
