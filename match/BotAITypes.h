// The bot types of the offline bot game; each picks one of the built-in tunings.
#pragma once

enum class BotAITypes { Default = 0, Type1 = 1, Type2 = 2, Type3 = 3, Type4 = 4 };
