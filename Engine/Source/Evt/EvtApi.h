// The event API: event contexts, handlers, the message queue, timers and input.
//
// An event context is a unit of event handling that a scheduler thread gives turns
// whenever it is due. Each turn delivers, in this order: the initialise event (first
// turn only), the due timers, the window input (interactive contexts), the poll
// event, the posted messages, the idle event and the paint event. Handlers are
// registered per event id on the calling thread's current context (the one whose
// turn is running) and called highest priority first; among equal priorities the
// newest first. A handler returning 0 stops the event.
//
// Threads: every operation that works on the current context must run on that
// context's turn. EventPostMessage and EventPostClose may be called from any thread.
// Operations that find no current context do nothing and return 0 (or false).
#pragma once

#include <cstdint>

// Context handles, a type of their own: null is never a scheduled context; API calls
// take null for "current".
typedef struct HEVENTCONTEXT__* HEVENTCONTEXT;

#define EVENTIDS 29

enum EVENTID : int32_t {
  EVENT_ID_CHAR = 1,
  EVENT_ID_FOCUS = 2,
  EVENT_ID_CLOSE = 3,
  EVENT_ID_DESTROY = 4,
  EVENT_ID_IDLE = 5,
  EVENT_ID_POLL = 6,
  EVENT_ID_INITIALIZE = 7,
  EVENT_ID_KEYDOWN = 8,
  EVENT_ID_KEYUP = 9,
  EVENT_ID_KEYDOWN_REPEATING = 10,
  EVENT_ID_MOUSEDOWN = 11,
  EVENT_ID_MOUSEMOVE = 12,
  EVENT_ID_MOUSEMOVE_RELATIVE = 13,
  EVENT_ID_MOUSEUP = 14,
  EVENT_ID_MOUSEMODE_CHANGED = 15,
  EVENT_ID_MOUSEWHEEL = 16,
  EVENT_ID_PAINT = 17,
  EVENT_ID_NET_DATA = 18,
  EVENT_ID_NET_CONNECT = 19,
  EVENT_ID_NET_DISCONNECT = 20,
  EVENT_ID_NET_CANTCONNECT = 21,
  EVENT_ID_NET_DESTROY = 22,
  EVENT_ID_IME = 27,
  EVENT_ID_SIZE = 28,
};

// Modifier mask; bits 0..2 are also the key codes of shift, control and alt.
enum : uint32_t {
  KEY_META_SHIFT = 0x1,
  KEY_META_CTRL = 0x2,
  KEY_META_ALT = 0x4,
};

#define MOUSE_MODES 2u

// Payload of the idle event.
struct EVENT_DATA_IDLE {
  float elapsedSec;  // since the context's previous idle event
  uint32_t time;     // tick of this idle event
};

struct EVENT_DATA_CHAR {
  uint32_t ch;            // 16-bit Unicode code unit, 32 or more
  uint32_t metaKeyState;  // modifier mask
  uint32_t repeat;        // 1 for characters from a character list, else the record's value
};

struct EVENT_DATA_KEY {
  uint32_t key;           // engine key code
  uint32_t metaKeyState;  // modifier mask after this key's change
  uint32_t repeat;
  uint32_t time;
};

struct EVENT_DATA_MOUSE {
  uint32_t mode;         // 0 normal, 1 relative
  uint32_t button;       // the button that changed, 0 for moves, the wheel and mode changes
  uint32_t buttonState;  // button mask after the change
  uint32_t metaKeyState;
  uint32_t flags;  // 2 in relative mode; +1 on a button-up from "all buttons released"
  float x;         // normalised (0 left .. 1 right); pixels moved in a relative move
  float y;         // normalised (0 bottom .. 1 top); pixels moved (downward positive) in a relative move
  int32_t wheelDistance;
  uint32_t time;
};

struct EVENT_DATA_IME {
  uint32_t value[4];
};

struct EVENT_DATA_SIZE {
  int32_t w;
  int32_t h;
};

struct EVENT_DATA_FOCUS {
  uint32_t value;
};

struct EVENT_DATA_TIMER {
  float interval;  // the timer's requested delay in seconds
  uint32_t time;   // tick at which the processing pass began
};

// A rectangle in the screen's diagonal units, y upward.
struct EVENT_RECT {
  float bottom;
  float left;
  float top;
  float right;
};

// A handler: (payload, registered parameter) -> 0 stops the event, else it goes on.
typedef int32_t (*EVENTHANDLERFUNC)(const void* data, void* param);
// Scanner of queued messages: (event id, data, parameter, 0) -> ignored.
typedef int32_t (*EVENTMSGSCANFUNC)(uint32_t id, const void* data, void* param, uint32_t reserved);
// Timer handlers; the return value is ignored. Parameters are pointer-sized.
typedef int32_t (*EVENTTIMERFUNC)(const EVENT_DATA_TIMER* data, uintptr_t param);
typedef int32_t (*EVENTTIMERGUIDFUNC)(const EVENT_DATA_TIMER* data, uint64_t guid, uintptr_t param);
// Asked before a window close request is honoured; 0 means it has been dealt with.
typedef int32_t (*EVENTQUITFUNC)(uintptr_t param);

// Match flags of EventUnregisterEx.
enum : uint32_t {
  EVENT_MATCH_ID = 0x1,
  EVENT_MATCH_HANDLER = 0x2,
  EVENT_MATCH_PARAM = 0x4,
  EVENT_MATCH_ALL = 0x7,
};

// The scheduler. Initialize starts it with threadCount threads (0 taken as 1), the
// calling thread being the first; Process runs the loop on the calling thread until
// the scheduler shuts down; Shutdown asks every scheduler thread to leave its loop;
// Destroy (after Process returned) releases everything. The network-polling mode is
// not supported on this platform: the flag is ignored.
void IEvtSchedulerInitialize(uint32_t threadCount, int32_t netPolling);
void IEvtSchedulerProcess();
void IEvtSchedulerShutdown();
void IEvtSchedulerDestroy();

// Runs the loop one turn at a time on the calling thread in place of Process.
// Step(0) never blocks; Step(1) waits until the next context is due. Step returns
// false once the scheduler has shut down (the main slot's contexts are destroyed then).
void EvtSchedulerThreadBegin();
bool EvtSchedulerThreadStep(int32_t wait);
void EvtSchedulerThreadEnd();

// Creates and schedules a context. The handlers (may be null) are registered for
// the initialise and destroy events with priority 1000. idleTime is in ms (0 taken
// as 1). Returns the context id, 0 when no scheduler thread exists.
HEVENTCONTEXT EvtContextCreate(int32_t interactive, EVENTHANDLERFUNC initializeHandler, EVENTHANDLERFUNC destroyHandler,
                               uint32_t idleTime, uint32_t options);
bool EventIsContextInteractive();
HEVENTCONTEXT EventGetCurrentContext();
// Marks the context (0 = current) closing; it is destroyed at the end of its current
// or next turn. Any thread.
void EventPostClose(HEVENTCONTEXT context);
void EventPostCloseCurrent();
void EventSetIdleTime(uint32_t idleTime, HEVENTCONTEXT context);
uint32_t EventGetIdleTime(HEVENTCONTEXT context);

// Handlers of the current context. A bad id or a null handler is fatal.
void EventRegisterEx(int32_t id, EVENTHANDLERFUNC handler, void* param, float priority);
void EventRegister(int32_t id, EVENTHANDLERFUNC handler);
void EventUnregisterEx(int32_t id, EVENTHANDLERFUNC handler, void* param, uint32_t matchFlags);
void EventUnregister(int32_t id, EVENTHANDLERFUNC handler);
bool EventIsKeyDown(uint32_t key);
bool EventIsMouseButtonDown(uint32_t buttons);

// Queues a copy of size bytes at data for the context (0 = current); false when the
// context is closed or unknown. Any thread; the message is dispatched on the
// context's next turn.
bool EventPostMessage(HEVENTCONTEXT context, uint32_t id, const void* data, uint32_t size);
// Calls scanner for every queued message of the current context, leaving the queue
// as it was; false when the context is closed.
bool EventScanMessages(EVENTMSGSCANFUNC scanner, void* param);

// Timers of the current context; ids are small integers, 0 means none.
uint32_t EventAddTimer(uint32_t delayMs, EVENTTIMERFUNC handler, uintptr_t param);
uint32_t EventAddTimerSeconds(float delaySeconds, EVENTTIMERFUNC handler, uintptr_t param);
uint32_t EventAddTimerAt(uint32_t dueTick, EVENTTIMERFUNC handler, uintptr_t param);
uint32_t EventAddTimerGuid(uint32_t delayMs, EVENTTIMERGUIDFUNC handler, uint64_t guid, uintptr_t param);
// Kills a timer armed with handler (a plain or an object handler); a different
// handler is fatal, naming name.
void EventKillTimer(uint32_t timerId, const void* handler, const char* name);
float EventGetTimerRemaining(uint32_t timerId);

// Input state; positions in the screen's diagonal units.
void EventSetMouseMode(uint32_t mode, uint32_t captureButtons);
void EventGetCursorPos(float* x, float* y);
// The pointer's current position (null outputs are fatal).
void EventGetMousePosition(float* x, float* y);
void EventSetCursorPos(float x, float y);
// Confines the cursor to rect (null: no clip).
void EventSetCursorClip(const EVENT_RECT* rect);
// Pumps the window input of the context (0 = current) once; true when a record was read.
bool EventPumpInput(HEVENTCONTEXT context);
void EventSetQuitCallback(EVENTQUITFUNC callback, uintptr_t param);
