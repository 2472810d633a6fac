// A small map that walks its entries in the order they were first added.
//
// The bot's scratch tables (candidate cards, colour counts) are read in insertion order: which card of a
// colour it picks and which colour wins a tie depend on it. They hold a handful of entries, so a flat
// vector of pairs with a linear search beats a tree or a hash and keeps the order for free.
#pragma once

#include <utility>
#include <vector>

namespace zc {

template <typename Key, typename Value>
class InsertionOrderedMap {
public:
    using Entry = std::pair<Key, Value>;

    // The value under key, added (value-initialised) at the end when missing.
    Value& operator[](const Key& key) {
        for (auto& e : entries_)
            if (e.first == key) return e.second;
        entries_.emplace_back(key, Value{});
        return entries_.back().second;
    }
    const Value* find(const Key& key) const {
        for (const auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    // The value under key, or fallback when missing.
    Value valueOr(const Key& key, Value fallback) const {
        const Value* v = find(key);
        return v ? *v : fallback;
    }

    void clear() { entries_.clear(); }
    void reserve(std::size_t n) { entries_.reserve(n); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace zc
