// The input module's own parts over SDL 1.2 and X11, below OsInputGetEvent. Main
// thread only, like the rest of the module.
//
// Two faults of SDL 1.2 lose keys the X server delivered, both seen when keys come
// fast (a test's typing, a burst behind a long turn on a loaded machine):
// - its queue holds 127 events and drops the rest, and one pump reads every event
//   the server has sent; a long turn with keys or mouse motion behind it lost keys,
//   key-ups among them (the key then stayed down);
// - it takes a key's release followed within 2 ms by its press for the server's
//   auto-repeat and drops both, so a letter typed twice fast came once.
#pragma once

#include <SDL.h>

// Installs an SDL event filter that moves the events SDL reads into the module's
// own queue (4,096 events; past that they stay in SDL's). A filter installed before
// still sees every event first, and window-manager events go on to SDL's queue.
void OsInputQueueStart();
// Removes the filter while it is SDL's; queued events stay to be read.
void OsInputQueueStop();
// Pumps SDL and takes the oldest event with its time: the module's queue first, then
// SDL's own (events queued before the filter, or pushed straight into it, which take
// the time they are taken at). False when both are empty.
bool OsInputQueueNext(SDL_Event* event, uint32_t* time);
// The time of an event SDL has just read, on the tick clock: a mouse button's is the
// X server's time of it (see OsInputKeepEventTimes), never later than now; any other
// event's, and a button's whose server time is not known, is now. Takes the button's
// stamp, so each event is asked once, in the order SDL reads them.
uint32_t OsInputQueueEventTime(const SDL_Event& event, uint32_t now);
