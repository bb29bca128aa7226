#pragma once
// The loopback room server: one asio thread answering every request of the room client with the
// game's own frame, cipher and encoding code. Tests run it in-process on 127.0.0.1; the program
// beside it serves coop play on a LAN address. Its fault knobs send what a broken or hostile
// server might.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace room_server {

enum class Fault {
    Length9,        // a good frame, then a header whose length is 9
    Length4097,     // a good frame, then a header whose length is 4097
    SplitFrame,     // frames written in two parts, cut after 12 and after 4 bytes
    TwoInOneWrite,  // two frames in one write
    TruncatedBody,  // a join reply, a join notice and a login reply cut inside their fields
    CorruptZlib,    // a compressed body that is not a zlib stream
    InflateBomb,    // a compressed body that inflates to 3 MiB
    Command997,     // a system frame with the id of the connection's own kill event
    Command999,     // a system frame with the id of the connection's own connect event
    Stall,          // no more replies of any kind to that client
    AbruptClose,    // the socket is reset without a goodbye
};
const char* FaultName(Fault fault);
bool FaultFromName(const std::string& name, Fault& fault);

// Every fault that leaves the connection up ends with this message notice (sender 0) carrying
// the UTF string "sentinel" = the fault's name, so a client knows the fault has passed.
constexpr const char* kSentinelKey = "sentinel";

struct Options {
    std::string bind = "127.0.0.1";
    uint16_t port = 0;           // 0: any free port
    std::string key;             // frame cipher key; empty turns the cipher off
    int max_rooms = 64;          // creations past this are refused as full
    std::optional<Fault> fault_on_login;  // committed against every client right after its login reply
    std::function<void(const std::string&)> log;  // called on the server's thread
};

// A frame the server received, body inflated.
struct ReceivedFrame {
    int user_id = -1;  // -1 before login
    uint16_t protocol = 0;
    uint16_t command = 0;
    uint16_t compressed = 0;
    std::vector<uint8_t> body;
};

class RoomServer {
public:
    explicit RoomServer(Options options);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    bool Start(std::string& error);
    void Stop();
    uint16_t Port() const { return port_; }

    // Knobs act on the client logged in as `user_id`, and are in force when they return.
    void Inject(Fault fault, int user_id);
    void SetStalled(int user_id, bool stalled);
    // A broadcast of that client comes back to it as well, as a server that echoes would do.
    void SetEcho(int user_id, bool echo);
    // Writes bytes as they are, one write per element, 30 ms apart.
    void SendRaw(int user_id, std::vector<std::vector<uint8_t>> writes);
    // Builds a frame as the server sends it: header, body compressed from 256 bytes, first 8
    // bytes enciphered. Empty when it does not fit.
    std::vector<uint8_t> MakeFrame(uint16_t protocol, uint16_t command, const std::vector<uint8_t>& body) const;

    std::vector<ReceivedFrame> Received() const;
    void ClearReceived();
    int SessionCount() const;

    struct State;

private:
    Options options_;
    uint16_t port_ = 0;
    std::shared_ptr<State> state_;
};

} // namespace room_server
