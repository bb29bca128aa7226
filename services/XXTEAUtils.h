#pragma once
// XXTEA (corrected Block TEA) in the game's framing: the data words, then one word holding the
// plain length, enciphered as one block. The byte form carries the service bodies; the Base64
// text form carries the save files and the local table copies.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class XXTEAUtils {
public:
    using Bytes = std::vector<std::uint8_t>;

    // None when the data is empty.
    static std::optional<Bytes> Encrypt(const Bytes& data, const Bytes& key);
    // None when the frame is refused: empty, not whole words, or a length word that does not end
    // inside the last data word (the only check there is; a wrong key mostly lands here).
    static std::optional<Bytes> Decrypt(const Bytes& data, const Bytes& key);

    // Text forms over UTF-8, Base64 outside. None on any failure (empty text, not Base64, refused
    // frame), with the reason in `error` when given.
    static std::optional<std::string> Encrypt(std::string_view text, std::string_view key,
                                              std::string* error = nullptr);
    static std::optional<std::string> Decrypt(std::string_view text, std::string_view key,
                                              std::string* error = nullptr);

    // In place over the words; the key is widened or cut to four words. Fewer than two words stay as they are.
    static void InnerEncrypt(std::span<std::uint32_t> v, std::span<const std::uint32_t> k);
    static void InnerDecrypt(std::span<std::uint32_t> v, std::span<const std::uint32_t> k);

    static Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
};
