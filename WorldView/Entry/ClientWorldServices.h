// The world connection's own services: the account data and the friend list start
// as the world is entered and stop as it is left. What they and the game interface
// reach of the other modules is installed once by the shell (ClientHooks). Main
// thread only.
#pragma once

// The account data and the friend list live on the world connection: without one
// (no login) their steps do nothing.
void ClientAccountDataEnter();
void ClientAccountDataLeave();
void ClientFriendListEnter();
void ClientFriendListLeave();
