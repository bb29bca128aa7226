#include "net/KeyHolder.h"

#include "engine/core/Settings.h"

namespace ZNetSdk {

std::string KeyHolder::GetKey() { return engine::BuildSettings::Get("net_cipher_key"); }

} // namespace ZNetSdk
