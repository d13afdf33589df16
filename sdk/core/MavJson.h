/*
 * Supplies the object container behind the MavJson alias: basic_json uses it as a map while the
 * members lie in the base vector. The vector holds order and values; index_ holds its own copy of
 * the keys with the place of their members, and lookups by key go through position(). The two must
 * agree after every change: additions append to both, erase rebuilds the index, and copy, move and
 * clear handle them together.
 */
#pragma once
// The SDK's JSON value: objects keep their key order; integers that fit 32 bits ("int"),
// larger integers ("long") and numbers with a fraction or exponent ("double") stay apart.
//
// An object is a vector of its members in insertion order with a hash index from key to
// position beside it, so finding or adding a member costs constant time and parsing an
// object grows linearly with its size (the plain ordered JSON type scans the vector for
// every key, which makes an object of many keys quadratic). Removing a member shifts the
// later ones, as in a vector.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace mav_json {

// IgnoredLess only fills the comparator slot that basic_json passes to its object type; lookup
// works by hash and equality. The vector is a public base, so its own modifiers such as push_back
// or pop_back stay callable, but they bypass index_. Change the membership only through the
// methods declared here.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
struct indexed_ordered_map : std::vector<std::pair<const Key, T>, Allocator> {
    using key_type = Key;
    using mapped_type = T;
    using Container = std::vector<std::pair<const Key, T>, Allocator>;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using size_type = typename Container::size_type;
    using value_type = typename Container::value_type;
    using key_compare = std::equal_to<>;

    indexed_ordered_map() = default;
    explicit indexed_ordered_map(const Allocator& alloc) : Container(alloc) {}
    template <class It>
    indexed_ordered_map(It first, It last, const Allocator& alloc = Allocator()) : Container(alloc) {
        // Going through insert instead of the vector's range constructor fills index_ and drops
        // repeated keys: the pairs a=1, a=2 leave one member, a=1.
        insert(first, last);
    }
    indexed_ordered_map(std::initializer_list<value_type> init, const Allocator& alloc = Allocator())
        : Container(alloc) {
        insert(init.begin(), init.end());
    }
    indexed_ordered_map(const indexed_ordered_map& o) : Container(o), index_(o.index_) {}
    // A moved-from hash map has an unspecified content while the moved-from vector is empty, so
    // the source's index is cleared to match it.
    indexed_ordered_map(indexed_ordered_map&& o) noexcept : Container(std::move(o)), index_(std::move(o.index_)) {
        o.index_.clear();
    }
    indexed_ordered_map& operator=(const indexed_ordered_map& o) {
        if (this != &o) {
            Container::operator=(o);
            index_ = o.index_;
        }
        return *this;
    }
    indexed_ordered_map& operator=(indexed_ordered_map&& o) noexcept {
        // Without this test a self-move would end by clearing the index of the very object being
        // kept.
        if (this != &o) {
            Container::operator=(std::move(o));
            index_ = std::move(o.index_);
            o.index_.clear();
        }
        return *this;
    }

    // Adds a member at the end, or returns the existing one with false and leaves both its value
    // and t untouched. On an empty object, "a" gets position 0 and "b" position 1.
    template <class KeyType>
    std::pair<iterator, bool> emplace(KeyType&& key, T&& t) {
        if (auto it = position(key); it != end()) return {it, false};
        Container::emplace_back(std::forward<KeyType>(key), std::forward<T>(t));
        // The key is read back from the stored member because the argument may have been moved
        // from on the line above.
        index_.emplace(Container::back().first, Container::size() - 1);
        return {std::prev(end()), true};
    }

    // A missing key is added with a default value, which for MavJson is null. The reference points
    // into the vector, so a later addition that reallocates makes it dangle.
    template <class KeyType>
    T& operator[](KeyType&& key) {
        return emplace(std::forward<KeyType>(key), T{}).first->second;
    }
    // A const object cannot gain a member, so a missing key throws std::out_of_range here.
    template <class KeyType>
    const T& operator[](KeyType&& key) const {
        return at(std::forward<KeyType>(key));
    }

    template <class KeyType>
    T& at(KeyType&& key) {
        auto it = position(key);
        if (it == end()) throw std::out_of_range("key not found");
        return it->second;
    }
    template <class KeyType>
    const T& at(KeyType&& key) const {
        auto it = position(key);
        if (it == end()) throw std::out_of_range("key not found");
        return it->second;
    }

    // The constraint keeps iterators out of this template; otherwise erase(it) could bind here and
    // treat the iterator as a key. Returns the number of members removed, 0 or 1.
    template <class KeyType, std::enable_if_t<!std::is_convertible_v<KeyType, const_iterator>, int> = 0>
    size_type erase(KeyType&& key) {
        auto it = position(key);
        if (it == end()) return 0;
        erase(it);
        return 1;
    }
    iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
    // Erasing b from a, b, c, d gives offset 1: slot 1 is rebuilt from c, slot 2 from d, the last
    // slot is dropped, and the returned iterator points at c.
    iterator erase(iterator first, iterator last) {
        if (first == last) return first;
        const auto removed = std::distance(first, last);
        const auto offset = std::distance(begin(), first);
        // The keys are const: the later members are rebuilt in place, as the plain ordered
        // map does.
        for (auto it = first; std::next(it, removed) != end(); ++it) {
            it->~value_type();
            new (&*it) value_type{std::move(*std::next(it, removed))};
        }
        // Destroys the leftover tail, whose values have already been moved forward.
        Container::resize(Container::size() - static_cast<size_type>(removed));
        // Members behind the gap have new positions, so the index is rebuilt whole. This makes
        // even a single erase linear in the size of the object.
        reindex();
        return begin() + offset;
    }

    void clear() noexcept {
        Container::clear();
        index_.clear();
    }

    template <class KeyType>
    size_type count(KeyType&& key) const {
        return position(key) == end() ? 0 : 1;
    }
    template <class KeyType>
    iterator find(KeyType&& key) {
        return position(key);
    }
    template <class KeyType>
    const_iterator find(KeyType&& key) const {
        return position(key);
    }

    // The key inside the pair is const and gets copied; only the value is moved, and only when the
    // key is new.
    std::pair<iterator, bool> insert(value_type&& value) { return emplace(value.first, std::move(value.second)); }
    std::pair<iterator, bool> insert(const value_type& value) {
        if (auto it = position(value.first); it != end()) return {it, false};
        Container::push_back(value);
        index_.emplace(Container::back().first, Container::size() - 1);
        return {std::prev(end()), true};
    }
    // The constraint limits this overload to real iterators. Elements go in one by one, so the
    // first of several equal keys wins.
    template <class InputIt, class = std::enable_if_t<std::is_convertible_v<
                                 typename std::iterator_traits<InputIt>::iterator_category, std::input_iterator_tag>>>
    void insert(InputIt first, InputIt last) {
        for (auto it = first; it != last; ++it) insert(*it);
    }

    using Container::begin;
    using Container::end;

private:
    // is_transparent, together with std::equal_to<>, lets index_ be searched with a string_view
    // without building a Key first.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    // Turns a key into an iterator, or end() when it is absent. The key type must be convertible
    // to std::string_view, and the stored number must be a valid vector position, which is why a
    // stale index would be dangerous.
    template <class KeyType>
    iterator position(const KeyType& key) {
        auto it = index_.find(std::string_view(key));
        return it == index_.end() ? end() : begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    template <class KeyType>
    const_iterator position(const KeyType& key) const {
        auto it = index_.find(std::string_view(key));
        return it == index_.end() ? end() : begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    void reindex() {
        index_.clear();
        for (size_t i = 0; i < Container::size(); ++i) index_.emplace(Container::operator[](i).first, i);
    }

    // Owns its keys rather than viewing those in the vector, since views could dangle when the
    // vector reallocates or erase rebuilds its members.
    std::unordered_map<Key, size_t, Hash, std::equal_to<>> index_;
};

}  // namespace mav_json

using MavJson = nlohmann::basic_json<mav_json::indexed_ordered_map>;
