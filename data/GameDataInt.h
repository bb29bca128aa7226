#pragma once
// A currency amount or price. The plain value never sits in memory: only its decimal text with
// every UTF-16 code unit masked, so a memory scanner looking for the cash total finds nothing.
// Immutable; the operators give new instances. Arithmetic wraps at 32 bits.
#include <cstdint>
#include <string>
#include <string_view>

class GameDataInt {
public:
    GameDataInt() : GameDataInt(0) {}
    explicit GameDataInt(int value);

    // XOR of every UTF-16 code unit with the mask; its own inverse.
    static std::string Encipher(std::string_view text);

    std::string Decrypt() const { return Encipher(data); }
    std::string ToString() const { return Decrypt(); }
    int GetIntVal() const;

    // The masked text as held.
    const std::string& MaskedData() const { return data; }

    friend GameDataInt operator+(const GameDataInt& a, int b) { return GameDataInt(Add(a.GetIntVal(), b)); }
    friend GameDataInt operator+(const GameDataInt& a, const GameDataInt& b) { return a + b.GetIntVal(); }
    friend GameDataInt operator-(const GameDataInt& a, int b) { return GameDataInt(Sub(a.GetIntVal(), b)); }
    friend GameDataInt operator-(const GameDataInt& a, const GameDataInt& b) { return a - b.GetIntVal(); }

    friend bool operator<(const GameDataInt& a, int b) { return a.GetIntVal() < b; }
    friend bool operator>(const GameDataInt& a, int b) { return a.GetIntVal() > b; }
    friend bool operator<=(const GameDataInt& a, int b) { return a.GetIntVal() <= b; }
    friend bool operator>=(const GameDataInt& a, int b) { return a.GetIntVal() >= b; }
    friend bool operator<(const GameDataInt& a, const GameDataInt& b) { return a < b.GetIntVal(); }
    friend bool operator>(const GameDataInt& a, const GameDataInt& b) { return a > b.GetIntVal(); }
    friend bool operator<=(const GameDataInt& a, const GameDataInt& b) { return a <= b.GetIntVal(); }
    friend bool operator>=(const GameDataInt& a, const GameDataInt& b) { return a >= b.GetIntVal(); }

private:
    // Two's-complement wrap without signed overflow.
    static int Add(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)); }
    static int Sub(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)); }

    std::string data;
};
