#include "OsInputLinux.h"

#include "Os/OsTime.h"
#include "OsInputWireHooks.h"

// The pump runs once a turn: a press read before a slow turn and its release read
// after it would lie a whole turn apart on the pump's clock, and a quick click would
// read as a drag. Xlib converts every event it reads through these hooks, so each
// button event's server time is kept, in arrival order, until SDL hands the event on.

namespace {

struct Stamp {
  uint32_t button;
  bool down;
  uint32_t serverTime;
};

// A power of two, so the indices wrap by masking. SDL reads what Xlib converted
// within the same pump; more than this many buttons between two pumps lose the
// oldest stamps, whose events then take the pump's time.
constexpr uint32_t kStamps = 64;
Stamp s_stamps[kStamps];
uint32_t s_head;
uint32_t s_count;
WIRETOEVENTPROC s_pressToEvent;
WIRETOEVENTPROC s_releaseToEvent;
// The tick count minus the server time: the least seen, as no event is read before
// it happened. Both clocks count milliseconds and wrap alike.
bool s_offsetKnown;
uint32_t s_offset;

void Record(const XEvent& event, bool down) {
  uint32_t serverTime = static_cast<uint32_t>(event.xbutton.time);
  uint32_t lag = OsGetTickCount() - serverTime;
  if (!s_offsetKnown || static_cast<int32_t>(lag - s_offset) < 0) s_offset = lag;
  s_offsetKnown = true;
  if (s_count == kStamps) {
    s_head = (s_head + 1) & (kStamps - 1);
    --s_count;
  }
  s_stamps[(s_head + s_count) & (kStamps - 1)] = {event.xbutton.button, down, serverTime};
  ++s_count;
}

// Xlib calls these with the display locked, from the main thread's reads.
Bool PressToEvent(Display* display, XEvent* event, xEvent* wire) {
  Bool queued = s_pressToEvent(display, event, wire);
  if (queued) Record(*event, true);
  return queued;
}

Bool ReleaseToEvent(Display* display, XEvent* event, xEvent* wire) {
  Bool queued = s_releaseToEvent(display, event, wire);
  if (queued) Record(*event, false);
  return queued;
}

}  // namespace

void OsInputKeepEventTimes() {
  OsInputWithXDisplay([](Display* display) {
    OsInputHookWireToEvent(display, ButtonPress, PressToEvent, &s_pressToEvent);
    OsInputHookWireToEvent(display, ButtonRelease, ReleaseToEvent, &s_releaseToEvent);
  });
}

uint32_t OsInputQueueEventTime(const SDL_Event& event, uint32_t now) {
  if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) return now;
  bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // SDL drops a press of a button already down: its stamp is passed over.
  while (s_count) {
    Stamp stamp = s_stamps[s_head];
    s_head = (s_head + 1) & (kStamps - 1);
    --s_count;
    if (stamp.button != event.button.button || stamp.down != down) continue;
    uint32_t time = stamp.serverTime + s_offset;
    return static_cast<int32_t>(time - now) > 0 ? now : time;
  }
  return now;
}
