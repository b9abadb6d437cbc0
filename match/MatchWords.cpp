// The console words of the players and their controls.
#include <fmt/format.h>

#include "core/Console.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/MatchModule.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

namespace {

// Gives null for a slot outside the table, an empty slot or a player without a body, so callers
// need to test only the result and its go.
GameClass::PlayerObject* Body(int slot) {
    if (slot < 0 || slot >= static_cast<int>(PLH::player.size())) return nullptr;
    const auto& pl = PLH::player[static_cast<size_t>(slot)];
    return pl && pl->po ? pl->po.get() : nullptr;
}

}  // namespace

void MatchModule::RegisterWords() {
    using Words = Console::Words;
    // Both posdump commands look at slot 0, whereas dumpbones takes the local player's slot.
    Console::AddCommand("posdump", [](const Words&) {
        if (auto* po = Body(0); po && po->go) PLHUtil::DumpTransform(po->go);
    });
    Console::AddCommand("posdumpfixed", [](const Words&) {
        if (auto* po = Body(0); po && po->go) PLHUtil::DumpRaycastPlayerFixed(po->go);
    });
    Console::AddCommand("dumpbones", [](const Words&) {
        auto* po = Body(Controll::localid);
        if (!po || !po->go) return;
        // With the body at the world origin, the printed world positions are offsets from the
        // body. It is not moved back afterwards.
        po->go->transform()->SetPosition(Vector3(0, 0, 0));
        for (const auto& hb : po->trhb) {
            if (!hb) continue;
            const Vector3 p = hb->position();
            Debug::Logf("pos: ({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
        }
    });
    // The first word is the command itself, so two words mean there is some text to send.
    Console::AddCommand("say", [](const Words& w) {
        if (w.size() >= 2) ControllTouch::SendChatMsg(Console::RconText(w));
    });
    Console::AddCommand("debugjoy", [](const Words&) { ControllTouch::debug = true; });
    // Takes exactly one plain map name and works only in the voxel world; "qvmap a b" has three
    // words and is ignored without a message.
    Console::AddCommand("qvmap", [](const Words& w) {
        if (w.size() != 2 || !Controll::voxelplayer || !Console::IsPlainName(w[1])) return;
        // The engine has no light probes to clear.
        VoxelPalette::Init(false);
        VoxelAtlas::Init();
        Console::LogMessage("qvmap start");
        VoxelMap::LoadBin(w[1], "Map", engine::Vector3Int{0, 0, 0}, nullptr, 0);
    });
}
