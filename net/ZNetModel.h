#pragma once
// What the room server told this client: users, the room it is in, their members and variables.
// Only the decoders change the model, on the owner's thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/NetDataObject.h"

using ZNetSdk::NetDataArray;
using ZNetSdk::NetDataObject;

class ZNetRoom;

enum class ZNetUserVarType : int { RoomState = 0, RoomReady = 1, AvatarData = 2, PlayerMoveState = 3, PlayerFireState = 4 };
enum class ZNetRoomVarType : int { GameStarted = 0 };
// The server gives user status keys no names; they travel as plain numbers.
enum class ZNetUserStatusType : int {};

class ZNetUser {
public:
    ZNetUser() = default;
    ZNetUser(int id, std::string name, bool is_me = false) { Init(id, std::move(name), is_me); }

    // Also forgets the seat and the variables.
    void Init(int id, std::string name, bool is_me);

    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    int SitIndex() const { return sit_index_; }
    void SetIndex(int seat) { sit_index_ = seat; }
    bool IsItMe() const { return is_it_me_; }
    bool IsJoinedInRoom(const ZNetRoom* room) const;

    const std::map<ZNetUserVarType, NetDataObject>& GetVariables() const { return variables_; }
    const NetDataObject* GetVariable(ZNetUserVarType key) const;
    bool ContainsVariable(ZNetUserVarType key) const { return variables_.count(key) != 0; }
    void SetVariable(ZNetUserVarType key, NetDataObject value) { variables_[key] = std::move(value); }
    void RemoveUserVariable(ZNetUserVarType key) { variables_.erase(key); }

    std::string ToString() const;

    // Users key the coop scene's player tables.
    bool operator<(const ZNetUser& o) const { return id_ != o.id_ ? id_ < o.id_ : name_ < o.name_; }
    bool operator==(const ZNetUser& o) const { return id_ == o.id_ && name_ == o.name_; }

private:
    int id_ = -1;
    std::string name_;
    int sit_index_ = -1;
    bool is_it_me_ = false;
    std::map<ZNetUserVarType, NetDataObject> variables_;
};

using ZNetUserPtr = std::shared_ptr<ZNetUser>;

// The members of a room. Their order is the order they were added in, except that a member added
// after removals takes the place of the most recently removed member whose place is still free.
class ZNetUserManager {
public:
    explicit ZNetUserManager(ZNetRoom* room) : room_(room) {}
    virtual ~ZNetUserManager() = default;
    ZNetUserManager(const ZNetUserManager&) = delete;
    ZNetUserManager& operator=(const ZNetUserManager&) = delete;

    // Ignored when a member with that id is present.
    virtual void AddUser(ZNetUserPtr user);
    virtual void RemoveUser(const ZNetUser& user);
    void RemoveUserById(int id);

    int UserCount() const { return int(index_.size()); }
    bool ContainsUserId(int id) const { return index_.count(id) != 0; }
    bool ContainsUser(const ZNetUser& user) const { return ContainsUserId(user.Id()); }
    ZNetUserPtr GetUserById(int id) const;
    std::vector<ZNetUserPtr> GetUserList() const;
    void ClearAll();
    ZNetRoom* Room() const { return room_; }

private:
    ZNetRoom* room_;
    std::vector<ZNetUserPtr> slots_;    // empty slots are free places
    std::vector<size_t> free_;          // most recently freed last
    std::unordered_map<int, size_t> index_;
};

// One 110-byte room record of the room list and the join reply.
struct RoomInfo {
    static constexpr size_t kWireSize = 110;
    uint16_t m_room_id = 0;
    uint16_t m_group_id = 0;
    uint16_t m_master_id = 0;
    uint16_t m_online_user = 0;
    uint16_t m_max_user = 0;
    uint16_t m_state = 0;       // 1: in game
    uint16_t m_passworded = 0;
    std::string m_creater_name; // 16 bytes on the wire
    std::string m_room_name;    // 16 bytes
    std::string m_comment;      // 64 bytes
};

class ZNetRoom {
public:
    ZNetRoom(int id, std::string name, int group_id = 0) : userManager(this) { Init(id, std::move(name), group_id); }
    ZNetRoom(const ZNetRoom&) = delete;
    ZNetRoom& operator=(const ZNetRoom&) = delete;

    void Init(int id, std::string name, int group_id);
    static std::shared_ptr<ZNetRoom> FromRoomInfo(const RoomInfo& info);

    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& CreaterName() const { return creater_name_; }
    void SetCreaterName(std::string name) { creater_name_ = std::move(name); }
    int GroupId() const { return group_id_; }
    bool IsJoined() const { return is_joined_; }
    void SetIsJoined(bool joined) { is_joined_ = joined; }
    void Joined() { is_joined_ = true; }
    bool IsGaming() const { return is_gaming_; }
    void SetIsGaming(bool gaming) { is_gaming_ = gaming; }
    bool IsPasswordProtected() const { return is_password_protected_; }
    void SetIsPasswordProtected(bool on) { is_password_protected_ = on; }
    const ZNetUserPtr& RoomMaster() const { return room_master_; }
    void SetRoomMaster(ZNetUserPtr user) { room_master_ = std::move(user); }
    int RoomMasterID() const { return room_master_id_; }
    void SetRoomMasterID(int id) { room_master_id_ = id; }
    int MaxUsers() const { return max_users_; }
    void SetMaxUsers(int n) { max_users_ = n; }
    const std::string& Commnet() const { return comment_; }
    void SetCommnet(std::string comment) { comment_ = std::move(comment); }
    // The member count once joined; the room record's online count before.
    int UserCount() const { return is_joined_ ? userManager.UserCount() : user_count_; }
    void SetUserCount(int n) { user_count_ = n; }

    std::vector<ZNetUserPtr> UserList() const { return userManager.GetUserList(); }
    ZNetUserPtr GetUserById(int id) const { return userManager.GetUserById(id); }
    void AddUser(ZNetUserPtr user) { userManager.AddUser(std::move(user)); }
    void RemoveUser(const ZNetUser& user) { userManager.RemoveUser(user); }
    bool ContainsUser(const ZNetUser& user) const { return userManager.ContainsUser(user); }

    const std::map<ZNetRoomVarType, NetDataObject>& GetVariables() const { return variables_; }
    const NetDataObject* GetVariable(ZNetRoomVarType key) const;
    bool ContainsVariable(ZNetRoomVarType key) const { return variables_.count(key) != 0; }
    void SetVariable(ZNetRoomVarType key, NetDataObject value) { variables_[key] = std::move(value); }
    void RemoveUserVariable(ZNetRoomVarType key) { variables_.erase(key); }

    std::string ToString() const;

    ZNetUserManager userManager;

private:
    int id_ = 0;
    std::string name_;
    int group_id_ = 0;
    bool is_joined_ = false;
    bool is_password_protected_ = false;
    bool is_gaming_ = false;
    std::string creater_name_;
    std::string comment_;
    int room_master_id_ = 0;
    ZNetUserPtr room_master_;
    std::map<ZNetRoomVarType, NetDataObject> variables_;
    int max_users_ = 0;
    int user_count_ = 0;
};

using ZNetRoomPtr = std::shared_ptr<ZNetRoom>;
