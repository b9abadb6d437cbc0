// The touch controls of the match. So far whether they take input, the developer flag and the chat
// sender the console uses.
#pragma once

#include <string_view>

class ControllTouch {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // The touch controls take input while true.
    static bool active;
    static bool debug;  // developer output
    // Look sensitivity, while zoomed, acceleration (0 off) and the vertical factor.
    static float sens, zoomsens, mouseaccel, vsens;
    // The movement stick appears where the finger lands instead of its fixed place.
    static bool dynamic_joy;
    // Sends a chat line to the game server after the word filter.
    static void SendChatMsg(std::string_view msg);
};
