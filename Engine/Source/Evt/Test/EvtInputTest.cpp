/*
 * Tests how raw input records become events, against a fake input source with a settable window
 * and cursor. Send passes one record straight to EvtInputDispatch, and handlers registered for the
 * mouse, key and character ids log the id in g_log and keep a copy of the data. Cursor clipping
 * and coordinate conversion are also called directly. Button, modifier, mode and clip state can
 * outlive a test, so the fixture's TearDown resets it before the fake source is removed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Evt/EvtApi.h"
#include "Evt/EvtContext.h"
#include "Evt/EvtInput.h"
#include "EvtTestSupport.h"

namespace {

// A window of s_width x s_height (0 x 0: none) with a cursor the tests can watch.
int32_t s_width = 0;
int32_t s_height = 0;
int32_t s_cursorX = 0;
int32_t s_cursorY = 0;
// Counts cursor moves made through the source, which tells a real warp from a clamp of the
// reported position.
int32_t s_warps = 0;
std::vector<uint32_t> s_modes;

void Nothing() {}
// Reports no pending record, so input reaches the tests through Send alone.
bool NoRecord(int32_t*, int32_t*, int32_t*, int32_t*, uint32_t*) { return false; }
void SetMode(uint32_t mode) { s_modes.push_back(mode); }
void GetPos(int32_t* x, int32_t* y) {
  *x = s_cursorX;
  *y = s_cursorY;
}
void SetPos(int32_t x, int32_t y) {
  s_cursorX = x;
  s_cursorY = y;
  ++s_warps;
}
bool WindowRect(OSRECT* rect) {
  // Fails when both sides are 0. A 1 x 0 window succeeds with an empty rectangle, which gives
  // NoWindowGivesZero its second case.
  if (!s_width && !s_height) return false;
  *rect = {0, 0, s_width, s_height};
  return true;
}
// A recognisable value that OtherRecords looks for in the IME event.
uint32_t Ime() { return 42; }
const EVTINPUTHOOKS s_source = {Nothing, Nothing, NoRecord, SetMode, GetPos, SetPos, WindowRect, Ime};

std::vector<EVENT_DATA_MOUSE> s_mouse;
std::vector<EVENT_DATA_KEY> s_keys;
std::vector<EVENT_DATA_CHAR> s_chars;

// The parameter is the event id given at registration, so g_log reads as a sequence of ids.
int32_t OnMouse(const void* data, void* param) {
  g_log.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(param)));
  s_mouse.push_back(*static_cast<const EVENT_DATA_MOUSE*>(data));
  return 1;
}
int32_t OnKey(const void* data, void* param) {
  g_log.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(param)));
  s_keys.push_back(*static_cast<const EVENT_DATA_KEY*>(data));
  return 1;
}
int32_t OnChar(const void* data, void* param) {
  g_log.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(param)));
  s_chars.push_back(*static_cast<const EVENT_DATA_CHAR*>(data));
  return 1;
}

class EvtInputTest : public EvtFixture {
protected:
  void SetUp() override {
    EvtFixture::SetUp();
    s_width = 800;
    s_height = 600;
    s_cursorX = s_cursorY = s_warps = 0;
    s_modes.clear();
    s_mouse.clear();
    s_keys.clear();
    s_chars.clear();
    // The fake source goes in before the scheduler is created and comes out after it is destroyed.
    EvtInputSetHooks(&s_source);
    Create();
    Enter();
    for (int32_t id = EVENT_ID_MOUSEDOWN; id <= EVENT_ID_MOUSEWHEEL; ++id)
      EventRegisterEx(id, OnMouse, reinterpret_cast<void*>(intptr_t(id)), 0.0f);
    for (int32_t id : {EVENT_ID_KEYDOWN, EVENT_ID_KEYUP, EVENT_ID_KEYDOWN_REPEATING})
      EventRegisterEx(id, OnKey, reinterpret_cast<void*>(intptr_t(id)), 0.0f);
    EventRegisterEx(EVENT_ID_CHAR, OnChar, reinterpret_cast<void*>(intptr_t(EVENT_ID_CHAR)), 0.0f);
  }
  void TearDown() override {
    EvtInputSetCursorClip(nullptr);
    EvtInputSetCloseHook(nullptr, 0);
    // CloseHookDecidesTheCloseRequest destroys the scheduler itself and clears m_running, and then
    // there is no context to reset. Otherwise losing focus releases the held keys and buttons, and
    // the mode goes back to 0.
    if (EvtContext* context = m_running ? Context() : nullptr) {
      int32_t quit = 0;
      EvtInputDispatch(context, EVT_INPUT_FOCUS_LOST, 0, 0, 0, 0, &quit);
      EvtInputSetMouseMode(context, 0, 0);
    }
    EvtFixture::TearDown();
    EvtInputSetHooks(nullptr);
  }
  // Returns the quit flag, which starts at 0, so a 1 comes from the dispatch.
  int32_t Send(int32_t kind, intptr_t w0, int32_t w1 = 0, int32_t w2 = 0) {
    int32_t quit = 0;
    EvtInputDispatch(Context(), kind, w0, w1, w2, TestClockNow(), &quit);
    return quit;
  }
};

// In the log 8 is key down, 1 a character, 10 a repeated key down and 9 key up. A second down
// without an up between counts as a repeat, while its character arrives as usual.
TEST_F(EvtInputTest, HeldLetterGivesDownCharRepeatsAndUp) {
  Send(OS_INPUT_KEY_DOWN, 65);
  Send(OS_INPUT_CHAR, 'a');
  for (int i = 0; i < 2; ++i) {
    Send(OS_INPUT_KEY_DOWN, 65);
    Send(OS_INPUT_CHAR, 'a');
  }
  Send(OS_INPUT_KEY_UP, 65);
  EXPECT_EQ(g_log, (std::vector<int32_t>{8, 1, 10, 1, 10, 1, 9}));
  EXPECT_EQ(s_chars[0].ch, uint32_t('a'));
}

TEST_F(EvtInputTest, ModifierKeysChangeTheMaskFirst) {
  struct Case {
    int32_t kind;
    uint32_t key;
    uint32_t mods;
  };
  // Key 0 sets bit 1 and key 2 sets bit 4, giving 5; key 3 leaves the mask at 5. Releasing key 0
  // leaves 4 and releasing key 2 leaves 0. Each event already carries the changed mask.
  const Case cases[] = {{OS_INPUT_KEY_DOWN, 0, 1},
                        {OS_INPUT_KEY_DOWN, 2, 5},
                        {OS_INPUT_KEY_DOWN, 3, 5},
                        {OS_INPUT_KEY_UP, 0, 4},
                        {OS_INPUT_KEY_UP, 2, 0}};
  for (const Case& c : cases) {
    Send(c.kind, c.key);
    EXPECT_EQ(s_keys.back().metaKeyState, c.mods) << c.key;
    EXPECT_EQ(s_keys.back().key, c.key);
  }
}

TEST_F(EvtInputTest, ButtonsCarryTheMaskAfterTheChange) {
  Send(OS_INPUT_MOUSE_DOWN, MOUSE_BUTTON_RIGHT, 400, 300);
  EXPECT_EQ(s_mouse.back().button, MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(s_mouse.back().buttonState, MOUSE_BUTTON_RIGHT);
  // On the 800 x 600 window 400 / 800 is 0.5. Rows are flipped, so y is 1 - 300 / 600 here, 0 at
  // row 600 and 0.75 at row 150.
  EXPECT_FLOAT_EQ(s_mouse.back().x, 0.5f);
  EXPECT_FLOAT_EQ(s_mouse.back().y, 0.5f);
  Send(OS_INPUT_MOUSE_UP, MOUSE_BUTTON_RIGHT, 0, 600);
  EXPECT_EQ(s_mouse.back().buttonState, 0u);
  EXPECT_FLOAT_EQ(s_mouse.back().y, 0.0f);
  Send(OS_INPUT_MOUSE_WHEEL, 1, 200, 150);
  EXPECT_EQ(g_log.back(), EVENT_ID_MOUSEWHEEL);
  EXPECT_EQ(s_mouse.back().wheelDistance, 1);
  EXPECT_FLOAT_EQ(s_mouse.back().x, 0.25f);
  EXPECT_FLOAT_EQ(s_mouse.back().y, 0.75f);
}

// The right button goes down first, yet the left one is released first: the order follows the mask
// and not the presses. Clearing s_mouse drops the two down events.
TEST_F(EvtInputTest, AllButtonsReleasedSendsOneUpPerButtonLowestFirst) {
  Send(OS_INPUT_MOUSE_DOWN, MOUSE_BUTTON_RIGHT, 1, 1);
  Send(OS_INPUT_MOUSE_DOWN, MOUSE_BUTTON_LEFT, 1, 1);
  s_mouse.clear();
  Send(EVT_INPUT_BUTTONS_RELEASED, 0, 1, 1);
  ASSERT_EQ(s_mouse.size(), 2u);
  EXPECT_EQ(s_mouse[0].button, MOUSE_BUTTON_LEFT);
  EXPECT_EQ(s_mouse[1].button, MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(s_mouse[1].flags, 1u);
  EXPECT_EQ(EvtInputGetButtons(), 0u);
}

TEST_F(EvtInputTest, RightButtonCaptureEntersAndLeavesRelativeMode) {
  // The mode is tied to a button that is not held yet, so the request has no effect.
  EventSetMouseMode(1, MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(EvtInputGetMouseMode(), 0u);
  Send(OS_INPUT_MOUSE_DOWN, MOUSE_BUTTON_RIGHT, 10, 10);
  EventSetMouseMode(1, MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(EvtInputGetMouseMode(), 1u);
  EXPECT_EQ(s_mouse.back().mode, 1u);
  EXPECT_EQ(s_mouse.back().flags, 2u);
  // Relative moves stay in pixels and are not scaled by the window size.
  Send(OS_INPUT_MOUSE_MOVE_RELATIVE, 0, -7, 12);
  EXPECT_FLOAT_EQ(s_mouse.back().x, -7.0f);
  EXPECT_FLOAT_EQ(s_mouse.back().y, 12.0f);
  Send(OS_INPUT_MOUSE_UP, MOUSE_BUTTON_RIGHT, 10, 10);
  EXPECT_EQ(EvtInputGetMouseMode(), 0u);
  EXPECT_EQ(s_modes, (std::vector<uint32_t>{1, 0}));
  // Down, mode change, relative move, up, mode change: the button's up event comes before the
  // event for leaving the mode. The source is told of each switch once.
  EXPECT_EQ(g_log, (std::vector<int32_t>{11, 15, 13, 14, 15}));
}

TEST_F(EvtInputTest, FocusLostClearsMasksAndLeavesCapturedMode) {
  Send(OS_INPUT_KEY_DOWN, 0);
  Send(OS_INPUT_MOUSE_DOWN, MOUSE_BUTTON_RIGHT, 10, 10);
  EventSetMouseMode(1, MOUSE_BUTTON_RIGHT);
  Send(EVT_INPUT_FOCUS_LOST, 0);
  EXPECT_EQ(EvtInputGetButtons(), 0u);
  EXPECT_EQ(EvtInputGetModifiers(), 0u);
  EXPECT_EQ(EvtInputGetMouseMode(), 0u);
}

// A position on or beyond an edge moves one pixel inside. (0, 0) becomes (201, 151), and x = 200,
// exactly on the left edge, becomes 201; both warp the cursor once. The window's middle is left
// alone.
TEST_F(EvtInputTest, ClipPullsTheCursorInside) {
  EVENT_RECT rect = {0.25f, 0.25f, 0.75f, 0.75f};  // bottom, left, top, right
  EvtInputSetCursorClip(&rect);
  struct Case {
    int32_t x, y;
    float nx, ny;
    int32_t warps;
  };
  // The clip is pixels left 200, top 150, right 600, bottom 450.
  const Case cases[] = {{400, 300, 0.5f, 0.5f, 0},
                        {0, 0, 201.0f / 800, 1.0f - 151.0f / 600, 1},
                        {200, 300, 201.0f / 800, 0.5f, 1},
                        {799, 599, 599.0f / 800, 1.0f - 449.0f / 600, 1}};
  for (const Case& c : cases) {
    s_warps = 0;
    float nx, ny;
    EvtInputWindowToNorm(c.x, c.y, &nx, &ny);
    EXPECT_FLOAT_EQ(nx, c.nx) << c.x;
    EXPECT_FLOAT_EQ(ny, c.ny) << c.y;
    EXPECT_EQ(s_warps, c.warps);
  }
}

TEST_F(EvtInputTest, ClipInRelativeModeClampsWithoutWarping) {
  Send(OS_INPUT_MOUSE_DOWN, MOUSE_BUTTON_RIGHT, 10, 10);
  EventSetMouseMode(1, 0);
  EVENT_RECT rect = {0.25f, 0.25f, 0.75f, 0.75f};
  EvtInputSetCursorClip(&rect);
  // Zeroed after the mode and clip are set, so the count covers the button event alone.
  s_warps = 0;
  Send(OS_INPUT_MOUSE_DOWN, MOUSE_BUTTON_LEFT, 0, 0);
  EXPECT_EQ(s_warps, 0);
  EXPECT_FLOAT_EQ(s_mouse.back().x, 201.0f / 800);
}

TEST_F(EvtInputTest, EmptyClipDoesNothing) {
  // Bottom and top are both 0.5, so the clip has no height and the position passes unchanged.
  EVENT_RECT rect = {0.5f, 0.25f, 0.5f, 0.75f};
  EvtInputSetCursorClip(&rect);
  float nx, ny;
  EvtInputWindowToNorm(0, 0, &nx, &ny);
  EXPECT_FLOAT_EQ(nx, 0.0f);
  EXPECT_EQ(s_warps, 0);
}

TEST_F(EvtInputTest, NoWindowGivesZero) {
  for (int32_t w : {0, 1}) {
    s_width = w;
    s_height = 0;
    // Starting from 1 shows that the zeros are written and not just left over.
    float nx = 1, ny = 1;
    EvtInputWindowToNorm(100, 100, &nx, &ny);
    EXPECT_EQ(nx, 0.0f);
    EXPECT_EQ(ny, 0.0f);
    int32_t x = 1, y = 1;
    EvtInputNormToWindow(0.5f, 0.5f, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
  }
}

TEST_F(EvtInputTest, NormToWindowInvertsRows) {
  struct Case {
    float nx, ny;
    int32_t x, y;
  };
  // Rows run from 1 at the top to 600 at the bottom and columns from 0 to 799, so ny = 1 gives row
  // 1. The last case lies outside on both axes and is pulled to the nearest ends.
  const Case cases[] = {{0.0f, 1.0f, 0, 1}, {0.0f, 0.0f, 0, 600}, {1.0f, 0.5f, 799, 300}, {-5.0f, 9.0f, 0, 1}};
  for (const Case& c : cases) {
    int32_t x, y;
    EvtInputNormToWindow(c.nx, c.ny, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  // 0.25 * 800 is column 200 and (1 - 0.75) * 600 is row 150; both getters must give the same pair
  // back.
  EventSetCursorPos(0.25f, 0.75f);
  EXPECT_EQ(s_cursorX, 200);
  EXPECT_EQ(s_cursorY, 150);
  float x, y;
  EventGetCursorPos(&x, &y);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.75f);
  x = y = 0.0f;
  EventGetMousePosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.75f);
}

int32_t s_hookResult = 1;
int32_t s_hookCalls = 0;
int32_t Hook(uintptr_t param) {
  ++s_hookCalls;
  // The value needs more than 32 bits, so on a 64-bit build a parameter cut short on its way would
  // show.
  EXPECT_EQ(param, uintptr_t(0x123456789ull));
  return s_hookResult;
}

// The hook's 0 refuses a close request and a query, and its 1 lets the query through, three calls
// in all. With no hook set, the request is granted.
TEST_F(EvtInputTest, CloseHookDecidesTheCloseRequest) {
  EventSetQuitCallback(Hook, 0x123456789ull);
  s_hookResult = 0;
  EXPECT_EQ(Send(OS_INPUT_CLOSE, 0), 0);
  EXPECT_EQ(Send(EVT_INPUT_CLOSE_QUERY, 0), 0);
  s_hookResult = 1;
  EXPECT_EQ(Send(EVT_INPUT_CLOSE_QUERY, 0), 1);
  EXPECT_EQ(s_hookCalls, 3);
  EventSetQuitCallback(nullptr, 0);
  EXPECT_EQ(Send(OS_INPUT_CLOSE, 0), 1);
  // The shutdown was signalled: the next pass leaves the loop.
  EXPECT_FALSE(Step());
  // The scheduler is already shutting down, so the test destroys it here and clears m_running to
  // keep TearDown from asking for a context.
  IEvtSchedulerDestroy();
  m_running = false;
}

// A string record of two units gives two character events with a repeat of 1. The IME event
// carries the hook's answer in value[3]. An unknown kind, 99, sends nothing; the log is cleared
// first because the string filled it.
TEST_F(EvtInputTest, OtherRecords) {
  uint16_t text[] = {'h', 'i'};
  Send(EVT_INPUT_STRING, reinterpret_cast<intptr_t>(text), 2);
  ASSERT_EQ(s_chars.size(), 2u);
  EXPECT_EQ(s_chars[1].ch, uint32_t('i'));
  EXPECT_EQ(s_chars[1].repeat, 1u);
  EVENT_DATA_IME ime = {};
  EventRegisterEx(
      EVENT_ID_IME,
      [](const void* d, void* p) -> int32_t {
        *static_cast<EVENT_DATA_IME*>(p) = *static_cast<const EVENT_DATA_IME*>(d);
        return 1;
      },
      &ime, 0.0f);
  Send(EVT_INPUT_IME, 1, 2, 3);
  EXPECT_EQ(ime.value[3], 42u);
  g_log.clear();
  Send(99, 0);
  EXPECT_TRUE(g_log.empty());
}

int32_t CreatesContexts(const void*, void*) {
  // Eight new ids: one of them shares the bucket of the context whose turn runs.
  for (int i = 0; i < 8; ++i) EXPECT_NE(EvtContextCreate(0, nullptr, nullptr, 10, 0), nullptr);
  return 1;
}

TEST_F(EvtInputTest, HandlersOfInputCallsMayCreateContexts) {
  EventRegister(EVENT_ID_MOUSEMODE_CHANGED, CreatesContexts);
  // Entering the mode sends the change event, whose handler creates the contexts before this call
  // returns. The mode must still be 1 afterwards.
  EventSetMouseMode(1, 0);
  EXPECT_EQ(EvtInputGetMouseMode(), 1u);
}

// The public call and the inner one each reject mode 2 with a message of their own. The last check
// passes a valid x so that the null y is the one reached.
TEST_F(EvtInputTest, BadMouseModeIsFatal) {
  EXPECT_DEATH(EventSetMouseMode(2, 0), "mode < MOUSE_MODES");
  EXPECT_DEATH(EvtInputSetMouseMode(Context(), 2, 0), "Invalid case: mode=2");
  EXPECT_DEATH(EventGetCursorPos(nullptr, nullptr), "x");
  float x = 0.0f;
  EXPECT_DEATH(EventGetMousePosition(&x, nullptr), "y");
}

}  // namespace
