/*
 * Checks the binary form of NetDataObject and NetDataArray, the limits on both encoding and
 * decoding, and the behaviour of the typed getters. Expected bytes are written out as hex, so a
 * change in the wire format fails here even if encoder and decoder still agree with each other. A
 * value travels as a type code followed by its payload; objects put a key before each value,
 * arrays do not. Later tests cover key order, repeated keys, lookup in big objects, and decoded
 * containers that are copied, moved or kept after their source is gone.
 */
#include "net/NetDataObject.h"
#include "tests/net/NetTestUtil.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include <cmath>
#include <functional>

using namespace ZNetSdk;
using net_test::Hex;
using net_test::ToHex;

namespace {

// Builds an object within a single expression, so that it can stand directly in a case table.
NetDataObject One(std::function<void(NetDataObject&)> fill) {
    NetDataObject object;
    fill(object);
    return object;
}

// Runs both directions from one table: the object must encode to the listed bytes, and those bytes
// must decode to an equal object.
TEST(NetDataEncodingTest, ObjectsEncodeToTheirWireBytes) {
    struct Case {
        const char* name;
        NetDataObject object;
        const char* bytes;
    };
    // The first case reads: 12 for an object, 00 02 for two entries, 00 01 61 for the one-byte key
    // "a", 04 for INT, 00 00 00 05 for its value, then 00 01 62 for "b", 01 for BOOL and 01 for
    // true. Numbers are big-endian. Counts and text lengths take two bytes, but a byte array has a
    // four-byte length. Putting "k" twice keeps its first place and takes the last value, so 2 is
    // written ahead of "x".
    const Case cases[] = {
        {"a: INT 5, b: BOOL true", One([](auto& o) { o.PutInt("a", 5); o.PutBool("b", true); }),
         "12 00 02 00 01 61 04 00 00 00 05 00 01 62 01 01"},
        {"empty object", NetDataObject(), "12 00 00"},
        {"null", One([](auto& o) { o.PutNull("n"); }), "12 00 01 00 01 6e 00"},
        {"byte", One([](auto& o) { o.PutByte("y", 200); }), "12 00 01 00 01 79 02 c8"},
        {"negative short", One([](auto& o) { o.PutShort("s", -2); }), "12 00 01 00 01 73 03 ff fe"},
        {"long", One([](auto& o) { o.PutLong("l", -5000000000ll); }), "12 00 01 00 01 6c 05 ff ff ff fe d5 fa 0e 00"},
        {"float", One([](auto& o) { o.PutFloat("f", 1.5f); }), "12 00 01 00 01 66 06 3f c0 00 00"},
        {"double", One([](auto& o) { o.PutDouble("d", -2.0); }), "12 00 01 00 01 64 07 c0 00 00 00 00 00 00 00"},
        {"text beyond the basic plane", One([](auto& o) { o.PutUtfString("s", "\xF0\x9F\x98\x80"); }),
         "12 00 01 00 01 73 08 00 04 f0 9f 98 80"},
        {"text with a NUL", One([](auto& o) { o.PutUtfString("s", std::string("a\0b", 3)); }),
         "12 00 01 00 01 73 08 00 03 61 00 62"},
        {"key put twice", One([](auto& o) { o.PutInt("k", 1); o.PutShort("x", 3); o.PutInt("k", 2); }),
         "12 00 02 00 01 6b 04 00 00 00 02 00 01 78 03 00 03"},
        {"bool array", One([](auto& o) { o.PutBoolArray("v", {true, false}); }), "12 00 01 00 01 76 09 00 02 01 00"},
        {"byte array", One([](auto& o) { o.PutByteArray("v", {1, 255}); }), "12 00 01 00 01 76 0a 00 00 00 02 01 ff"},
        {"short array", One([](auto& o) { o.PutShortArray("v", {-1}); }), "12 00 01 00 01 76 0b 00 01 ff ff"},
        {"int array", One([](auto& o) { o.PutIntArray("v", {1, -1}); }),
         "12 00 01 00 01 76 0c 00 02 00 00 00 01 ff ff ff ff"},
        {"long array", One([](auto& o) { o.PutLongArray("v", {1}); }),
         "12 00 01 00 01 76 0d 00 01 00 00 00 00 00 00 00 01"},
        {"float array", One([](auto& o) { o.PutFloatArray("v", {-0.5f}); }), "12 00 01 00 01 76 0e 00 01 bf 00 00 00"},
        {"double array", One([](auto& o) { o.PutDoubleArray("v", {1.0}); }),
         "12 00 01 00 01 76 0f 00 01 3f f0 00 00 00 00 00 00"},
        {"text array", One([](auto& o) { o.PutUtfStringArray("v", {"ab", ""}); }),
         "12 00 01 00 01 76 10 00 02 00 02 61 62 00 00"},
        {"nested containers", One([](auto& o) {
             // In the expected bytes the list is 11 00 02, followed by its elements without keys:
             // 06 and four bytes for the float, then a whole object starting with its own 12.
             NetDataObject inner;
             inner.PutShort("x", 7);
             NetDataArray list;
             list.AddFloat(1.0f);
             list.AddDataObject(inner);
             o.PutDataArray("a", list);
         }),
         "12 00 01 00 01 61 11 00 02 06 3f 80 00 00 12 00 01 00 01 78 03 00 07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToHex(c.object.ToBinary()), c.bytes);
        auto decoded = NetDataObject::NewFromBinaryData(Hex(c.bytes));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, c.object) << decoded->Dump() << " vs " << c.object.Dump();
    }
}

TEST(NetDataEncodingTest, ArraysEncodeToTheirWireBytes) {
    // An empty array is just its type code and a zero count.
    EXPECT_EQ(ToHex(NetDataArray().ToBinary()), "11 00 00");
    NetDataArray mixed;
    mixed.AddShort(3);
    mixed.AddUtfString("hi");
    mixed.AddNull();
    // After the count of 3 come 03 00 03 for the short, 08 00 02 68 69 for "hi" and a lone 00 for
    // null, which has no payload.
    EXPECT_EQ(ToHex(mixed.ToBinary()), "11 00 03 03 00 03 08 00 02 68 69 00");
    auto decoded = NetDataArray::NewFromBinaryData(Hex("11 00 03 03 00 03 08 00 02 68 69 00"));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, mixed);
    EXPECT_EQ(decoded->GetShort(0), 3);
    EXPECT_EQ(decoded->GetUtfString(1), "hi");
    EXPECT_TRUE(decoded->IsNull(2));
}

TEST(NetDataEncodingTest, DeepStructureRoundTrips) {
    NetDataObject leaf;
    leaf.PutUtfString("name", "\xC3\xA9t\xC3\xA9");
    // The last id, 2 to the 40th, needs more than 32 bits, so cutting longs down to ints would
    // show.
    leaf.PutLongArray("ids", {1, -2, 1ll << 40});
    NetDataArray middle;
    middle.AddDataObject(leaf);
    middle.AddDataArray(NetDataArray());
    // NaN is unequal to itself, so this test can't compare the two trees with ==. It checks the
    // parts one by one and then compares the encoded bytes.
    middle.AddDouble(std::nan(""));
    NetDataObject top;
    top.PutDataArray("m", middle);
    top.PutDataObject("empty", NetDataObject());

    auto decoded = NetDataObject::NewFromBinaryData(top.ToBinary());
    ASSERT_TRUE(decoded.has_value());
    const NetDataArray* m = decoded->GetDataArray("m");
    // Container getters return a pointer, null when there is nothing to give, so it is checked
    // before use.
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Size(), 3);
    ASSERT_NE(m->GetDataObject(0), nullptr);
    EXPECT_EQ(*m->GetDataObject(0), leaf);
    EXPECT_EQ(m->GetDataArray(1)->Size(), 0);
    EXPECT_TRUE(std::isnan(m->GetDouble(2)));
    EXPECT_EQ(decoded->GetDataObject("empty")->Size(), 0);
    EXPECT_EQ(decoded->ToBinary(), top.ToBinary());
}

// Malformed blocks must yield no object and an error that says where decoding stopped, while a few
// odd but readable blocks are accepted.
TEST(NetDataDecodingTest, EdgeCases) {
    struct Case {
        const char* name;
        const char* bytes;
        bool ok;
        const char* error;  // fragment of the error when not ok
    };
    // Type codes appear in decimal in the messages: 0x12 is 18, 0x11 is 17. Counts are signed
    // 16-bit values, so 80 00 reads as -32768 and ff ff as -1. The last case shows how errors are
    // built from the outside in: key "a" holds an array of two, element 0 is null (00), and
    // element 1 has the code 0x14, which is 20.
    const Case cases[] = {
        {"BOOL 2 reads as false", "12 00 01 00 01 62 01 02", true, ""},
        {"trailing byte is ignored", "12 00 01 00 01 62 01 01 ff", true, ""},
        {"repeated key keeps the last value", "12 00 02 00 01 6b 03 00 01 00 01 6b 03 00 02", true, ""},
        {"two bytes", "12 00", false, "block is 2 bytes"},
        {"nothing", "", false, "block is 0 bytes"},
        {"an array where an object belongs", "11 00 00", false, "expected 18, found 17"},
        {"negative count", "12 80 00", false, "Negative count: -32768"},
        {"count past the data", "12 00 02 00 01 61 00", false, "Could not read key 1"},
        {"block cut inside a value", "12 00 01 00 01 61 04 00 00", false, "key \"a\": Not enough data"},
        {"cut inside a key", "12 00 01 00 05 61", false, "Could not read key 0"},
        {"negative typed array count", "12 00 01 00 01 61 0c ff ff", false, "Negative count: -1"},
        {"typed array past the data", "12 00 01 00 01 61 0d 00 10 00", false, "Not enough data"},
        {"negative byte array length", "12 00 01 00 01 61 0a 80 00 00 00", false, "Negative byte array length"},
        {"byte array past the data", "12 00 01 00 01 61 0a 7f ff ff ff 00", false, "Not enough data"},
        {"CLASS code is refused", "12 00 01 00 01 61 13", false, "Unknown type code: 19"},
        {"unknown type code", "12 00 01 00 01 61 ff", false, "Unknown type code: 255"},
        {"failure inside an array names its index", "12 00 01 00 01 61 11 00 02 00 14", false,
         "key \"a\": Could not decode value for index 1: Unknown type code: 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto decoded = NetDataObject::NewFromBinaryData(Hex(c.bytes), error);
        EXPECT_EQ(decoded.has_value(), c.ok) << error;
        if (!c.ok) {
            // Searching for a fragment leaves the rest of the message free to change.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // The table checks only whether decoding succeeds; the values of two accepted cases are
    // checked here.
    EXPECT_FALSE(NetDataObject::NewFromBinaryData(Hex("12 00 01 00 01 62 01 02"))->GetBool("b"));
    auto repeated = NetDataObject::NewFromBinaryData(Hex("12 00 02 00 01 6b 03 00 01 00 01 6b 03 00 02"));
    // The second "k" replaces the first value instead of adding an entry.
    EXPECT_EQ(repeated->Size(), 1);
    EXPECT_EQ(repeated->GetShort("k"), 2);
}

// Writes depth arrays, one inside the other, directly as bytes, without going through the encoder.
// Depth 3 gives 11 00 01, 11 00 01, 11 00 00: two arrays of one element and an empty innermost
// one. The smallest depth it can express is 1.
std::vector<uint8_t> NestedArrays(int depth) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < depth - 1; ++i) bytes.insert(bytes.end(), {0x11, 0x00, 0x01});
    bytes.insert(bytes.end(), {0x11, 0x00, 0x00});
    return bytes;
}

TEST(NetDataDecodingTest, NestingIsCapped) {
    testing_support::ExpectLogError logged_error("NetDataArray: Could not encode value for index");
    std::string error;
    // The limit itself is still accepted; one level more is refused.
    EXPECT_TRUE(NetDataArray::NewFromBinaryData(NestedArrays(kNetDataMaxDepth), error).has_value()) << error;
    EXPECT_FALSE(NetDataArray::NewFromBinaryData(NestedArrays(kNetDataMaxDepth + 1), error).has_value());
    EXPECT_NE(error.find("nested deeper than 32"), std::string::npos) << error;
    // Far deeper than any stack would take unguarded.
    EXPECT_FALSE(NetDataArray::NewFromBinaryData(NestedArrays(200000), error).has_value());

    // The empty array is already level 1 and the loop wraps it kNetDataMaxDepth times, which ends
    // one level past the limit.
    NetDataArray deep;
    for (int i = 1; i < kNetDataMaxDepth + 1; ++i) {
        NetDataArray outer;
        // Moving in both directions hands the tree on instead of copying it again at each level.
        outer.AddDataArray(std::move(deep));
        deep = std::move(outer);
    }
    engine::LogCapture log;
    EXPECT_TRUE(deep.ToBinary().empty());  // the sender refuses what no peer would take
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "nested deeper"));
}

// A class is sent as an ordinary object with its name stored under "$C". Decoding gives back that
// plain object, and a class is read out of it only when GetClass is called.
TEST(NetDataDecodingTest, ClassShapedObjectStaysPlainData) {
    testing_support::ExpectLogError logged_error("NetDataObject: key");
    NetDataObject fields;
    fields.PutInt("hp", 40);
    NetDataObject message;
    message.PutClass("c", NetDataClass{"Game.Secret", fields});
    std::vector<uint8_t> bytes = message.ToBinary();
    ASSERT_FALSE(bytes.empty());
    // Index 6 is the type code of the value: byte 0 is the object code, 1 and 2 the count, 3 and 4
    // the key length, 5 the letter "c".
    EXPECT_EQ(bytes[6], uint8_t(NetDataType::DATA_OBJECT));  // a class travels as an object

    auto decoded = NetDataObject::NewFromBinaryData(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->Get("c")->Type(), NetDataType::DATA_OBJECT);
    const NetDataObject* plain = decoded->GetDataObject("c");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetUtfString("$C"), "Game.Secret");
    auto as_class = decoded->GetClass("c");
    ASSERT_TRUE(as_class.has_value());
    EXPECT_EQ(as_class->class_name, "Game.Secret");
    EXPECT_EQ(as_class->fields.GetInt("hp"), 40);

    engine::LogCapture log;
    NetDataObject not_a_class;
    // These fields hold "hp" but no "$C" entry, so GetClass returns nothing and logs an error.
    not_a_class.PutDataObject("c", fields);
    EXPECT_FALSE(not_a_class.GetClass("c").has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "holds no class"));
}

// One value over a limit makes the whole encoding fail; no partial block is handed out.
TEST(NetDataEncodingTest, LimitsFailTheWholeEncoding) {
    struct Case {
        const char* name;
        NetDataObject object;
        bool ok;
        const char* error;
    };
    // The two limits differ by one. A text or key may have up to 32768 bytes, while a count stops
    // at 32767, the largest signed 16-bit number; 32768 items would be written as 80 00, which the
    // decoder reads as a negative count.
    const Case cases[] = {
        {"32768-byte text", One([](auto& o) { o.PutUtfString("t", std::string(32768, 'x')); }), true, ""},
        {"32769-byte text", One([](auto& o) { o.PutUtfString("t", std::string(32769, 'x')); }), false,
         "String length cannot be greater then 32768 !"},
        {"32769-byte key", One([](auto& o) { o.PutInt(std::string(32769, 'k'), 1); }), false,
         "String length cannot be greater then 32768 !"},
        {"32767 items", One([](auto& o) { o.PutIntArray("v", std::vector<int32_t>(32767)); }), true, ""},
        {"32768 items", One([](auto& o) { o.PutIntArray("v", std::vector<int32_t>(32768)); }), false,
         "greater than 32767"},
        {"32768 texts", One([](auto& o) { o.PutUtfStringArray("v", std::vector<std::string>(32768)); }), false,
         "greater than 32767"},
        {"32768 elements", One([](auto& o) {
             NetDataArray a;
             for (int i = 0; i < 32768; ++i) a.AddNull();
             o.PutDataArray("v", a);
         }),
         false, "greater than 32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with leftover bytes, so that the failing cases prove the output is emptied.
        std::vector<uint8_t> out{1, 2, 3};
        std::string error;
        EXPECT_EQ(c.object.ToBinary(out, error), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(out.empty());
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// A missing key is an ordinary situation and gives an empty value silently. A key that holds
// another type also gives an empty value but logs an error, since sender and reader then disagree
// about the message.
TEST(NetDataAccessTest, AbsentKeysReadEmptyAndWrongTypesAreErrors) {
    testing_support::ExpectLogError logged_error("NetDataObject: key");
    NetDataObject o;
    o.PutInt("n", 5);
    o.PutUtfString("s", "x");
    {
        // This capture ends with the block, so the count of 3 below comes from a fresh one.
        engine::LogCapture log;
        EXPECT_EQ(o.GetInt("missing"), 0);
        EXPECT_FALSE(o.GetBool("missing"));
        EXPECT_EQ(o.GetUtfString("missing"), "");
        EXPECT_TRUE(o.GetFloatArray("missing").empty());
        EXPECT_EQ(o.GetDataObject("missing"), nullptr);
        EXPECT_FALSE(o.IsNull("missing"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
    engine::LogCapture log;
    // No conversion between number types takes place: the INT 5 would fit both SHORT and LONG, yet
    // both reads give 0.
    EXPECT_EQ(o.GetShort("n"), 0);
    EXPECT_EQ(o.GetLong("n"), 0);
    EXPECT_EQ(o.GetDataArray("s"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("key \"n\" holds INT, read as SHORT"));
    // The failed reads leave the entry as it was.
    EXPECT_EQ(o.GetInt("n"), 5);
}

TEST(NetDataAccessTest, ArrayReadsAreChecked) {
    testing_support::ExpectLogError logged_error("NetDataArray: index");
    NetDataArray a;
    a.AddInt(9);
    engine::LogCapture log;
    EXPECT_EQ(a.GetInt(0), 9);
    EXPECT_EQ(a.GetInt(1), 0);
    EXPECT_EQ(a.GetInt(-1), 0);
    EXPECT_EQ(a.GetFloat(0), 0.0f);
    // The three errors are index 1, index -1, and reading the INT at index 0 as a float.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("index 1 is out of range (size 1)"));
    EXPECT_TRUE(a.Contains(NetDataValue::Of<NetDataType::INT>(9)));
    // Equality includes the type, so an INT 9 does not match a LONG 9.
    EXPECT_FALSE(a.Contains(NetDataValue::Of<NetDataType::LONG>(9)));
    EXPECT_TRUE(a.RemoveElementAt(0));
    // The array is empty by now, and removing at index 0 is reported as false.
    EXPECT_FALSE(a.RemoveElementAt(0));
    EXPECT_EQ(a.Size(), 0);
}

TEST(NetDataAccessTest, KeysKeepTheirFirstPlace) {
    NetDataObject o;
    o.PutInt("b", 1);
    o.PutInt("a", 2);
    // Putting a key again may change its type; the entry keeps its place ahead of "a".
    o.PutUtfString("b", "now text");
    EXPECT_EQ(o.GetKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(o.GetUtfString("b"), "now text");
    EXPECT_TRUE(o.RemoveElement("b"));
    EXPECT_FALSE(o.ContainsKey("b"));
    EXPECT_EQ(o.GetKeys(), (std::vector<std::string>{"a"}));

    // Readers give the order no meaning.
    NetDataObject two = o;
    two.PutBool("z", true);
    NetDataObject reordered;
    reordered.PutBool("z", true);
    // A value stored through the general Put equals one stored through PutInt.
    reordered.Put("a", NetDataValue::Of<NetDataType::INT>(2));
    EXPECT_EQ(two, reordered);
    reordered.PutInt("a", 3);
    EXPECT_FALSE(two == reordered);
}

} // namespace

namespace {

// Objects past a handful of keys find them through an index: it must agree with the entries
// through decode, repeats, removal and copies.
TEST(NetDataAccessTest, BigObjectsKeepEveryKeyFindable) {
    NetDataObject source;
    // The value equals the number in the key, so a lookup that lands on the wrong entry gives a
    // wrong number.
    for (int i = 0; i < 40; ++i) source.PutInt("k" + std::to_string(i), i);
    std::vector<uint8_t> bytes = source.ToBinary();
    // Append a repeat of "k3" by hand: the count grows by one and the entry goes last.
    bytes[2] = 41;
    // The entry is 00 02 for the key length, "k3", 04 for INT and 00 00 01 00 for 256, a value no
    // other key holds. The count's low byte is byte 2; going from 40 to 41 needs no carry into
    // byte 1.
    bytes.insert(bytes.end(), {0x00, 0x02, uint8_t('k'), uint8_t('3'), 0x04, 0x00, 0x00, 0x01, 0x00});

    auto decoded = NetDataObject::NewFromBinaryData(bytes);
    ASSERT_TRUE(decoded);
    // 41 entries on the wire leave 40 keys: the repeat overwrites "k3" where it first stood, at
    // position 3.
    EXPECT_EQ(decoded->Size(), 40);
    EXPECT_EQ(decoded->GetInt("k3"), 256);
    EXPECT_EQ(decoded->GetKeys()[3], "k3");
    for (int i = 0; i < 40; ++i) {
        if (i != 3) {
            EXPECT_EQ(decoded->GetInt("k" + std::to_string(i)), i) << i;
        }
    }

    // From here on only the copy changes, so any difference in decoded would mean shared state.
    NetDataObject copy = *decoded;
    EXPECT_TRUE(copy.RemoveElement("k0"));
    EXPECT_FALSE(copy.ContainsKey("k0"));
    EXPECT_EQ(copy.GetInt("k39"), 39);
    copy.PutInt("new", 7);
    EXPECT_EQ(copy.GetInt("new"), 7);
    // One key removed and one added leave 40.
    EXPECT_EQ(copy.Size(), 40);
    EXPECT_TRUE(decoded->ContainsKey("k0")) << "the copy has its own index";
    EXPECT_FALSE(decoded->ContainsKey("new"));
    for (int i = 1; i < 40; ++i) EXPECT_TRUE(copy.ContainsKey("k" + std::to_string(i))) << i;
    // Shrinking below the index's size goes back to a scan without losing keys.
    for (int i = 1; i < 38; ++i) copy.RemoveElement("k" + std::to_string(i));
    // Removing k1 to k37 leaves three keys, still in their order of insertion.
    EXPECT_EQ(copy.GetKeys(), (std::vector<std::string>{"k38", "k39", "new"}));
    EXPECT_EQ(copy.GetInt("k38"), 38);
    EXPECT_FALSE(copy == *decoded);
}

} // namespace

namespace {

// An object with the given keys in order, each holding its position as a BYTE.
std::vector<uint8_t> ObjectWithKeys(const std::vector<std::string>& keys) {
    // Written by hand because an object built through the Put methods can't hold a key twice. Keys
    // "k" and "j" give 12 00 02, then 00 01 6b 02 00, then 00 01 6a 02 01. The position is stored
    // in one byte, so values are distinct for up to 256 keys.
    std::vector<uint8_t> bytes = {0x12, uint8_t(keys.size() >> 8), uint8_t(keys.size())};
    for (size_t i = 0; i < keys.size(); ++i) {
        bytes.insert(bytes.end(), {uint8_t(keys[i].size() >> 8), uint8_t(keys[i].size())});
        bytes.insert(bytes.end(), keys[i].begin(), keys[i].end());
        bytes.insert(bytes.end(), {0x02, uint8_t(i)});
    }
    return bytes;
}

// Repeated keys are told apart from keys that share a length or their first bytes, in objects
// small and big, and for keys that end the block.
TEST(NetDataDecodingTest, RepeatedKeysAreFoundExactly) {
    std::vector<std::string> many;
    // The shared prefix is 12 characters long, so these keys differ only after their first eight
    // bytes.
    for (int i = 0; i < 20; ++i) many.push_back("same_prefix_" + std::to_string(i));
    std::vector<std::string> many_repeated = many;
    many_repeated.push_back("same_prefix_7");
    // keys is what is sent, distinct the keys expected after decoding in order of first
    // appearance, and values the expected position of the last occurrence of some of them.
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<std::string> distinct;
        std::vector<std::pair<std::string, int>> values;
    };
    // For "ab", "abc", "ab" the result is two keys: "ab" holds 2, its last position, and "abc"
    // holds 1. In the big case with a repeat, the 20 keys take positions 0 to 19, so the repeated
    // one ends up with 20 while its neighbour keeps 8.
    const Case cases[] = {
        {"same first eight bytes", {"abcdefgh1", "abcdefgh2"}, {"abcdefgh1", "abcdefgh2"}, {{"abcdefgh2", 1}}},
        {"long key repeated", {"abcdefgh1", "x", "abcdefgh1"}, {"abcdefgh1", "x"}, {{"abcdefgh1", 2}}},
        {"one key the start of another", {"ab", "abc", "ab"}, {"ab", "abc"}, {{"ab", 2}, {"abc", 1}}},
        {"eight and nine bytes", {"abcdefgh", "abcdefgh\x01"}, {"abcdefgh", "abcdefgh\x01"}, {{"abcdefgh", 0}}},
        {"empty key", {"", "a", ""}, {"", "a"}, {{"", 2}}},
        {"short key at the very end", {"k", "j", "k"}, {"k", "j"}, {{"k", 2}}},
        {"big object", many, many, {{"same_prefix_19", 19}}},
        {"big object with a repeat", many_repeated, many, {{"same_prefix_7", 20}, {"same_prefix_8", 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto decoded = NetDataObject::NewFromBinaryData(ObjectWithKeys(c.keys), error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->GetKeys(), c.distinct);
        for (const auto& [key, value] : c.values) EXPECT_EQ(decoded->GetByte(key), value) << key;
    }
}

// Decoded containers share their memory; each must stay whole however it is moved, copied,
// changed or outlived.
TEST(NetDataDecodingTest, DecodedContainersStandAlone) {
    // Builds nested data with texts, typed arrays and objects within an array, so that the checks
    // below reach storage at several levels.
    NetDataArray rooms;
    for (int i = 0; i < 6; ++i) {
        NetDataObject room;
        room.PutInt("id", i);
        // The text is meant to exceed the space a string keeps inside itself, so it needs storage
        // elsewhere.
        room.PutUtfString("name", "A room name longer than a short string " + std::to_string(i));
        room.PutIntArray("users", {i, i + 1});
        rooms.AddDataObject(std::move(room));
    }
    NetDataObject source;
    source.PutDataArray("rooms", std::move(rooms));
    source.PutShort("zone", 3);
    // Serves as the reference for the rest of the test: encoding to exactly these bytes shows that
    // a container is complete.
    const std::vector<uint8_t> bytes = source.ToBinary();

    auto decoded = NetDataObject::NewFromBinaryData(bytes);
    ASSERT_TRUE(decoded);
    // The copy is taken from deep inside the tree, and the rest is then moved away. Resetting
    // decoded before the checks means neither one can lean on the object it came from.
    NetDataObject copy = *decoded->GetDataArray("rooms")->GetDataObject(2);
    NetDataObject moved = std::move(*decoded);
    decoded.reset();
    EXPECT_EQ(moved.ToBinary(), bytes);
    EXPECT_EQ(copy.GetUtfString("name"), "A room name longer than a short string 2");

    // Growing, shrinking and nesting a decoded object moves its entries out of the shared block.
    NetDataObject outer;
    {
        // Once the block closes, again is destroyed, and what was moved into outer has to stand
        // without it.
        auto again = NetDataObject::NewFromBinaryData(bytes);
        ASSERT_TRUE(again);
        // Adding 20 keys to the two decoded ones and removing "zone" leaves the 21 counted below.
        for (int i = 0; i < 20; ++i) again->PutInt("more" + std::to_string(i), i);
        EXPECT_TRUE(again->RemoveElement("zone"));
        EXPECT_EQ(again->GetInt("more19"), 19);
        outer.PutDataObject("inner", std::move(*again));
    }
    const NetDataObject* inner = outer.GetDataObject("inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->Size(), 21);
    // The changed object still holds the same rooms as the untouched one.
    EXPECT_EQ(*inner->GetDataArray("rooms"), *moved.GetDataArray("rooms"));
    EXPECT_EQ(inner->GetDataArray("rooms")->GetDataObject(5)->GetIntArray("users"), (std::vector<int32_t>{5, 6}));

    // Texts and typed arrays read back whole, empty ones too, long after their payload is gone.
    NetDataObject typed;
    typed.PutUtfString("text", "a text well past any short-string buffer");
    typed.PutUtfString("empty", "");
    typed.PutByteArray("bytes", {1, 255});
    typed.PutShortArray("shorts", {-1, 2});
    typed.PutLongArray("longs", {});
    typed.PutFloatArray("floats", {0.5f});
    typed.PutDoubleArray("doubles", {-2.0, 3.0});
    typed.PutBoolArray("bools", {true, false, true});
    typed.PutUtfStringArray("texts", {"", "b"});
    // The encoded bytes and the optional are temporaries of the return statement, so both are gone
    // before the first read below.
    NetDataObject typed_back = [&] { return *NetDataObject::NewFromBinaryData(typed.ToBinary()); }();
    EXPECT_EQ(typed_back, typed);
    EXPECT_EQ(typed_back.GetUtfString("text"), "a text well past any short-string buffer");
    // Reaches the stored string through the value itself as well as through the getter.
    EXPECT_EQ(*typed_back.Get("text")->As<NetDataType::UTF_STRING>(), "a text well past any short-string buffer");
    EXPECT_EQ(typed_back.GetUtfString("empty"), "");
    EXPECT_EQ(typed_back.GetByteArray("bytes"), (std::vector<uint8_t>{1, 255}));
    EXPECT_EQ(typed_back.GetShortArray("shorts"), (std::vector<int16_t>{-1, 2}));
    EXPECT_TRUE(typed_back.GetLongArray("longs").empty());
    EXPECT_EQ(typed_back.GetFloatArray("floats"), (std::vector<float>{0.5f}));
    EXPECT_EQ(typed_back.GetDoubleArray("doubles"), (std::vector<double>{-2.0, 3.0}));
    EXPECT_EQ(typed_back.GetBoolArray("bools"), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(typed_back.GetUtfStringArray("texts"), (std::vector<std::string>{"", "b"}));
    EXPECT_EQ(typed_back.ToBinary(), typed.ToBinary());

    NetDataObject assigned;
    // The old entry must vanish on assignment; if it stayed, the bytes below would differ.
    assigned.PutInt("old", 1);
    assigned = moved;
    // Replacing the source after the assignment shows that assigned keeps its own hold on the
    // data.
    moved = NetDataObject();
    EXPECT_EQ(assigned.ToBinary(), bytes);
}

} // namespace
