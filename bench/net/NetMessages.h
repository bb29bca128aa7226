#pragma once
// Messages the net benchmarks encode, decode and frame, built as the game builds them.
#include "net/NetDataObject.h"

#include <utility>

namespace net_bench {

// The most frequent coop message: a transform snapshot.
inline ZNetSdk::NetDataObject TransformMessage() {
    ZNetSdk::NetDataArray values;
    for (float v : {12.5f, 0.0f, -33.25f, 0.0f, 271.0f, 0.0f}) values.AddFloat(v);
    values.AddLong(1234567);
    ZNetSdk::NetDataObject message;
    message.PutDataArray("trans", std::move(values));
    return message;
}

} // namespace net_bench
