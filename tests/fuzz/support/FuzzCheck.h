// Properties a fuzz target holds for every input, and a reader of the fuzzer's bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz_support {

// A property a fuzz target holds for every input. A broken one prints what was expected and
// aborts, which libFuzzer reports as a crash and saves the input for.
inline void Require(bool holds, std::string_view what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    std::abort();
}

// Reads fixed-size values off the front of a fuzz input; past the end it yields zero bytes.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
    template <typename T>
    T Take() {
        T value{};
        auto* bytes = reinterpret_cast<std::uint8_t*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = Byte();
        return value;
    }
    bool empty() const { return position_ >= size_; }
    std::string_view Rest() const {
        const std::size_t at = position_ < size_ ? position_ : size_;
        return {reinterpret_cast<const char*>(data_) + at, size_ - at};
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace fuzz_support
