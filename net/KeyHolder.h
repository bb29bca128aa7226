#pragma once
// Where the frame cipher's key comes from: the build setting "net_cipher_key", shared with the room
// server. The key is never logged.
#include <string>

namespace ZNetSdk {

class KeyHolder {
public:
    // Empty when unset: the cipher is then off in both directions.
    static std::string GetKey();
};

} // namespace ZNetSdk
