#pragma once
// Long texts of table rows (comments, descriptions) that no lookup keys on: the texts of one table
// share blocks of a few kilobytes instead of an allocation each. A text keeps its block alive, so
// a row held past a reload stays whole.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

class ConfigText {
public:
    ConfigText() = default;
    // A copy in a block of its own, for rows made outside a table load.
    ConfigText(std::string_view text) { // implicit, so a row's text reads like a string field
        if (text.empty()) return;
        auto block = std::make_shared<char[]>(text.size());
        std::memcpy(block.get(), text.data(), text.size());
        data_ = block.get();
        size_ = text.size();
        block_ = std::move(block);
    }
    ConfigText(const std::string& text) : ConfigText(std::string_view(text)) {}
    ConfigText(const char* text) : ConfigText(std::string_view(text)) {}

    std::string_view view() const { return {data_, size_}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    const char* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    friend bool operator==(const ConfigText& a, std::string_view b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const ConfigText& t) { return out << t.view(); }

private:
    friend class ConfigTextBlock;
    ConfigText(std::shared_ptr<const char[]> block, const char* data, size_t size)
        : block_(std::move(block)), data_(data), size_(size) {}

    std::shared_ptr<const char[]> block_;
    const char* data_ = "";
    size_t size_ = 0;
};

// Hands out the texts of one table from blocks it fills one after another.
class ConfigTextBlock {
public:
    ConfigText Add(std::string_view text) {
        if (text.empty()) return {};
        if (left_ < text.size()) {
            const size_t room = std::max(kBlockSize, text.size());
            block_ = std::make_shared<char[]>(room);
            at_ = block_.get();
            left_ = room;
        }
        std::memcpy(at_, text.data(), text.size());
        ConfigText held(block_, at_, text.size());
        at_ += text.size();
        left_ -= text.size();
        return held;
    }

private:
    static constexpr size_t kBlockSize = 4096; // the longest table's texts run about 1.5 kB
    std::shared_ptr<char[]> block_;
    char* at_ = nullptr;
    size_t left_ = 0;
};
