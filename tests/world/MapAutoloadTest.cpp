// The map autoloader hands its map to the console when its scene starts.
#include <gtest/gtest.h>

#include "core/Console.h"
#include "core/EngineSettings.h"
#include "tests/support/EngineFixture.h"
#include "world/MapAutoload.h"

using testsupport::EngineFixture;

// Runs the autoload component in a headless engine once for each row of a table of mode, skip flag
// and map name, and compares the newest console command with the expected line.
class MapAutoloadTest : public EngineFixture {};

TEST_F(MapAutoloadTest, StartsItsMapThroughTheConsole) {
    struct Case {
        bool battleroyale, skip;
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {false, false, "hills", "qvmap hills"},
        {false, true, "hills", "qvmap hills"},  // skipping applies to battle maps only
        {true, false, "island", "battlemap island"},
        {true, true, "island", "battlemap null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Emptied for each row, so a command left by the row before cannot satisfy the checks.
        Console::ResetStatic();
        EngineSettings::Battleroyale = c.battleroyale;
        auto* autoload = GameObject::Create("autoload")->AddComponent<MapAutoload>();
        // Set before the first step, because the component reads them when it starts.
        autoload->m_MapName = c.name;
        autoload->m_SkipMapLoading = c.skip;
        Step();
        ASSERT_FALSE(Console::cmdlist.empty());
        EXPECT_EQ(Console::cmdlist.back(), c.line);
        GameObject::Destroy(autoload->gameObject());
        Step();
    }
}
