#pragma once
// Row containers of the configuration tables. Rows keep their addresses for the whole run
// (deque storage), and a map keeps the order in which its rows were added.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>

namespace db_d {

// Base of every row class. Rows are handed out as `const Row*`: null means "no row".
struct DbBase {};

template <class K, class V>
class MapBase {
public:
    using Entry = std::pair<const K, V>;

    MapBase() = default;
    MapBase(const MapBase&) = delete;  // the index points into the storage
    MapBase& operator=(const MapBase&) = delete;
    MapBase(MapBase&&) noexcept = default;
    MapBase& operator=(MapBase&&) noexcept = default;

    // The row under `key`, or null.
    const V* get(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    V* getMutable(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    bool contains(const K& key) const { return index_.count(key) != 0; }
    // Adds a row; a key already present keeps its row and false is returned.
    bool add(const K& key, V row) {
        if (index_.count(key)) return false;
        entries_.emplace_back(key, std::move(row));
        index_.emplace(entries_.back().first, &entries_.back());
        return true;
    }
    // Makes room in the index for `n` rows.
    void reserve(size_t n) { index_.reserve(n); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::deque<Entry> entries_;
    std::unordered_map<K, Entry*> index_;
};

template <class T>
class ArrBase {
public:
    // The row at `index`, or null when the index is below 0 or not below the count.
    const T* get(int64_t index) const {
        if (index < 0 || static_cast<uint64_t>(index) >= rows_.size()) return nullptr;
        return &rows_[static_cast<size_t>(index)];
    }
    void add(T row) { rows_.push_back(std::move(row)); }
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    std::deque<T> rows_;
};

}  // namespace db_d
