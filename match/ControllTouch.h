// The touch controls of a match. So far the developer flag and the chat sender the console uses.
#pragma once

#include <string_view>

class ControllTouch {
public:
    static bool debug;  // developer output
    // Sends a chat line to the game server after the word filter.
    static void SendChatMsg(std::string_view msg);
};
