// The preference messages of the game server: reads with their defaults, the store's caps, answers
// that would not fit a frame, the credential keys kept out of reach, and demo playback.
#include <algorithm>
#include <functional>
#include <string>

#include "combat/DeathCam.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/Tracer.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "engine/gui/RichText.h"
#include "engine/io/KeyStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "hud/HUD.h"
#include "hud/HUDGG.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "match/CEntities.h"
#include "match/CamChanger.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/NMAMove.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "net/DemoRec.h"
#include "net/NET.h"
#include "social/MapAdvertSet.h"
#include "tests/net/GameClientTestUtil.h"
#include "tests/net/MatchMessagesFixture.h"
#include "weapons_data/PrefabGen.h"
#include "world/VoxelMap.h"

using GameClass::PlayerData;
using gctest::Bytes;
using gctest::Frame;
using matchtest::Coord;
using matchtest::MatchMessages;
using testsupport::ScriptedTcpPeer;

namespace {

using gctest::Item;
using gctest::ResetMatchState;

// Gives the tests a scripted TCP peer, because two of the four preference messages have to be
// answered over the wire. Messages 74 and 76 write a text and an integer; 75 and 77 ask for one
// and are answered with the same id. Requests are put straight into the client with Dispatch, and
// only the answers travel through the peer.
class MatchPreferences : public MatchMessages {
protected:
    void SetUp() override {
        MatchMessages::SetUp();
        ConnectTo(peer);
        // The join is taken off the connection here, so that the first ReceiveFrame of a test
        // returns the answer to its own request. A fatal failure in SetUp also keeps the test body
        // from running.
        ASSERT_EQ(ReceiveIds(peer), std::vector<int>{0});  // the join
    }
    ScriptedTcpPeer peer;
};

TEST_F(MatchPreferences, ServerReadsAndWritesPreferencesWithDefaults) {
    // Both requests go out before an answer is read, so the two checks also fix the order of the
    // answers. An answer repeats the key and adds the value; an unset text reads as "_" and an
    // unset integer as -1.
    Dispatch(Frame(75).Z("qv_unset"));
    Dispatch(Frame(77).Z("qv_unset"));
    EXPECT_EQ(peer.ReceiveFrame(), Frame(75).Z("qv_unset").Z("_").b);
    EXPECT_EQ(peer.ReceiveFrame(), Frame(77).Z("qv_unset").L(static_cast<uint32_t>(-1)).b);

    Dispatch(Frame(74).Z("qv_name").Z("Zed"));
    // The field is unsigned on the wire: -5 travels as 0xFFFFFFFB and has to come back out of the
    // store, and out of the later read, as the same signed number.
    Dispatch(Frame(76).Z("qv_count").L(static_cast<uint32_t>(-5)));
    EXPECT_EQ(Prefs::GetString("qv_name"), "Zed");
    EXPECT_EQ(Prefs::GetInt("qv_count"), -5);
    Dispatch(Frame(75).Z("qv_name"));
    Dispatch(Frame(77).Z("qv_count"));
    EXPECT_EQ(peer.ReceiveFrame(), Frame(75).Z("qv_name").Z("Zed").b);
    EXPECT_EQ(peer.ReceiveFrame(), Frame(77).Z("qv_count").L(static_cast<uint32_t>(-5)).b);
}

TEST_F(MatchPreferences, AFloodOfNewKeysStopsAtTheStoreCapAndKnownKeysStayWritable) {
    struct Case {
        const char* what;
        size_t text;  // bytes of each text
    } cases[] = {{"many short texts: the key count", 10},
                 {"long texts: the bytes", Client::kMaxServerPrefText}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store outlasts a pass of the loop, so it is emptied first; otherwise the second case
        // would start with the keys of the first and hit the key cap instead of the byte cap.
        Prefs::DeleteAll();
        log.clear();
        Prefs::SetString("qv_name", "Zed");
        // Twice the key cap is offered, so the flood is certain to run past the store's limits
        // whichever of them is reached first.
        for (size_t i = 0; i < 2 * Client::kMaxPrefKeys; ++i)
            Dispatch(Frame(74).Z(fmt::format("flood_{}", i)).Z(std::string(c.text, 'x')));
        Dispatch(Frame(76).Z("flood_int").L(9));
        EXPECT_LE(Prefs::KeyCount(), Client::kMaxPrefKeys);
        EXPECT_LE(Prefs::StoredBytes(), Client::kMaxPrefBytes);
        // The two upper bounds above would also hold for a store that refused everything; this
        // lower bound rules that out for both text lengths.
        EXPECT_GT(Prefs::KeyCount(), 400u) << "a server may still create keys up to the cap";
        // With every key taken an integer key is refused as well; bytes left over may still hold one.
        if (c.text < 100) {
            EXPECT_FALSE(Prefs::HasKey("flood_int"));
        }
        EXPECT_TRUE(Logged("the store is full"));
        Dispatch(Frame(74).Z("qv_name").Z("Zoe"));
        // flood_0 was the first key of the flood, so it got in under either cap. Its new text of 5
        // bytes is shorter than the old one of 10 or 2048, so the rewrite needs neither a new key
        // nor more room.
        Dispatch(Frame(74).Z("flood_0").Z("again"));
        EXPECT_EQ(Prefs::GetString("qv_name"), "Zoe");
        EXPECT_EQ(Prefs::GetString("flood_0"), "again");
    }
    // Texts and keys past the length cap are refused even for a known key.
    Dispatch(Frame(74).Z("qv_name").Z(std::string(Client::kMaxServerPrefText + 1, 'y')));
    // The refused text is a single byte over the limit: kMaxServerPrefText is 2048, hence the 7 +
    // 2049 in the log line, 7 being the length of "qv_name". The value written before must
    // survive.
    EXPECT_EQ(Prefs::GetString("qv_name"), "Zoe");
    EXPECT_TRUE(Logged("server write of a preference of 7 + 2049 bytes refused"));
}

TEST_F(MatchPreferences, ReadsWhoseAnswerWouldNotFitAFrameKeepTheConnection) {
    // Set directly in the store, the value escapes the cap on server writes. With the id and the
    // key in front of it the answer would be longer than the send buffer, so the read falls back
    // to the "_" of an unset key.
    Prefs::SetString("qv_long", std::string(NET::SENDBUFFER_SIZE, 'z'));  // stored by the client itself
    Dispatch(Frame(75).Z("qv_long"));
    EXPECT_EQ(peer.ReceiveFrame(), Frame(75).Z("qv_long").Z("_").b);
    const std::string hugeKey(NET::SENDBUFFER_SIZE, 'k');
    // Here the default does not help, since an answer repeats the key and the key alone fills the
    // buffer. Both kinds of read therefore stay unanswered.
    Dispatch(Frame(75).Z(hugeKey));
    Dispatch(Frame(77).Z(hugeKey));
    EXPECT_FALSE(peer.ReceiveFrame(200)) << "no answer rather than a frame that cannot be sent";
    EXPECT_TRUE(client->isConnected());
    // An ordinary read afterwards shows that the stream is still in step: the next frame is this
    // answer and not a late remainder of the refused ones.
    Dispatch(Frame(77).Z("qv_unset"));
    EXPECT_EQ(peer.ReceiveFrame(), Frame(77).Z("qv_unset").L(static_cast<uint32_t>(-1)).b);
}

TEST_F(MatchPreferences, CredentialKeysAreOutOfReach) {
    Prefs::SetString("qvx_auth_id", "4242");
    ASSERT_TRUE(engine::KeyStore::SetProtectedString("qvx_auth_key", "secret-key"));
    // This key has the same qv_ prefix as the keys a server may use in the other tests; what sets
    // it apart is that its value was stored through SetProtectedString.
    ASSERT_TRUE(engine::KeyStore::SetProtectedString("qv_other_sealed", "sealed-too"));
    // The stored form is kept as it lies in the store, so that the comparison after the loop
    // notices any rewrite, even one that would unseal to the same text.
    const std::string sealed = Prefs::GetString("qvx_auth_key");
    for (const char* key : {"qvx_auth_id", "qvx_auth_key", "qv_other_sealed"}) {
        SCOPED_TRACE(key);
        log.clear();
        Dispatch(Frame(75).Z(key));
        Dispatch(Frame(77).Z(key));
        // A refused read is answered exactly like a read of an unset key, so the answer does not
        // reveal that a value exists. The refusal shows only in the client's log.
        EXPECT_EQ(peer.ReceiveFrame(), Frame(75).Z(key).Z("_").b);
        EXPECT_EQ(peer.ReceiveFrame(), Frame(77).Z(key).L(static_cast<uint32_t>(-1)).b);
        Dispatch(Frame(74).Z(key).Z("overwritten"));
        Dispatch(Frame(76).Z(key).L(1));
        EXPECT_TRUE(Logged(fmt::format("server read of preference '{}' refused", key)));
        EXPECT_TRUE(Logged(fmt::format("server write of preference '{}' refused", key)));
    }
    EXPECT_EQ(Prefs::GetString("qvx_auth_id"), "4242");
    EXPECT_EQ(Prefs::GetString("qvx_auth_key"), sealed);
    EXPECT_EQ(engine::KeyStore::GetProtectedString("qvx_auth_key"), "secret-key");
    EXPECT_EQ(engine::KeyStore::GetProtectedString("qv_other_sealed"), "sealed-too");
    // A credential key that was never stored cannot be planted either.
    Prefs::DeleteKey("qvx_auth_id");
    // With the key deleted there is no stored value to judge by, so this refusal has to rest on
    // the key's name.
    Dispatch(Frame(74).Z("qvx_auth_id").Z("planted"));
    EXPECT_FALSE(Prefs::HasKey("qvx_auth_id"));
}

TEST_F(MatchPreferences, DemoPlaybackLeavesPreferencesAlone) {
    Prefs::SetString("qv_name", "Zed");
    // The peer stays connected during playback, so an answer sent by mistake would reach it and
    // fail the last check.
    DemoRec::play = true;
    Dispatch(Frame(74).Z("qv_name").Z("demo"));
    Dispatch(Frame(76).Z("qv_num").L(3));
    Dispatch(Frame(75).Z("qv_name"));
    Dispatch(Frame(77).Z("qv_num"));
    // The flag is static and would carry over into later tests. It is put back before the checks,
    // with no early return in between.
    DemoRec::play = false;
    EXPECT_EQ(Prefs::GetString("qv_name"), "Zed");
    EXPECT_FALSE(Prefs::HasKey("qv_num"));
    EXPECT_FALSE(peer.ReceiveFrame(100)) << "no answers from a recording";
}

}  // namespace
