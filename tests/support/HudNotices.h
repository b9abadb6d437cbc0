// What the match notices show, read from their widgets: the kill feed and the chat from the top
// down, the centre message, the timer ring, the dealt-damage counter, the defuse bar and the
// central hit marker. Texts are given as drawn (markup stripped).
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Shown kill rows from the top: "killer>victim", with " hs" for a head shot.
std::vector<std::string> FeedRows();
// Shown chat lines from the top: "name: text".
std::vector<std::string> ChatLines();
// The centre message while it is shown, else "".
std::string CentreMessage();
// "" while the ring is hidden, else its seconds and the icons shown: "15 buy", "3 protect".
std::string TimerRing();
// "" while the counter is hidden, else the number with " hs" (yellow) and " kill" (the mark).
std::string DamageCount();
// "hidden", "running" (draining) or "leaving" (on its way out).
std::string DefuseBar();
// "" while the central marker is idle, else "hit" or "kill".
std::string HitMark();

}  // namespace testsupport
