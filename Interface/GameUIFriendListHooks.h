// The friend, ignore and who lists' calls into the game interface (FriendList.h's
// table), whole: game errors, tutorials and chat lines. Main thread only.
#pragma once

struct FRIENDLISTHOOKS;

const FRIENDLISTHOOKS* GameUIFriendListHooks();
