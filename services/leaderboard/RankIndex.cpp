#include "services/leaderboard/RankIndex.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <limits>
#include <stdexcept>

namespace zc::board {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// Mode 0 is all time; modes 1 and 2 are the windows 0 (today) and 1 (last seven days).
constexpr int kModes = 3;
constexpr int kWindows = 2;

int modeNumber(Mode mode) {
    switch (mode) {
        case Mode::AllTime:
            return 0;
        case Mode::Today:
            return 1;
        case Mode::Last7Days:
            return 2;
    }
    return 0;
}

std::uint8_t windowBit(int w) {
    return static_cast<std::uint8_t>(1u << w);
}

// Malloc's share of a heap block of `bytes`: a header word, rounded up to 16.
std::size_t heapBlock(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes + 8 + 15) / 16 * 16;
}

}  // namespace

class RankIndex::OrderedIds {
public:
    std::size_t size() const { return size_; }

    void clear() {
        blocks_.clear();
        tree_.clear();
        size_ = 0;
    }

    template <class Less>
    void insert(std::uint32_t id, const Less& less) {
        if (blocks_.empty()) {
            blocks_.emplace_back(1, id);
            size_ = 1;
            rebuildTree();
            return;
        }
        const std::size_t b = blockFor(id, less);
        auto& block = blocks_[b];
        block.insert(std::upper_bound(block.begin(), block.end(), id, less), id);
        ++size_;
        if (block.size() > kMaxBlock)
            split(b);
        else
            addToBlock(b, 1);
    }

    template <class Less>
    void erase(std::uint32_t id, const Less& less) {
        if (blocks_.empty()) return;
        const std::size_t b = blockFor(id, less);
        auto& block = blocks_[b];
        const auto it = std::lower_bound(block.begin(), block.end(), id, less);
        if (it == block.end() || *it != id) return;
        block.erase(it);
        --size_;
        if (block.size() < kMergeBelow)
            shrink(b);
        else
            addToBlock(b, -1);
    }

    // Replaces the contents with ids already in order.
    void assignSorted(const std::vector<std::uint32_t>& ids) {
        clear();
        for (std::size_t from = 0; from < ids.size(); from += kFill) {
            const std::size_t to = std::min(ids.size(), from + kFill);
            auto& block = blocks_.emplace_back();
            if (ids.size() > kFill) block.reserve(kMaxBlock + 1);
            block.assign(ids.begin() + static_cast<std::ptrdiff_t>(from),
                         ids.begin() + static_cast<std::ptrdiff_t>(to));
        }
        size_ = ids.size();
        rebuildTree();
    }

    template <class Less>
    void assign(std::vector<std::uint32_t> ids, const Less& less) {
        std::sort(ids.begin(), ids.end(), less);
        assignSorted(ids);
    }

    // The member at position k, from 0; k < size().
    std::uint32_t at(std::size_t k) const {
        std::size_t pos = 0;
        for (std::size_t step = std::bit_floor(blocks_.size()); step != 0; step >>= 1) {
            if (pos + step <= blocks_.size() && tree_[pos + step] <= k) {
                pos += step;
                k -= tree_[pos];
            }
        }
        return blocks_[pos][k];
    }

    // How many members satisfy `before`, which holds for a leading run of the order and no further.
    template <class Pred>
    std::size_t countWhile(const Pred& before) const {
        std::size_t lo = 0, hi = blocks_.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (before(blocks_[mid].back()))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == blocks_.size()) return size_;
        const auto& block = blocks_[lo];
        return countBeforeBlock(lo) +
               static_cast<std::size_t>(std::partition_point(block.begin(), block.end(), before) -
                                        block.begin());
    }

    template <class Fn>
    void forEach(const Fn& fn) const {
        for (const auto& block : blocks_)
            for (std::uint32_t id : block) fn(id);
    }

    std::size_t bytes() const {
        std::size_t total =
            heapBlock(blocks_.capacity() * sizeof(blocks_[0])) + heapBlock(tree_.capacity() * 4);
        for (const auto& block : blocks_) total += heapBlock(block.capacity() * 4);
        return total;
    }

private:
    // A block moves at most kMaxBlock numbers (2 KiB) on an insertion or removal; loading fills
    // blocks to three quarters so the first saves after it do not split them all.
    static constexpr std::size_t kMaxBlock = 512;
    static constexpr std::size_t kFill = kMaxBlock * 3 / 4;
    static constexpr std::size_t kMergeBelow = kMaxBlock / 8;

    // The block an id belongs in: the first whose last member does not come before it.
    template <class Less>
    std::size_t blockFor(std::uint32_t id, const Less& less) const {
        std::size_t lo = 0, hi = blocks_.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (less(blocks_[mid].back(), id))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo == blocks_.size() ? lo - 1 : lo;
    }

    void split(std::size_t b) {
        std::vector<std::uint32_t> low, high;
        low.reserve(kMaxBlock + 1);
        high.reserve(kMaxBlock + 1);
        const auto& block = blocks_[b];
        const auto half = block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2);
        low.assign(block.begin(), half);
        high.assign(half, block.end());
        blocks_[b] = std::move(low);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(high));
        rebuildTree();
    }

    // A block that became small joins a neighbour when both fit in one; an empty one goes.
    void shrink(std::size_t b) {
        auto& block = blocks_[b];
        if (!block.empty() && blocks_.size() > 1) {
            const std::size_t n = b > 0 ? b - 1 : b + 1;
            auto& next = blocks_[n];
            if (next.size() + block.size() > kMaxBlock) {
                addToBlock(b, -1);
                return;
            }
            next.reserve(kMaxBlock + 1);
            next.insert(n < b ? next.end() : next.begin(), block.begin(), block.end());
        } else if (!block.empty()) {
            addToBlock(b, -1);
            return;
        }
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
        rebuildTree();
    }

    void addToBlock(std::size_t b, std::int32_t delta) {
        for (std::size_t i = b + 1; i <= blocks_.size(); i += i & (~i + 1))
            tree_[i] += static_cast<std::uint32_t>(delta);
    }

    std::size_t countBeforeBlock(std::size_t b) const {
        std::size_t sum = 0;
        for (std::size_t i = b; i > 0; i -= i & (~i + 1)) sum += tree_[i];
        return sum;
    }

    void rebuildTree() {
        const std::size_t n = blocks_.size();
        tree_.assign(n + 1, 0);
        for (std::size_t i = 1; i <= n; ++i) {
            tree_[i] += static_cast<std::uint32_t>(blocks_[i - 1].size());
            const std::size_t up = i + (i & (~i + 1));
            if (up <= n) tree_[up] += tree_[i];
        }
    }

    std::vector<std::vector<std::uint32_t>> blocks_;
    std::vector<std::uint32_t> tree_;  // Fenwick tree of the blocks' sizes, 1-based
    std::size_t size_ = 0;
};

struct RankIndex::Rec {
    std::int64_t rowId = 0;
    std::int64_t points = 0;
    std::int64_t savedAtMs = 0;
    std::int64_t reachedAtMs = 0;
    const std::string* playerId = nullptr;  // the key of its board's player map
    std::uint32_t board = 0;
    std::uint32_t slot = 0;              // its source within the board
    std::uint32_t nextOfPlayer = kNone;  // the same player's record of another source
    std::uint8_t windows = 0;            // a bit per window it is in
};

struct RankIndex::Board {
    struct Source {
        std::uint32_t source = 0;
        std::array<OrderedIds, kModes> sets;
    };
    std::array<OrderedIds, kModes> all;
    std::vector<Source> sources;                             // by slot
    std::unordered_map<std::uint32_t, std::uint32_t> slots;  // source id to slot
    TextMap<std::uint32_t> players;                          // the player's first record in the board
};

struct RankIndex::Window {
    struct Stamp {
        std::int64_t savedAtMs;
        std::uint32_t id;
    };
    Mode mode = Mode::Today;
    bool built = false;
    std::int64_t since = 0;
    // The saves in the window, oldest first. A record saved again leaves its older stamp behind;
    // stamps are stale unless the record is still in the window with that saved time.
    std::deque<Stamp> stamps;
    std::size_t live = 0;
};

// The ascending order of every set: points, who reached them first, player id, source. Texts
// compare byte by byte, as the file's BINARY collation does.
struct RankIndex::Less {
    const RankIndex& index;
    bool operator()(std::uint32_t a, std::uint32_t b) const {
        const Rec& x = index.recs_[a];
        const Rec& y = index.recs_[b];
        if (x.points != y.points) return x.points < y.points;
        if (x.reachedAtMs != y.reachedAtMs) return x.reachedAtMs < y.reachedAtMs;
        if (x.playerId != y.playerId) {
            const int c = x.playerId->compare(*y.playerId);
            if (c != 0) return c < 0;
        }
        return x.slot != y.slot && index.sourceName(a) < index.sourceName(b);
    }
};

RankIndex::RankIndex() : windows_(new Window[kWindows]) {
    windows_[0].mode = Mode::Today;
    windows_[1].mode = Mode::Last7Days;
}

RankIndex::~RankIndex() = default;

std::uint32_t RankIndex::boardFor(std::string_view game, std::string_view table) {
    std::string name = std::to_string(game.size()) + ':';
    name.append(game).append(table);
    const auto [it, fresh] =
        boardIds_.try_emplace(std::move(name), static_cast<std::uint32_t>(boards_.size()));
    if (fresh) boards_.push_back(std::make_unique<Board>());
    return it->second;
}

const RankIndex::Board* RankIndex::findBoard(std::string_view game, std::string_view table) const {
    std::string name = std::to_string(game.size()) + ':';
    name.append(game).append(table);
    const auto it = boardIds_.find(name);
    return it == boardIds_.end() ? nullptr : boards_[it->second].get();
}

std::uint32_t RankIndex::slotFor(Board& board, std::string_view source) {
    auto id = sourceIds_.find(source);
    if (id == sourceIds_.end()) {
        id = sourceIds_.emplace(std::string(source), static_cast<std::uint32_t>(sourceNames_.size())).first;
        sourceNames_.emplace_back(source);
    }
    const auto [slot, fresh] =
        board.slots.try_emplace(id->second, static_cast<std::uint32_t>(board.sources.size()));
    if (fresh) board.sources.emplace_back().source = id->second;
    return slot->second;
}

std::uint32_t RankIndex::findSlot(const Board& board, std::string_view source) const {
    const auto id = sourceIds_.find(source);
    if (id == sourceIds_.end()) return kNone;
    const auto slot = board.slots.find(id->second);
    return slot == board.slots.end() ? kNone : slot->second;
}

std::uint32_t RankIndex::findRecord(const Board& board, std::uint32_t slot, std::string_view playerId) const {
    const auto it = board.players.find(playerId);
    if (it == board.players.end()) return kNone;
    for (std::uint32_t id = it->second; id != kNone; id = recs_[id].nextOfPlayer)
        if (recs_[id].slot == slot) return id;
    return kNone;
}

std::uint32_t RankIndex::newRecord(std::uint32_t board, std::uint32_t slot, std::string_view playerId,
                                   const IndexedRecord& record) {
    // Record numbers are 32 bits and kNone is no record: refuse the one that would not fit.
    if (recs_.size() >= kNone) throw std::length_error("the rank index is full");
    auto& players = boards_[board]->players;
    auto it = players.find(playerId);
    if (it == players.end()) it = players.emplace(std::string(playerId), kNone).first;
    const auto id = static_cast<std::uint32_t>(recs_.size());
    Rec& r = recs_.emplace_back();
    r.rowId = record.rowId;
    r.points = record.points;
    r.savedAtMs = record.savedAtMs;
    r.reachedAtMs = record.reachedAtMs;
    r.playerId = &it->first;
    r.board = board;
    r.slot = slot;
    r.nextOfPlayer = it->second;
    it->second = id;
    return id;
}

const std::string& RankIndex::sourceName(std::uint32_t id) const {
    const Rec& r = recs_[id];
    return sourceNames_[boards_[r.board]->sources[r.slot].source];
}

std::array<RankIndex::OrderedIds*, 2> RankIndex::setsOf(std::uint32_t id, int mode) {
    Board& board = *boards_[recs_[id].board];
    return {&board.all[mode], &board.sources[recs_[id].slot].sets[mode]};
}

RankIndex::OrderedIds* RankIndex::setFor(const BoardScope& scope) {
    const Board* board = findBoard(scope.game, scope.table);
    if (board == nullptr) return nullptr;
    const int mode = modeNumber(scope.mode);
    auto* mutableBoard = const_cast<Board*>(board);
    if (!scope.source) return &mutableBoard->all[mode];
    const std::uint32_t slot = findSlot(*board, *scope.source);
    return slot == kNone ? nullptr : &mutableBoard->sources[slot].sets[mode];
}

void RankIndex::preload(std::string_view game, std::string_view table, std::string_view source,
                        std::string_view playerId, const IndexedRecord& record) {
    const std::uint32_t board = boardFor(game, table);
    newRecord(board, slotFor(*boards_[board], source), playerId, record);
}

void RankIndex::finishLoading(std::int64_t nowMs) {
    std::unordered_map<OrderedIds*, std::vector<std::uint32_t>> members;
    for (std::uint32_t id = 0; id < recs_.size(); ++id)
        for (OrderedIds* set : setsOf(id, 0)) members[set].push_back(id);
    const Less less{*this};
    for (auto& [set, ids] : members) set->assign(std::move(ids), less);
    for (int w = 0; w < kWindows; ++w) windows_[w].built = false;
    advance(nowMs);
}

void RankIndex::put(const BoardKey& key, const IndexedRecord& record, std::int64_t nowMs) {
    advance(nowMs);
    const Less less{*this};
    const std::uint32_t board = boardFor(key.game, key.table);
    const std::uint32_t slot = slotFor(*boards_[board], key.source);
    std::uint32_t id = findRecord(*boards_[board], slot, key.playerId);
    bool wasIn[kWindows] = {false, false};
    std::int64_t oldSaved = 0;
    if (id == kNone) {
        id = newRecord(board, slot, key.playerId, record);
    } else {
        // Out of every set while the order still sees the old values, then back in with the new.
        for (int w = 0; w < kWindows; ++w) {
            wasIn[w] = (recs_[id].windows & windowBit(w)) != 0;
            if (wasIn[w]) leaveWindow(w, id);
        }
        for (OrderedIds* set : setsOf(id, 0)) set->erase(id, less);
        Rec& r = recs_[id];
        oldSaved = r.savedAtMs;
        r.rowId = record.rowId;
        r.points = record.points;
        r.savedAtMs = record.savedAtMs;
        r.reachedAtMs = record.reachedAtMs;
    }
    for (OrderedIds* set : setsOf(id, 0)) set->insert(id, less);
    for (int w = 0; w < kWindows; ++w) enterWindow(w, id, !(wasIn[w] && oldSaved == record.savedAtMs));
}

void RankIndex::enterWindow(int w, std::uint32_t id, bool stampIt) {
    Rec& r = recs_[id];
    if (r.savedAtMs < windows_[w].since) return;
    const Less less{*this};
    for (OrderedIds* set : setsOf(id, w + 1)) set->insert(id, less);
    r.windows |= windowBit(w);
    ++windows_[w].live;
    if (stampIt) stamp(w, id);
}

void RankIndex::leaveWindow(int w, std::uint32_t id) {
    const Less less{*this};
    for (OrderedIds* set : setsOf(id, w + 1)) set->erase(id, less);
    recs_[id].windows &= static_cast<std::uint8_t>(~windowBit(w));
    --windows_[w].live;
}

void RankIndex::stamp(int w, std::uint32_t id) {
    Window& win = windows_[w];
    const Window::Stamp s{recs_[id].savedAtMs, id};
    if (win.stamps.empty() || win.stamps.back().savedAtMs <= s.savedAtMs) {
        win.stamps.push_back(s);
    } else {
        // The clock went back within the window: keep the stamps in saved-time order all the same.
        const auto at =
            std::upper_bound(win.stamps.begin(), win.stamps.end(), s.savedAtMs,
                             [](std::int64_t t, const Window::Stamp& x) { return t < x.savedAtMs; });
        win.stamps.insert(at, s);
    }
    // Records saved again and again leave stale stamps; drop them once they outnumber the live ones.
    if (win.stamps.size() > 2 * win.live + 1024) {
        const std::uint8_t bit = windowBit(w);
        std::erase_if(win.stamps, [&](const Window::Stamp& x) {
            const Rec& r = recs_[x.id];
            return (r.windows & bit) == 0 || r.savedAtMs != x.savedAtMs;
        });
    }
}

void RankIndex::advance(std::int64_t nowMs) {
    for (int w = 0; w < kWindows; ++w) {
        Window& win = windows_[w];
        const std::int64_t since = windowStartMs(win.mode, nowMs);
        if (!win.built || since < win.since) {
            rebuildWindow(w, since);
            continue;
        }
        if (since == win.since) continue;
        win.since = since;
        if (!win.stamps.empty() && win.stamps.back().savedAtMs < since) {
            emptyWindow(w);
            continue;
        }
        const std::uint8_t bit = windowBit(w);
        while (!win.stamps.empty() && win.stamps.front().savedAtMs < since) {
            const Window::Stamp s = win.stamps.front();
            win.stamps.pop_front();
            const Rec& r = recs_[s.id];
            if ((r.windows & bit) != 0 && r.savedAtMs == s.savedAtMs) leaveWindow(w, s.id);
        }
    }
}

void RankIndex::emptyWindow(int w) {
    Window& win = windows_[w];
    const auto keep = static_cast<std::uint8_t>(~windowBit(w));
    for (const auto& s : win.stamps) recs_[s.id].windows &= keep;
    win.stamps.clear();
    win.live = 0;
    for (auto& board : boards_) {
        board->all[w + 1].clear();
        for (auto& source : board->sources) source.sets[w + 1].clear();
    }
}

void RankIndex::rebuildWindow(int w, std::int64_t since) {
    Window& win = windows_[w];
    win.built = true;
    win.since = since;
    win.stamps.clear();
    win.live = 0;
    const std::uint8_t bit = windowBit(w);
    for (std::uint32_t id = 0; id < recs_.size(); ++id) {
        Rec& r = recs_[id];
        if (r.savedAtMs >= since) {
            r.windows |= bit;
            win.stamps.push_back({r.savedAtMs, id});
        } else {
            r.windows &= static_cast<std::uint8_t>(~bit);
        }
    }
    win.live = win.stamps.size();
    std::stable_sort(
        win.stamps.begin(), win.stamps.end(),
        [](const Window::Stamp& a, const Window::Stamp& b) { return a.savedAtMs < b.savedAtMs; });
    // The all-time sets are in order already: the window's sets are them, filtered.
    std::vector<std::uint32_t> members;
    auto filter = [&](const OrderedIds& all, OrderedIds& windowSet) {
        members.clear();
        all.forEach([&](std::uint32_t id) {
            if ((recs_[id].windows & bit) != 0) members.push_back(id);
        });
        windowSet.assignSorted(members);
    };
    for (auto& board : boards_) {
        filter(board->all[0], board->all[w + 1]);
        for (auto& source : board->sources) filter(source.sets[0], source.sets[w + 1]);
    }
}

std::int64_t RankIndex::better(const OrderedIds& set, std::int64_t points, bool highest) const {
    if (highest)
        return static_cast<std::int64_t>(
            set.size() - set.countWhile([&](std::uint32_t id) { return recs_[id].points <= points; }));
    return static_cast<std::int64_t>(
        set.countWhile([&](std::uint32_t id) { return recs_[id].points < points; }));
}

std::int64_t RankIndex::count(const BoardScope& scope, std::int64_t nowMs) {
    advance(nowMs);
    const OrderedIds* set = setFor(scope);
    return set ? static_cast<std::int64_t>(set->size()) : 0;
}

std::vector<RankedRow> RankIndex::page(const BoardScope& scope, std::int64_t offset, std::int64_t limit,
                                       std::int64_t nowMs) {
    advance(nowMs);
    std::vector<RankedRow> rows;
    const OrderedIds* set = setFor(scope);
    if (set == nullptr || offset < 0 || limit <= 0 || offset >= static_cast<std::int64_t>(set->size()))
        return rows;
    const std::size_t n = set->size();
    const std::size_t first = static_cast<std::size_t>(offset);
    const std::size_t end = std::min<std::size_t>(n, first + static_cast<std::size_t>(limit));
    rows.reserve(end - first);
    auto pointsAt = [&](std::size_t k) { return recs_[set->at(k)].points; };
    auto below = [&](std::int64_t p) {
        return set->countWhile([&](std::uint32_t id) { return recs_[id].points < p; });
    };
    auto atOrBelow = [&](std::int64_t p) {
        return set->countWhile([&](std::uint32_t id) { return recs_[id].points <= p; });
    };

    if (!scope.highest) {
        // Ascending positions are the list's positions; a rank changes where the points do.
        std::int64_t rank = static_cast<std::int64_t>(below(pointsAt(first))) + 1;
        std::int64_t previous = 0;
        for (std::size_t k = first; k < end; ++k) {
            const Rec& r = recs_[set->at(k)];
            if (k > first && r.points != previous) rank = static_cast<std::int64_t>(k) + 1;
            previous = r.points;
            rows.push_back({r.rowId, rank});
        }
        return rows;
    }

    // Highest first: the groups of equal points come from the top down, each in its ascending
    // order. Position k falls in the group holding ascending position n - 1 - k; [lo, hi) are the
    // group's ascending positions, and n - hi records have more points than it.
    std::size_t lo = below(pointsAt(n - 1 - first));
    std::size_t hi = atOrBelow(pointsAt(n - 1 - first));
    std::size_t i = lo + (first - (n - hi));
    for (std::size_t k = first; k < end;) {
        rows.push_back({recs_[set->at(i)].rowId, static_cast<std::int64_t>(n - hi) + 1});
        ++k;
        ++i;
        if (i == hi && k < end) {
            hi = lo;
            lo = below(pointsAt(hi - 1));
            i = lo;
        }
    }
    return rows;
}

std::vector<RankedRow> RankIndex::playerRows(const BoardScope& scope, std::string_view playerId,
                                             std::int64_t nowMs) {
    advance(nowMs);
    std::vector<RankedRow> rows;
    const OrderedIds* set = setFor(scope);
    if (set == nullptr) return rows;
    const Board& board = *findBoard(scope.game, scope.table);
    const auto first = board.players.find(playerId);
    if (first == board.players.end()) return rows;
    const std::uint32_t slot = scope.source ? findSlot(board, *scope.source) : kNone;
    const int mode = modeNumber(scope.mode);

    std::vector<std::uint32_t> mine;
    for (std::uint32_t id = first->second; id != kNone; id = recs_[id].nextOfPlayer) {
        const Rec& r = recs_[id];
        if (scope.source && r.slot != slot) continue;
        if (mode > 0 && (r.windows & windowBit(mode - 1)) == 0) continue;
        mine.push_back(id);
    }
    const Less less{*this};
    std::sort(mine.begin(), mine.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (recs_[a].points != recs_[b].points) return scope.highest == (recs_[a].points > recs_[b].points);
        return less(a, b);
    });
    for (std::uint32_t id : mine)
        rows.push_back({recs_[id].rowId, better(*set, recs_[id].points, scope.highest) + 1});
    return rows;
}

std::size_t RankIndex::records() const {
    return recs_.size();
}

std::size_t RankIndex::bytes() const {
    // An unordered_map node: the next pointer, the pair and the cached hash.
    constexpr std::size_t kPlayerNode =
        sizeof(void*) + sizeof(std::pair<const std::string, std::uint32_t>) + sizeof(std::size_t);
    std::size_t total = heapBlock(recs_.capacity() * sizeof(Rec));
    for (const auto& board : boards_) {
        total += heapBlock(sizeof(Board));
        for (const auto& set : board->all) total += set.bytes();
        total += heapBlock(board->sources.capacity() * sizeof(Board::Source));
        for (const auto& source : board->sources)
            for (const auto& set : source.sets) total += set.bytes();
        total += heapBlock(board->players.bucket_count() * sizeof(void*));
        for (const auto& [id, first] : board->players) {
            total += heapBlock(kPlayerNode);
            if (id.capacity() > 15) total += heapBlock(id.capacity() + 1);
        }
    }
    for (int w = 0; w < kWindows; ++w) total += windows_[w].stamps.size() * sizeof(Window::Stamp);
    return total;
}

}  // namespace zc::board
