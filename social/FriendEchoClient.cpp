#include "social/FriendEchoClient.h"

FriendEchoClient* FriendEchoClient::cs = nullptr;

// The datagram goes out once the presence transport exists.
void FriendEchoClient::send_gamestatus(int, int, int) {}
