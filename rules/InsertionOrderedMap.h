// A small map that walks its entries in the order they were first added.
//
// The bot's scratch tables (candidate cards, colour counts) are read in insertion order: which card of a
// colour it picks and which colour wins a tie depend on it. They hold a handful of entries, so a flat
// list of pairs with a linear search beats a tree or a hash and keeps the order for free.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

namespace zc {

template <typename Key, typename Value, std::size_t InlineCapacity = 16>
class InsertionOrderedMap {
public:
    // A plain pair, so that a map of plain keys and values copies as bytes.
    struct Entry {
        Key first;
        Value second;
    };
    static_assert(std::is_trivially_copyable_v<Entry> && std::is_trivially_destructible_v<Entry>);

    // The inline entries stay uninitialised until added: zeroing them on every bot turn costs more
    // than the lookups.
    InsertionOrderedMap() {}

    // The value under key, added (value-initialised) at the end when missing.
    Value& operator[](const Key& key) {
        Entry* entries = data();
        for (std::size_t i = 0; i < size_; ++i)
            if (entries[i].first == key) return entries[i].second;
        return append(key).second;
    }
    const Value* find(const Key& key) const {
        for (const auto& e : *this)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    // The value under key, or fallback when missing.
    Value valueOr(const Key& key, Value fallback) const {
        const Value* v = find(key);
        return v ? *v : fallback;
    }

    void clear() {
        size_ = 0;
        spill_.clear();
    }
    void reserve(std::size_t n) {
        if (n > InlineCapacity) spill_.reserve(n);
    }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const Entry* begin() const { return data(); }
    const Entry* end() const { return data() + size_; }

private:
    // The entries live inline until they outgrow it, then all of them in spill_.
    bool spilled() const { return !spill_.empty(); }
    Entry* data() { return spilled() ? spill_.data() : inline_; }
    const Entry* data() const { return spilled() ? spill_.data() : inline_; }

    Entry& append(const Key& key) {
        if (!spilled() && size_ < InlineCapacity) {
            Entry* e = ::new (static_cast<void*>(&inline_[size_])) Entry{key, Value{}};
            ++size_;
            return *e;
        }
        if (!spilled()) spill_.assign(inline_, inline_ + size_);
        spill_.push_back(Entry{key, Value{}});
        ++size_;
        return spill_.back();
    }

    // A bot turn builds two of these per move; inline entries spare the allocations for a usual hand.
    union {
        Entry inline_[InlineCapacity];
    };
    std::vector<Entry> spill_;
    std::size_t size_ = 0;
};

}  // namespace zc
