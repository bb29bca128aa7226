// Payload decoder: arbitrary blocks as objects and arrays; whatever decodes must encode to a form
// that decodes to the same bytes again, and every typed read must hold up.
#include "net/NetDataObject.h"

#include "engine/core/Log.h"

using namespace ZNetSdk;

namespace {

#define FUZZ_CHECK(cond) \
    do {                 \
        if (!(cond)) __builtin_trap(); \
    } while (0)

void Touch(const NetDataArray& array);

void Touch(const NetDataObject& object) {
    for (const std::string& key : object.GetKeys()) {
        const NetDataValue* value = object.Get(key);
        FUZZ_CHECK(value != nullptr);
        switch (value->Type()) {
        case NetDataType::UTF_STRING: FUZZ_CHECK(object.GetUtfString(key) == *value->As<NetDataType::UTF_STRING>()); break;
        case NetDataType::INT: FUZZ_CHECK(object.GetInt(key) == *value->As<NetDataType::INT>()); break;
        case NetDataType::DATA_ARRAY: Touch(*object.GetDataArray(key)); break;
        case NetDataType::DATA_OBJECT:
            Touch(*object.GetDataObject(key));
            object.GetClass(key);
            break;
        default: object.GetFloat(key); break;  // a read of the wrong type logs and reads empty
        }
    }
}

void Touch(const NetDataArray& array) {
    for (int i = 0; i < array.Size(); ++i) {
        const NetDataValue* value = array.GetElementAt(i);
        FUZZ_CHECK(value != nullptr);
        if (value->Type() == NetDataType::DATA_OBJECT) Touch(*array.GetDataObject(i));
        else if (value->Type() == NetDataType::DATA_ARRAY) Touch(*array.GetDataArray(i));
        else array.GetShort(i);
    }
    array.GetInt(array.Size());
}

template <class C> void RoundTrip(const uint8_t* data, size_t size) {
    std::string error;
    auto decoded = C::NewFromBinaryData(std::span<const uint8_t>(data, size), error);
    if (!decoded) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    Touch(*decoded);
    decoded->Dump();
    std::vector<uint8_t> first;
    if (!decoded->ToBinary(first, error)) return;  // e.g. a received text over the sending limit
    FUZZ_CHECK(first.size() <= size);
    auto again = C::NewFromBinaryData(first, error);
    FUZZ_CHECK(again.has_value());
    std::vector<uint8_t> second;
    FUZZ_CHECK(again->ToBinary(second, error));
    FUZZ_CHECK(first == second);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RoundTrip<NetDataObject>(data, size);
    RoundTrip<NetDataArray>(data, size);
    return 0;
}
