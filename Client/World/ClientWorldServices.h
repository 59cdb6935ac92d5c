// What the world's modules offer the game interface, the social lists and the
// support report, installed while the world is entered: the object mirror, the
// name cache, the friend list, the account data and the client tables behind the
// game UI's world functions; the game UI's errors, tutorials and chat behind the
// friend list's hooks. Main thread only.
#pragma once

// Before the game UI starts in the world, and after it has shut down.
void ClientWorldServicesEnter();
void ClientWorldServicesLeave();
// The account data and the friend list live on the world connection: without one
// (no login) their steps do nothing.
void ClientAccountDataEnter();
void ClientAccountDataLeave();
void ClientFriendListEnter();
void ClientFriendListLeave();
