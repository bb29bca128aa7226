#pragma once
// The game's side of the room-server connection: users, the two requests the mission sends
// (a broadcast game message and a user variable of the own user) and the connection's Send.
// The wire encoding belongs to the connection that delivers them.
#include <memory>
#include <string>
#include <vector>

#include "net/NetDataObject.h"

using ZNetSdk::NetDataArray;
using ZNetSdk::NetDataObject;

class ZNetUser {
public:
    ZNetUser() = default;
    ZNetUser(int id, std::string name) : id_(id), name_(std::move(name)) {}
    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    bool operator<(const ZNetUser& o) const { return id_ != o.id_ ? id_ < o.id_ : name_ < o.name_; }
    bool operator==(const ZNetUser& o) const { return id_ == o.id_ && name_ == o.name_; }

private:
    int id_ = 0;
    std::string name_;
};

// The variables a player sets on its own user.
enum class ZNetUserVarType : int { AvatarData = 2, PlayerMoveState = 3, PlayerFireState = 4 };

class ZNetRequest {
public:
    virtual ~ZNetRequest() = default;
    virtual std::unique_ptr<ZNetRequest> Clone() const = 0;
};

// One coop game message (an object holding one key) to every other user of the room.
class BroadcastMessageRequest : public ZNetRequest {
public:
    explicit BroadcastMessageRequest(NetDataObject data) : data(std::move(data)) {}
    std::unique_ptr<ZNetRequest> Clone() const override { return std::make_unique<BroadcastMessageRequest>(*this); }
    NetDataObject data;
};

class SetUserVariableRequest : public ZNetRequest {
public:
    SetUserVariableRequest(ZNetUserVarType type, NetDataObject data) : type(type), data(std::move(data)) {}
    std::unique_ptr<ZNetRequest> Clone() const override { return std::make_unique<SetUserVariableRequest>(*this); }
    ZNetUserVarType type;
    NetDataObject data;
};

class ZNetObject {
public:
    virtual ~ZNetObject() = default;

    // Sends over the connection. Outside the connected state nothing goes out and an error is
    // logged; a missing request is ignored.
    void Send(const ZNetRequest* request);
    virtual bool IsConnected() const = 0;
    virtual const ZNetUser& Myself() const = 0;

protected:
    virtual void Deliver(const ZNetRequest& request) = 0;
};

// A connection that keeps what it is asked to send, for tests and tools.
class ZNetRecorder : public ZNetObject {
public:
    explicit ZNetRecorder(ZNetUser myself = ZNetUser(1, "me")) : myself_(std::move(myself)) {}
    bool connected = true;
    std::vector<std::unique_ptr<ZNetRequest>> sent;

    bool IsConnected() const override { return connected; }
    const ZNetUser& Myself() const override { return myself_; }

    // The sent requests of one kind, in order.
    template <class R> std::vector<const R*> Sent() const {
        std::vector<const R*> out;
        for (auto& r : sent)
            if (auto* t = dynamic_cast<const R*>(r.get())) out.push_back(t);
        return out;
    }

protected:
    void Deliver(const ZNetRequest& request) override { sent.push_back(request.Clone()); }

private:
    ZNetUser myself_;
};
