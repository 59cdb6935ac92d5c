#include "OsInputLinux.h"

#include "Os/OsTime.h"

namespace {

// A ring of SDL events; a power of two, so the indices wrap by masking.
constexpr uint32_t kCapacity = 4096;
SDL_Event s_events[kCapacity];
uint32_t s_times[kCapacity];
uint32_t s_head;  // the oldest event
uint32_t s_count;
// Set once an event went to SDL's queue because the ring was full: later events
// follow it there until both are read, so none overtakes an older one.
bool s_spilled;
SDL_EventFilter s_previous;

int Filter(const SDL_Event* event) {
  // Asked first: a button's stamp is taken even when its event goes elsewhere.
  uint32_t time = OsInputQueueEventTime(*event, OsGetTickCount());
  if (s_previous && !s_previous(event)) return 0;
  // SDL keeps a window-manager event's message in its own queue's storage.
  if (event->type == SDL_SYSWMEVENT) return 1;
  if (s_spilled || s_count == kCapacity) {
    s_spilled = true;
    return 1;
  }
  s_events[(s_head + s_count) & (kCapacity - 1)] = *event;
  s_times[(s_head + s_count) & (kCapacity - 1)] = time;
  ++s_count;
  return 0;
}

}  // namespace

void OsInputQueueStart() {
  SDL_EventFilter current = SDL_GetEventFilter();
  if (current == Filter) return;
  s_previous = current;
  SDL_SetEventFilter(Filter);
}

void OsInputQueueStop() {
  if (SDL_GetEventFilter() == Filter) SDL_SetEventFilter(s_previous);
}

bool OsInputQueueNext(SDL_Event* event, uint32_t* time) {
  SDL_PumpEvents();
  if (s_count) {
    *event = s_events[s_head];
    *time = s_times[s_head];
    s_head = (s_head + 1) & (kCapacity - 1);
    --s_count;
    return true;
  }
  if (SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
    *time = OsGetTickCount();
    return true;
  }
  s_spilled = false;
  return false;
}
