// The int list an announcement carries.
//
// Almost every event carries a handful of ints (a player, a card, a colour, the highlight's four words);
// only the deal and a rebuilt draw pile carry long lists. Rule steps build one of these for every event
// they announce, so keeping the short ones inline spares an allocation per event. It reads like a
// std::vector<std::int32_t> and converts to and from one, so callers treat it as such.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace zc {

class Payload {
public:
    using value_type = std::int32_t;
    using size_type = std::size_t;
    using iterator = std::int32_t*;
    using const_iterator = const std::int32_t*;

    // Enough for every event but the deal, the draw pile and the longer penalties.
    static constexpr std::uint32_t kInline = 8;

    Payload() = default;
    Payload(std::initializer_list<std::int32_t> ids) { assign(ids.begin(), ids.end()); }
    template <std::input_iterator It>
    Payload(It first, It last) {
        for (; first != last; ++first) push_back(static_cast<std::int32_t>(*first));
    }
    Payload(const std::vector<std::int32_t>& ids) { assign(ids.data(), ids.data() + ids.size()); }

    Payload(const Payload& other) : size_(other.size_) {
        if (other.onHeap()) {
            size_ = 0;
            assign(other.begin(), other.end());
        } else {
            std::memcpy(inline_, other.inline_, sizeof(inline_));
        }
    }
    Payload(Payload&& other) noexcept { take(other); }
    Payload& operator=(const Payload& other) {
        if (this != &other) {
            clear();
            assign(other.begin(), other.end());
        }
        return *this;
    }
    Payload& operator=(Payload&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~Payload() { release(); }

    operator std::vector<std::int32_t>() const { return {begin(), end()}; }

    std::int32_t* data() { return onHeap() ? heap_ : inline_; }
    const std::int32_t* data() const { return onHeap() ? heap_ : inline_; }
    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::int32_t& operator[](std::size_t i) { return data()[i]; }
    const std::int32_t& operator[](std::size_t i) const { return data()[i]; }
    std::int32_t& front() { return data()[0]; }
    const std::int32_t& front() const { return data()[0]; }
    std::int32_t& back() { return data()[size_ - 1]; }
    const std::int32_t& back() const { return data()[size_ - 1]; }

    void clear() { size_ = 0; }
    void reserve(std::size_t n) {
        if (n > capacity_) grow(static_cast<std::uint32_t>(n));
    }
    void push_back(std::int32_t v) {
        if (size_ == capacity_) grow(capacity_ * 2);
        data()[size_++] = v;
    }

    friend bool operator==(const Payload& a, const Payload& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool onHeap() const { return capacity_ > kInline; }

    void assign(const std::int32_t* first, const std::int32_t* last) {
        const auto n = static_cast<std::uint32_t>(last - first);
        reserve(n);
        std::copy(first, last, data());
        size_ = n;
    }
    void grow(std::uint32_t n) {
        auto* bigger = new std::int32_t[n];
        if (size_ > 0) std::memcpy(bigger, data(), size_ * sizeof(std::int32_t));
        release();
        heap_ = bigger;
        capacity_ = n;
    }
    void release() {
        if (onHeap()) delete[] heap_;
        capacity_ = kInline;
    }
    // Leaves `other` empty and inline.
    void take(Payload& other) {
        size_ = other.size_;
        capacity_ = other.capacity_;
        // The whole buffer, not just size_ items: a fixed size compiles to a couple of moves instead of a
        // call to memcpy.
        if (other.onHeap())
            heap_ = other.heap_;
        else
            std::memcpy(inline_, other.inline_, sizeof(inline_));
        other.size_ = 0;
        other.capacity_ = kInline;
    }

    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
    union {
        std::int32_t inline_[kInline];
        std::int32_t* heap_;
    };
};

}  // namespace zc
