/*
 * Keeps live renderers in lists and, for a camera, picks out those it may see, rejecting whole
 * columns before testing single members. Join and Changed queue renderers that have a placeable
 * box; Collect first empties that queue through Place, then walks the columns. Each renderer
 * stores its list number and its slot there, which Put and Take must keep in step with the
 * vectors; a negative number means it is in no list. Columns are never removed, so the indices
 * held in m_columnAt stay valid.
 */
#include "engine/render/RendererIndex.h"

#include <cmath>

#include "engine/math/Vector4.h"
#include "engine/render/Renderer.h"

namespace engine::render {

namespace {

bool Finite(const Bounds& b) {
    const Vector3 &c = b.center, &e = b.extents;
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(e.x) &&
           std::isfinite(e.y) && std::isfinite(e.z);
}

Bounds Union(const Bounds& a, const Bounds& b) {
    Bounds u;
    u.SetMinMax(Vector3::Min(a.min(), b.min()), Vector3::Max(a.max(), b.max()));
    return u;
}

}  // namespace

RendererIndex& RendererIndex::Get() {
    static auto* index = new RendererIndex;
    return *index;
}

bool RendererIndex::Visible(const Bounds& b, const Matrix4x4& viewProj) {
    Vector3 mn = b.min(), mx = b.max();
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        Vector3 p{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
        // Corners are compared with w in clip space, without dividing, so one behind the camera
        // needs no special case. Bits of i pick the corner: 5 (binary 101) is max x, min y, max z.
        Vector4 c = viewProj * Vector4(p, 1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    // Rejects only when all eight corners fail the same side. A box near a corner of the view
    // volume can pass while lying outside it, so true means "may be seen".
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

std::vector<Renderer*>& RendererIndex::ListOf(int list) {
    if (list == kLoose) return m_loose;
    if (list == kWaiting) return m_waiting;
    return m_columns[static_cast<size_t>(list - kFirstColumn)].members;
}

void RendererIndex::Put(Renderer* r, int list) {
    std::vector<Renderer*>& l = ListOf(list);
    r->m_list = list;
    r->m_listSlot = l.size();
    l.push_back(r);
}

void RendererIndex::Take(Renderer* r) {
    if (r->m_list < 0) return;
    std::vector<Renderer*>& l = ListOf(r->m_list);
    // The last member fills the gap, so removal takes constant time but does not keep the list's
    // order. When r is itself last, this assigns it to itself and pop_back drops it.
    l[r->m_listSlot] = l.back();
    l[r->m_listSlot]->m_listSlot = r->m_listSlot;
    l.pop_back();
    // A column that lost a member may hold a smaller box now.
    if (r->m_list >= kFirstColumn) m_columns[static_cast<size_t>(r->m_list - kFirstColumn)].stale = true;
    r->m_list = -1;
}

void RendererIndex::Join(Renderer* r) {
    if (r->m_list >= 0) return;
    Put(r, r->HasPlacedBox() ? kWaiting : kLoose);
}

void RendererIndex::Leave(Renderer* r) {
    Take(r);
}

void RendererIndex::Changed(Renderer* r) {
    // Not live, or waiting already; a loose one with a box may fit a column now.
    if (r->m_list < 0 || r->m_list == kWaiting || (r->m_list == kLoose && !r->HasPlacedBox())) return;
    Take(r);
    Put(r, kWaiting);
}

void RendererIndex::Place(Renderer* r) {
    Take(r);
    Bounds box;
    // Boxes wider than a column would make their column seen from everywhere.
    if (!r->PlaceBox(box) || !Finite(box) || box.extents.x > kColumn || box.extents.z > kColumn ||
        std::abs(box.center.x) > 1e9f || std::abs(box.center.z) > 1e9f) {
        Put(r, kLoose);
        return;
    }
    r->m_box = box;
    const auto cx = static_cast<int32_t>(std::floor(box.center.x / kColumn));
    const auto cz = static_cast<int32_t>(std::floor(box.center.z / kColumn));
    // floor keeps cells even across zero: centre x -5 gives cx -1, not 0. Casting cz to unsigned
    // first stops a negative value from spreading its sign bits over cx in the upper half.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cz);
    auto [it, added] = m_columnAt.try_emplace(key, static_cast<int>(m_columns.size()));
    if (added) m_columns.emplace_back();
    Column& column = m_columns[static_cast<size_t>(it->second)];
    // An emptied column still has its old box, so the first new member replaces it instead of
    // growing it.
    column.box = column.members.empty() ? box : Union(column.box, box);
    Put(r, kFirstColumn + it->second);
}

size_t RendererIndex::Collect(const Matrix4x4& viewProj, std::vector<Renderer*>& out) {
    // Placing may not add to the list being walked: every waiting renderer goes to a column or to
    // the loose list.
    while (!m_waiting.empty()) Place(m_waiting.back());
    size_t walked = 0;
    for (Column& column : m_columns) {
        if (column.members.empty()) {
            column.stale = false;
            continue;
        }
        // Rebuilding waits until here, so many departures between cameras cost one pass over the
        // members.
        if (column.stale) {
            column.box = column.members.front()->m_box;
            for (const Renderer* r : column.members) column.box = Union(column.box, r->m_box);
            column.stale = false;
        }
        if (!Visible(column.box, viewProj)) continue;
        // Counts members tested, not accepted: a visible column of 5 with 2 in view, plus 10
        // loose, returns 15 and appends 12.
        walked += column.members.size();
        for (Renderer* r : column.members)
            if (Visible(r->m_box, viewProj)) out.push_back(r);
    }
    walked += m_loose.size();
    out.insert(out.end(), m_loose.begin(), m_loose.end());
    return walked;
}

void RendererIndex::CollectAll(std::vector<Renderer*>& out) const {
    out.insert(out.end(), m_loose.begin(), m_loose.end());
    out.insert(out.end(), m_waiting.begin(), m_waiting.end());
    for (const Column& column : m_columns)
        out.insert(out.end(), column.members.begin(), column.members.end());
}

}  // namespace engine::render
