// The OS sound layer's question of where an attached sound's object is now
// (OsSound.h's table), whole: the object mirror's position of the GUID, none while
// no manager exists or the object is gone. Main thread only.
#pragma once

struct OSSOUNDHOOKS;

const OSSOUNDHOOKS* ObjectSoundHooks();
