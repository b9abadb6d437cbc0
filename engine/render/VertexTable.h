// A vertex stream kept as a table of its distinct values and one byte per vertex naming its entry,
// for meshes whose streams hold few different values (a map chunk has six normals, one tangent and
// a handful of colours over hundreds of vertices). Values are compared bit for bit, so unpacking
// gives back exactly what was packed.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace engine {

template <typename T>
class VertexTable {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(uint32_t) == 0);

public:
    static constexpr size_t kMaxEntries = 256;

    // Packs `values` when they hold at most kMaxEntries distinct values and the table with its
    // bytes takes less room than they do; answers whether it did (else the table is left empty).
    bool Pack(const std::vector<T>& values) {
        Clear();
        if (values.empty()) return false;
        // Open addressing over twice the most entries there can be; a slot holds entry + 1.
        constexpr size_t kSlots = 2 * kMaxEntries;
        std::array<uint16_t, kSlots> slots{};
        m_index.resize(values.size());
        uint8_t last = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            const T& v = values[i];
            // Neighbouring vertices (the corners of one face) often share their value.
            if (i > 0 && Same(values[i - 1], v)) {
                m_index[i] = last;
                continue;
            }
            size_t s = Hash(v) & (kSlots - 1);
            while (slots[s] != 0 && !Same(m_table[slots[s] - 1u], v)) s = (s + 1) & (kSlots - 1);
            if (slots[s] == 0) {
                if (m_table.size() == kMaxEntries) {
                    Clear();
                    return false;
                }
                m_table.push_back(v);
                slots[s] = static_cast<uint16_t>(m_table.size());
            }
            last = static_cast<uint8_t>(slots[s] - 1u);
            m_index[i] = last;
        }
        if (m_table.size() * sizeof(T) + m_index.size() >= values.size() * sizeof(T)) {
            Clear();
            return false;
        }
        m_table.shrink_to_fit();
        return true;
    }

    bool empty() const { return m_index.empty(); }
    size_t size() const { return m_index.size(); }

    void Unpack(std::vector<T>& out) const {
        out.resize(m_index.size());
        for (size_t i = 0; i < m_index.size(); ++i) out[i] = m_table[m_index[i]];
    }

    // Forgets the stream and gives its memory back.
    void Clear() {
        std::vector<T>().swap(m_table);
        std::vector<uint8_t>().swap(m_index);
    }

private:
    static bool Same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
    static size_t Hash(const T& v) {
        uint32_t words[sizeof(T) / sizeof(uint32_t)];
        std::memcpy(words, &v, sizeof(T));
        uint32_t h = 2166136261u;
        for (uint32_t w : words) h = (h ^ w) * 16777619u;
        // The product only carries low bits upwards: mix the high ones back down (floats of
        // round values differ in their high bits only).
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        return h;
    }

    std::vector<T> m_table;
    std::vector<uint8_t> m_index;
};

}  // namespace engine
