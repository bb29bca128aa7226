// The masked integer: values survive, storage never holds the plain text, arithmetic wraps.
#include "data/GameDataInt.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(GameDataIntTest, ValuesSurviveAndAreNeverStoredPlain) {
    // INT_MIN has no positive counterpart in an int, so a conversion that drops the sign first
    // overflows on it; INT_MIN + 1 is the nearest value where that still works.
    for (int value : {0, 1, -1, -5, 7, 120, 99999999, INT_MAX, INT_MIN, INT_MIN + 1}) {
        GameDataInt amount(value);
        const std::string plain = std::to_string(value);
        EXPECT_EQ(amount.GetIntVal(), value);
        EXPECT_EQ(amount.ToString(), plain);
        EXPECT_EQ(amount.Decrypt(), plain);
        EXPECT_NE(amount.MaskedData(), plain) << value;
        // Stricter than the inequality before it: this also fails if the digits stand anywhere
        // inside the longer masked text.
        EXPECT_EQ(amount.MaskedData().find(plain), std::string::npos) << value;
        EXPECT_EQ(GameDataInt::Encipher(amount.MaskedData()), plain);
        EXPECT_EQ(amount.MaskedData(), GameDataInt::Encipher(plain)) << value; // the same bytes as the general path
    }
    EXPECT_EQ(GameDataInt().GetIntVal(), 0);
}

TEST(GameDataIntTest, EncipherUndoesItself) {
    for (const char* text : {"", "-2147483648", "Zo\xC3\xAB \xF0\x9F\x98\x80"}) {
        EXPECT_EQ(GameDataInt::Encipher(GameDataInt::Encipher(text)), text);
        // Empty text has nothing to mask and comes back equal, so the inequality is asked of the
        // other texts.
        if (*text) {
            EXPECT_NE(GameDataInt::Encipher(text), text);
        }
    }
}

TEST(GameDataIntTest, ArithmeticWrapsAt32Bits) {
    struct Case { int a; int b; int sum; int difference; };
    // Results are taken modulo 2^32: INT_MAX + 1 is 2147483648, less 2^32 gives INT_MIN, and
    // INT_MIN - 1 comes round to INT_MAX.
    const Case cases[] = {
        {100, 30, 130, 70},
        {5, 10, 15, -5}, // more than the amount: negative, clamping is the caller's
        {-5, -7, -12, 2},
        {INT_MAX, 1, INT_MIN, INT_MAX - 1},
        {INT_MIN, 1, INT_MIN + 1, INT_MAX},
        {INT_MIN, INT_MIN, 0, 0},
        {INT_MAX, INT_MIN, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
        GameDataInt a(c.a), b(c.b);
        EXPECT_EQ((a + c.b).GetIntVal(), c.sum);
        EXPECT_EQ((a + b).GetIntVal(), c.sum);
        EXPECT_EQ((a - c.b).GetIntVal(), c.difference);
        EXPECT_EQ((a - b).GetIntVal(), c.difference);
        EXPECT_EQ(a.GetIntVal(), c.a); // operands stay as they were
    }
}

TEST(GameDataIntTest, ComparisonsWithIntsAndInstances) {
    GameDataInt price(250), cash(300);
    EXPECT_TRUE(cash >= price);
    EXPECT_TRUE(cash > price);
    EXPECT_FALSE(cash < price);
    EXPECT_FALSE(cash <= price);
    // Equal values are what separate >= and <= from > and <.
    EXPECT_TRUE(price >= 250);
    EXPECT_TRUE(price <= 250);
    EXPECT_FALSE(price > 250);
    EXPECT_FALSE(price < 250);
    // Comparing by the sign of a 32-bit difference would fail here, since INT_MIN - INT_MAX wraps
    // to 1.
    EXPECT_TRUE(GameDataInt(INT_MIN) < INT_MAX);
    EXPECT_TRUE(GameDataInt(-1) < GameDataInt(0));
}

} // namespace
