// The leaderboard's ranks in memory: every record's points and times in order-statistic sets, one
// per (game, table) and one per (game, table, source), for all time, today and the last seven days.
// A rank is a count of the records with better points, answered in O(log n) without visiting them;
// a page is found by position and walked from there.
//
// The sets hold 32-bit record numbers, not copies of the keys: their order is read through the
// record table, and they are sorted blocks of a few hundred numbers with a Fenwick tree over the
// blocks' sizes, so a set costs about five bytes per member. One ascending order serves both
// directions, because the tie order (who reached the points first, then player id, then source)
// is the same whichever end of the points ranks first: highest first walks the groups of equal
// points from the top while keeping each group's own order.
//
// The two time windows follow the clock handed to every call. Records enter a window when saved
// and leave it in saved-time order as the window's start moves on; "today" empties at once when
// the day changes. A clock that moves back rebuilds the window, so the answers stay exact.
//
// Not thread-safe: the store calls it under its own lock. preload and put throw std::length_error
// past 2^32 - 1 records, and std::bad_alloc like any container; after either the index is to be
// thrown away and loaded again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/leaderboard/BoardStore.h"

namespace zc::board {

// What the index keeps of one stored record.
struct IndexedRecord {
    std::int64_t rowId = 0;  // the record's id in its file, to fetch the rest
    std::int64_t points = 0;
    std::int64_t savedAtMs = 0;
    std::int64_t reachedAtMs = 0;
};

struct RankedRow {
    std::int64_t rowId = 0;
    std::int64_t rank = 0;  // 1-based competition rank
    friend bool operator==(const RankedRow&, const RankedRow&) = default;
};

// Which ranked board a question is about.
struct BoardScope {
    std::string_view game;
    std::string_view table;
    Mode mode = Mode::AllTime;
    bool highest = true;
    std::optional<std::string_view> source;
};

// Lets the maps keyed by text be searched with a string_view, without a copy.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

class RankIndex {
public:
    RankIndex();
    ~RankIndex();
    RankIndex(const RankIndex&) = delete;
    RankIndex& operator=(const RankIndex&) = delete;

    // Loading from the file: adds a record without ordering anything yet. finishLoading orders
    // everything at once, which is much faster than one insertion per record.
    void preload(std::string_view game, std::string_view table, std::string_view source,
                 std::string_view playerId, const IndexedRecord& record);
    void finishLoading(std::int64_t nowMs);

    // A record as just stored: new, or replacing the one with the same key.
    void put(const BoardKey& key, const IndexedRecord& record, std::int64_t nowMs);

    // Every record of the board.
    std::int64_t count(const BoardScope& scope, std::int64_t nowMs);
    // The rows at positions [offset, offset + limit) of the board, in rank order.
    std::vector<RankedRow> page(const BoardScope& scope, std::int64_t offset, std::int64_t limit,
                                std::int64_t nowMs);
    // The player's rows of the board (one per source), in rank order; the first is the best-placed.
    std::vector<RankedRow> playerRows(const BoardScope& scope, std::string_view playerId, std::int64_t nowMs);

    std::size_t records() const;
    // The heap the index holds, counted from its containers' capacities.
    std::size_t bytes() const;

private:
    struct Rec;
    struct Board;
    struct Window;
    struct Less;
    class OrderedIds;

    std::uint32_t boardFor(std::string_view game, std::string_view table);
    const Board* findBoard(std::string_view game, std::string_view table) const;
    std::uint32_t slotFor(Board& board, std::string_view source);
    std::uint32_t findSlot(const Board& board, std::string_view source) const;
    std::uint32_t findRecord(const Board& board, std::uint32_t slot, std::string_view playerId) const;
    std::uint32_t newRecord(std::uint32_t board, std::uint32_t slot, std::string_view playerId,
                            const IndexedRecord& record);
    // The set a scope asks about; null when that board or source has no record at all.
    OrderedIds* setFor(const BoardScope& scope);
    std::array<OrderedIds*, 2> setsOf(std::uint32_t id, int mode);
    const std::string& sourceName(std::uint32_t id) const;
    void advance(std::int64_t nowMs);
    void rebuildWindow(int w, std::int64_t since);
    void emptyWindow(int w);
    void enterWindow(int w, std::uint32_t id, bool stampIt);
    void leaveWindow(int w, std::uint32_t id);
    void stamp(int w, std::uint32_t id);
    std::int64_t better(const OrderedIds& set, std::int64_t points, bool highest) const;

    std::vector<Rec> recs_;
    std::vector<std::unique_ptr<Board>> boards_;
    TextMap<std::uint32_t> boardIds_;
    std::vector<std::string> sourceNames_;
    TextMap<std::uint32_t> sourceIds_;
    std::unique_ptr<Window[]> windows_;  // today, last seven days
};

}  // namespace zc::board
