// One call that drops every asset cache's entries nothing holds any more (clips, textures,
// materials), so their memory goes once the last user lets go.
#pragma once

namespace engine {

void UnloadUnusedAssets();

}  // namespace engine
