// An ordered list of pointers in which every entry knows its own index (Slot::Of(entry) is an int
// the entry keeps), so that taking one out leaves a hole in constant time; the holes close, in one
// pass that renumbers what is left, the next time the list is read. Taking many of n entries out
// one by one, as when a container of thousands of chunk objects is unloaded, costs O(n) in all
// rather than O(n) each. Reads are const but may close holes; main thread only, like the tree.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <typename T, typename Slot>
class SlotList {
public:
    // The entries in order, without holes.
    const std::vector<T*>& items() const {
        Close();
        return m_items;
    }
    size_t size() const { return m_items.size() - m_holes; }
    bool empty() const { return size() == 0; }

    void PushBack(T* p) {
        Slot::Of(p) = static_cast<int>(m_items.size());
        m_items.push_back(p);
    }
    // Puts p at `index` (clamped to the end); an insertion shifts the entries after it anyway.
    void Insert(size_t index, T* p) {
        Close();
        index = std::min(index, m_items.size());
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), p);
        Renumber(index);
    }
    // False when p is not in this list.
    bool Remove(T* p) {
        const int at = Slot::Of(p);
        if (at < 0 || static_cast<size_t>(at) >= m_items.size() || m_items[static_cast<size_t>(at)] != p)
            return false;
        m_items[static_cast<size_t>(at)] = nullptr;
        Slot::Of(p) = -1;
        if (++m_holes == m_items.size()) Clear();
        return true;
    }
    // p's index, or -1 when it is not in this list.
    int IndexOf(const T* p) const {
        Close();
        const int at = Slot::Of(const_cast<T*>(p));
        return at >= 0 && static_cast<size_t>(at) < m_items.size() && m_items[static_cast<size_t>(at)] == p
                   ? at
                   : -1;
    }
    // `now` takes old's place.
    void Replace(T* old, T* now) {
        const int at = Slot::Of(old);
        if (at < 0 || static_cast<size_t>(at) >= m_items.size() || m_items[static_cast<size_t>(at)] != old)
            return;
        m_items[static_cast<size_t>(at)] = now;
        Slot::Of(now) = at;
        Slot::Of(old) = -1;
    }
    void Clear() {
        m_items.clear();
        m_holes = 0;
    }

private:
    void Close() const {
        if (m_holes == 0) return;
        m_items.erase(std::remove(m_items.begin(), m_items.end(), nullptr), m_items.end());
        m_holes = 0;
        Renumber(0);
    }
    void Renumber(size_t from) const {
        for (size_t i = from; i < m_items.size(); ++i) Slot::Of(m_items[i]) = static_cast<int>(i);
    }

    mutable std::vector<T*> m_items;
    mutable size_t m_holes = 0;
};

}  // namespace engine
