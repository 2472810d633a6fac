// Little-endian byte writing and reading for the room messages.
//
// Both sides fail "stickily": after the first problem (a text over its limit or not UTF-8, a
// read past the end, a flag that is neither 0 nor 1) every later call is harmless and
// failed() stays true, so the codec checks once at the end instead of after every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zc::rooms {

class ByteWriter {
public:
    void u8(std::uint8_t value);
    void u16(std::uint16_t value);
    void i32(std::int32_t value);
    void flag(bool value) { u8(value ? 1 : 0); }
    // u16 byte length + the bytes; fails when longer than maxBytes or not UTF-8.
    void text(std::string_view value, std::size_t maxBytes);
    // u16 item count; fails when above maxItems.
    void count(std::size_t items, std::size_t maxItems);
    void fail() { failed_ = true; }

    bool failed() const { return failed_; }
    std::size_t size() const { return bytes_.size(); }
    // The bytes written, or nothing when anything failed.
    std::vector<std::uint8_t> take();

private:
    std::vector<std::uint8_t> bytes_;
    bool failed_ = false;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t u8();
    std::uint16_t u16();
    std::int32_t i32();
    bool flag();  // fails unless the byte is 0 or 1
    std::string text(std::size_t maxBytes);
    // An item count of at most maxItems whose items, at minItemBytes each, still fit in what is
    // left: a lying count fails here before anything is allocated for it.
    std::size_t count(std::size_t maxItems, std::size_t minItemBytes);
    void fail() { failed_ = true; }

    bool failed() const { return failed_; }
    std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - position_; }
    // Every byte consumed and nothing failed.
    bool finishedCleanly() const { return !failed_ && position_ == bytes_.size(); }

private:
    // Fails unless n more bytes are there.
    bool has(std::size_t n);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace zc::rooms
