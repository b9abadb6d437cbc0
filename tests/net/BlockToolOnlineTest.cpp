// The block placing tool online: a green cursor's release asks the game server for the block
// (message 154 with the cell) and leaves the world as it is until the server answers; a red one
// sends nothing.
#include "combat/BlockCursor.h"
#include "combat/VoxelShooter.h"
#include "tests/net/GameClientTestUtil.h"
#include "tests/support/VoxelWorld.h"
#include "world/VoxelMap.h"

using gctest::Bytes;
using gctest::Frame;
using testsupport::ScriptedTcpPeer;

namespace {

class BlockToolOnline : public gctest::GameClientFixture {};

TEST_F(BlockToolOnline, AGreenReleaseSendsTheCellAndARedOneNothing) {
    testsupport::UseVoxelMode();
    testsupport::NewVoxelWorld(1, 1, 1);
    ScriptedTcpPeer peer;
    ConnectTo(peer);
    ASSERT_TRUE(peer.ReceiveFrame());  // the join

    BlockCursor::blockCursor = Vector3(7, 8, 9);
    BlockCursor::blockstate = false;
    VoxelShooter::OnRelease();
    EXPECT_TRUE(ReceiveIds(peer).empty()) << "red";

    BlockCursor::blockstate = true;
    VoxelShooter::OnRelease();
    auto f = peer.ReceiveFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(Bytes(f->begin(), f->end()), Frame(154).S(7).S(8).S(9).b);
    EXPECT_EQ(VoxelMap::GetBlock(7, 8, 9), 0) << "the block comes with the server's answer";
}

}  // namespace
