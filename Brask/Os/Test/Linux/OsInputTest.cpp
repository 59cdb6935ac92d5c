#include "Os/OsInput.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "SClock.h"

namespace {

struct Msg {
  int32_t kind;
  int32_t p1;
  int32_t p2;
  int32_t p3;
};

bool operator==(const Msg& a, const Msg& b) { return a.kind == b.kind && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3; }

std::ostream& operator<<(std::ostream& os, const Msg& m) {
  return os << "{" << m.kind << ", " << m.p1 << ", " << m.p2 << ", " << m.p3 << "}";
}

// Everything the pump hands out until it says the queue is empty.
std::vector<Msg> Drain() {
  std::vector<Msg> out;
  for (;;) {
    Msg m{99, 99, 99, 99};
    uint32_t time = 0;
    if (!OsInputGetEvent(&m.kind, &m.p1, &m.p2, &m.p3, &time)) {
      EXPECT_EQ(m, (Msg{-1, 0, 0, 0}));
      return out;
    }
    out.push_back(m);
  }
}

void PushKey(uint8_t type, SDLKey sym, uint16_t unicode, SDLMod mod = KMOD_NONE) {
  SDL_Event e;
  memset(&e, 0, sizeof(e));
  e.type = type;
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.keysym.unicode = unicode;
  ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void PushButton(uint8_t type, uint8_t button, uint16_t x, uint16_t y) {
  SDL_Event e;
  memset(&e, 0, sizeof(e));
  e.type = type;
  e.button.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void PushMotion(uint16_t x, uint16_t y, int16_t dx, int16_t dy) {
  SDL_Event e;
  memset(&e, 0, sizeof(e));
  e.type = SDL_MOUSEMOTION;
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void PushType(uint8_t type) {
  SDL_Event e;
  memset(&e, 0, sizeof(e));
  e.type = type;
  ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void PushResize(int w, int h) {
  SDL_Event e;
  memset(&e, 0, sizeof(e));
  e.type = SDL_VIDEORESIZE;
  e.resize.type = SDL_VIDEORESIZE;
  e.resize.w = w;
  e.resize.h = h;
  ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void FlushSdl() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

// SDL on its dummy video driver with a 640 x 480 surface; each test starts with an
// empty queue, nothing pending, the normal mouse mode and no resize handler.
class OsInputPump : public testing::Test {
protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(640, 480, 0, 0), nullptr) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    OsInputSetWindowResizeHandler(nullptr);
    OsInputSetMouseMode(OS_MOUSE_MODE_NORMAL);
    FlushSdl();
    Drain();
  }
  void TearDown() override {
    OsInputSetWindowResizeHandler(nullptr);
    SClockSetSource(nullptr);
  }
};

using OsInputPumpDeathTest = OsInputPump;

const std::map<int32_t, uint32_t>& ExpectedKeys() {
  static const std::map<int32_t, uint32_t> keys = [] {
    std::map<int32_t, uint32_t> k = {
        {8, 514},   {9, 515},   {13, 513},  {19, 529},  {27, 512},  {32, 32},   {43, 272},  {45, 273},  {47, 276},
        {91, 274},  {93, 275},  {96, 256},  {127, 521}, {267, 270}, {268, 269}, {269, 268}, {270, 267}, {273, 517},
        {274, 519}, {275, 518}, {276, 516}, {277, 520}, {278, 522}, {279, 523}, {280, 524}, {281, 525}, {300, 527},
        {301, 526}, {302, 528}, {303, 0},   {304, 0},   {305, 1},   {306, 1},   {307, 2},   {308, 2},   {316, 530},
    };
    for (int32_t s = 48; s <= 57; ++s) k[s] = s;
    for (int32_t s = 97; s <= 122; ++s) k[s] = s - 32;
    for (int32_t s = 256; s <= 265; ++s) k[s] = s + 1;
    for (int32_t s = 282; s <= 293; ++s) k[s] = s + 486;
    return k;
  }();
  return keys;
}

}  // namespace

TEST(OsInputTranslate, KeyTableIsExactlyTheListedKeys) {
  const auto& keys = ExpectedKeys();
  // Every symbol SDL can send and well beyond: listed keys map, all others say no.
  for (int32_t s = -300; s < 2000; ++s) {
    uint32_t code = 12345;
    auto it = keys.find(s);
    bool mapped = OsInputTranslateKey(s, &code);
    if (it != keys.end()) {
      EXPECT_TRUE(mapped) << s;
      EXPECT_EQ(code, it->second) << s;
    } else {
      EXPECT_FALSE(mapped) << s;
      EXPECT_EQ(code, 0u) << s;
    }
  }
  for (int32_t s : {INT32_MIN, INT32_MAX, 0x7FFF0061}) {
    uint32_t code = 1;
    EXPECT_FALSE(OsInputTranslateKey(s, &code)) << s;
    EXPECT_EQ(code, 0u);
  }
  // Keys that type a character but have no code of their own.
  for (SDLKey s : {SDLK_QUOTE, SDLK_COMMA, SDLK_PERIOD, SDLK_SEMICOLON, SDLK_EQUALS, SDLK_BACKSLASH, SDLK_KP_PERIOD,
                   SDLK_KP_ENTER, SDLK_KP_EQUALS, SDLK_F13, SDLK_F15, SDLK_LMETA, SDLK_RSUPER, SDLK_MENU}) {
    uint32_t code;
    EXPECT_FALSE(OsInputTranslateKey(s, &code)) << s;
  }
}

TEST(OsInputTranslate, Buttons) {
  struct Case {
    int32_t button;
    bool mapped;
    uint32_t bit;
  };
  for (Case c : std::vector<Case>{{1, true, MOUSE_BUTTON_LEFT},
                                  {2, true, MOUSE_BUTTON_MIDDLE},
                                  {3, true, MOUSE_BUTTON_RIGHT},
                                  {6, true, MOUSE_BUTTON_XBUTTON1},
                                  {7, true, MOUSE_BUTTON_XBUTTON2},
                                  {4, false, 0},
                                  {5, false, 0},
                                  {0, false, 0},
                                  {8, false, 0},
                                  {255, false, 0},
                                  {-1, false, 0}}) {
    uint32_t bit = 77;
    EXPECT_EQ(OsInputTranslateButton(c.button, &bit), c.mapped) << c.button;
    EXPECT_EQ(bit, c.bit) << c.button;
  }
}

TEST_F(OsInputPump, EmptyQueueClearsOutputsAndStampsTime) {
  SClockSetSource([]() -> uint64_t { return 4242123u; });
  int32_t kind = 7, p1 = 1, p2 = 2, p3 = 3;
  uint32_t time = 0;
  EXPECT_FALSE(OsInputGetEvent(&kind, &p1, &p2, &p3, &time));
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(p1 | p2 | p3, 0);
  EXPECT_EQ(time, 4242u);

  PushType(SDL_QUIT);
  time = 0;
  EXPECT_TRUE(OsInputGetEvent(&kind, &p1, &p2, &p3, &time));
  EXPECT_EQ(time, 4242u);
}

TEST_F(OsInputPump, LetterGivesKeyDownThenCharThenKeyUp) {
  PushKey(SDL_KEYDOWN, SDLK_a, 'a');
  PushKey(SDL_KEYUP, SDLK_a, 0);
  EXPECT_EQ(Drain(),
            (std::vector<Msg>{{OS_INPUT_KEY_DOWN, 65, 0, 0}, {OS_INPUT_CHAR, 97, 0, 0}, {OS_INPUT_KEY_UP, 65, 0, 0}}));
  // A shifted letter keeps its key code and types the capital.
  PushKey(SDL_KEYDOWN, SDLK_q, 'Q', KMOD_LSHIFT);
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_KEY_DOWN, 81, 0, 0}, {OS_INPUT_CHAR, 'Q', 0, 0}}));
}

TEST_F(OsInputPump, CharacterOnlyKeysLoseNothing) {
  // Two commas in one batch: both characters come out, in order, and a key-up
  // without a code gives nothing.
  PushKey(SDL_KEYDOWN, SDLK_COMMA, ',');
  PushKey(SDL_KEYUP, SDLK_COMMA, 0);
  PushKey(SDL_KEYDOWN, SDLK_COMMA, ',');
  PushKey(SDL_KEYDOWN, SDLK_PERIOD, '.');
  PushKey(SDL_KEYDOWN, SDLK_b, 'b');
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_CHAR, ',', 0, 0},
                                       {OS_INPUT_CHAR, ',', 0, 0},
                                       {OS_INPUT_CHAR, '.', 0, 0},
                                       {OS_INPUT_KEY_DOWN, 66, 0, 0},
                                       {OS_INPUT_CHAR, 'b', 0, 0}}));
  // A non-ASCII character from a key without a code.
  PushKey(SDL_KEYDOWN, SDLK_WORLD_4, 0x00E4);
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_CHAR, 0xE4, 0, 0}}));
}

TEST_F(OsInputPump, ControlCharactersAndSilentKeysGiveNoCharacter) {
  PushKey(SDL_KEYDOWN, SDLK_RETURN, '\r');
  PushKey(SDL_KEYDOWN, SDLK_TAB, '\t');
  PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, '\b');
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE, 27);
  PushKey(SDL_KEYDOWN, SDLK_LSUPER, 0);  // no code, no character: skipped
  PushKey(SDL_KEYDOWN, SDLK_LSHIFT, 0);  // code 0 is a real code
  PushKey(SDL_KEYUP, SDLK_LSHIFT, 0);
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_KEY_DOWN, 513, 0, 0},
                                       {OS_INPUT_KEY_DOWN, 515, 0, 0},
                                       {OS_INPUT_KEY_DOWN, 514, 0, 0},
                                       {OS_INPUT_KEY_DOWN, 512, 0, 0},
                                       {OS_INPUT_KEY_DOWN, 0, 0, 0},
                                       {OS_INPUT_KEY_UP, 0, 0, 0}}));
}

TEST_F(OsInputPump, AltShortcuts) {
  // Alt+Enter (full screen) and Alt+Tab (iconify) are handled here and give nothing;
  // the pump goes on to the next event.
  PushKey(SDL_KEYDOWN, SDLK_RETURN, '\r', KMOD_LALT);
  PushKey(SDL_KEYDOWN, SDLK_TAB, '\t', KMOD_RALT);
  PushKey(SDL_KEYDOWN, SDLK_F4, 0, KMOD_LALT);
  // Alt with any other key is an ordinary key.
  PushKey(SDL_KEYDOWN, SDLK_x, 'x', KMOD_RALT);
  // F4 and Enter without Alt are ordinary keys.
  PushKey(SDL_KEYDOWN, SDLK_F4, 0, KMOD_LCTRL);
  PushKey(SDL_KEYDOWN, SDLK_RETURN, '\r');
  PushType(SDL_QUIT);
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_CLOSE, 0, 0, 0},
                                       {OS_INPUT_KEY_DOWN, 88, 0, 0},
                                       {OS_INPUT_CHAR, 'x', 0, 0},
                                       {OS_INPUT_KEY_DOWN, 771, 0, 0},
                                       {OS_INPUT_KEY_DOWN, 513, 0, 0},
                                       {OS_INPUT_CLOSE, 0, 0, 0}}));
  // The dummy driver cannot go full screen: the toggle leaves the window as it was.
  OSRECT rect;
  ASSERT_TRUE(OsGetWindowRect(&rect));
  EXPECT_EQ(rect.right, 640);
}

TEST_F(OsInputPump, MouseButtonsAndWheel) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 100, 200);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELUP, 100, 200);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN, 65535, 0);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELDOWN, 65535, 0);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 8);
  PushButton(SDL_MOUSEBUTTONDOWN, 9, 1, 1);  // unknown button: dropped
  PushButton(SDL_MOUSEBUTTONUP, 0, 1, 1);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2, 3, 4);
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_MOUSE_WHEEL, 1, 100, 200},
                                       {OS_INPUT_MOUSE_WHEEL, -1, 65535, 0},
                                       {OS_INPUT_MOUSE_DOWN, 4, 5, 6},
                                       {OS_INPUT_MOUSE_UP, 4, 7, 8},
                                       {OS_INPUT_MOUSE_DOWN, 16, 3, 4}}));
}

TEST_F(OsInputPump, MotionFollowsTheMouseMode) {
  PushMotion(65535, 400, -3, 4);
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_MOUSE_MOVE, 0, 65535, 400}}));
  OsInputSetMouseMode(OS_MOUSE_MODE_RELATIVE);
  PushMotion(10, 10, -32768, 7);
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_MOUSE_MOVE_RELATIVE, 0, -32768, 7}}));
  OsInputSetMouseMode(OS_MOUSE_MODE_NORMAL);
  FlushSdl();  // the warp back reports its own motion
  PushMotion(1, 2, 3, 4);
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_MOUSE_MOVE, 0, 1, 2}}));
}

TEST_F(OsInputPump, OtherEventsAreDropped) {
  PushType(SDL_ACTIVEEVENT);
  PushType(SDL_JOYAXISMOTION);
  PushType(SDL_VIDEOEXPOSE);
  PushType(SDL_USEREVENT);
  PushType(SDL_NUMEVENTS - 1);
  PushType(SDL_QUIT);
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_CLOSE, 0, 0, 0}}));
}

namespace {
struct ResizeCall {
  int calls;
  uint32_t flag;
  float rect[4];
};
ResizeCall s_resize;

// Acts as the graphics device: sets the new video mode from the rectangle.
void DeviceResize(uint32_t flag, float top, float left, float bottom, float right) {
  s_resize.calls++;
  s_resize.flag = flag;
  s_resize.rect[0] = top;
  s_resize.rect[1] = left;
  s_resize.rect[2] = bottom;
  s_resize.rect[3] = right;
  SDL_Surface* surface = SDL_GetVideoSurface();
  SDL_SetVideoMode(int(right - left), int(bottom - top), 0, surface ? surface->flags : 0);
}
}  // namespace

TEST_F(OsInputPump, ResizeTellsTheDeviceFirst) {
  s_resize = ResizeCall{};
  OsInputSetWindowResizeHandler(DeviceResize);
  PushResize(1024, 768);
  int32_t kind, p1, p2, p3;
  uint32_t time;
  ASSERT_TRUE(OsInputGetEvent(&kind, &p1, &p2, &p3, &time));
  EXPECT_EQ((Msg{kind, p1, p2, p3}), (Msg{OS_INPUT_SIZE, 1024, 768, 0}));
  EXPECT_EQ(s_resize.calls, 1);
  EXPECT_EQ(s_resize.flag, 0u);
  EXPECT_EQ(s_resize.rect[0], 0.0f);
  EXPECT_EQ(s_resize.rect[1], 0.0f);
  EXPECT_EQ(s_resize.rect[2], 768.0f);
  EXPECT_EQ(s_resize.rect[3], 1024.0f);
  OSRECT rect{9, 9, 9, 9};
  ASSERT_TRUE(OsGetWindowRect(&rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 1024);
  EXPECT_EQ(rect.bottom, 768);

  // Without a device the size still reaches the event system.
  OsInputSetWindowResizeHandler(nullptr);
  PushResize(640, 480);
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_SIZE, 640, 480, 0}}));
  EXPECT_EQ(s_resize.calls, 1);
  ASSERT_NE(SDL_SetVideoMode(640, 480, 0, 0), nullptr);
}

TEST_F(OsInputPump, RelativeModeRestoresTheCursor) {
  OsInputSetMousePos(40, 50);
  int32_t x = 0, y = 0;
  OsInputGetMouseState(&x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 50);

  OsInputSetMouseMode(OS_MOUSE_MODE_RELATIVE);
  SDL_WarpMouse(300, 300);  // the cursor wanders while grabbed
  // Entering the current mode again must not take a new position.
  OsInputSetMouseMode(OS_MOUSE_MODE_RELATIVE);
  OsInputSetMouseMode(OS_MOUSE_MODE_NORMAL);
  OsInputGetMouseState(&x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 50);
  // Normal mode again twice: no second warp.
  SDL_WarpMouse(20, 30);
  OsInputSetMouseMode(OS_MOUSE_MODE_NORMAL);
  OsInputGetMouseState(&x, &y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
  EXPECT_EQ(OsInputGetMouseState(nullptr, nullptr), 0u);
}

TEST_F(OsInputPump, WindowRectWithoutSurface) {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  OSRECT rect{1, 2, 3, 4};
  EXPECT_FALSE(OsGetWindowRect(&rect));
  EXPECT_EQ(rect.left, 1);
  EXPECT_EQ(rect.bottom, 4);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  ASSERT_NE(SDL_SetVideoMode(640, 480, 0, 0), nullptr);
}

TEST_F(OsInputPump, InitializeAndShutdown) {
  unsetenv("SDL_VIDEO_X11_DGAMOUSE");
  OsInputInitialize();
  ASSERT_NE(getenv("SDL_VIDEO_X11_DGAMOUSE"), nullptr);
  EXPECT_STREQ(getenv("SDL_VIDEO_X11_DGAMOUSE"), "0");
  EXPECT_EQ(SDL_EnableUNICODE(-1), 1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  int delay = 0, interval = 0;
  SDL_GetKeyRepeat(&delay, &interval);
  EXPECT_EQ(delay, 500);
  EXPECT_EQ(interval, 30);

  OsInputShutdown();
  EXPECT_EQ(SDL_EnableUNICODE(-1), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

  // A value the user set is kept.
  setenv("SDL_VIDEO_X11_DGAMOUSE", "1", 1);
  OsInputInitialize();
  EXPECT_STREQ(getenv("SDL_VIDEO_X11_DGAMOUSE"), "1");
  OsInputShutdown();
  SDL_EnableKeyRepeat(0, 0);
}

TEST_F(OsInputPumpDeathTest, ArgumentChecks) {
  EXPECT_DEATH(OsInputSetMouseMode(OS_MOUSE_MODES), "mode < OS_MOUSE_MODES");
  EXPECT_DEATH(OsGetWindowRect(nullptr), "rect");
  OsInputSetMouseMode(OS_MOUSE_MODE_RELATIVE);
  EXPECT_DEATH(OsInputSetMousePos(1, 2), "s_mouseMode == OS_MOUSE_MODE_NORMAL");
  OsInputSetMouseMode(OS_MOUSE_MODE_NORMAL);
}

TEST(OsInputStubs, NoInputMethodsNoJoystick) {
  char buffer[4] = {'x', 'y', 'z', 0};
  EXPECT_EQ(OsImeGetCompositionString(buffer, sizeof(buffer)), 0);
  EXPECT_EQ(OsImeGetResultString(buffer, sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "xyz");
  EXPECT_EQ(OsImeIsActive(), 0);
  EXPECT_EQ(OsImeGetCandidateList(buffer, sizeof(buffer)), 0);
  EXPECT_EQ(OsImeGetCursorPosition(), 0);
  OsImeCancelComposition();
  OsImeEnable(1);
  int32_t start = 7, end = 7, cursor = 7;
  EXPECT_EQ(OsImeGetCompositionInfo(&start, &end, &cursor), 0);
  EXPECT_EQ(start + end + cursor, 21);
  uint32_t first = 0, page = 0, count = 0, selection = 0;
  OsIMECandidate candidate = {{'q', 0}};
  EXPECT_EQ(OsImeGetCandidates(0, &first, &page, &count, &selection, &candidate, 1), 0);
  EXPECT_EQ(candidate.text[0], 'q');
  int32_t joystick = OsJoystickOpen();
  EXPECT_EQ(joystick, -1);
  EXPECT_EQ(OsJoystickGetButtons(joystick), 0u);
  EXPECT_EQ(OsJoystickGetAxis(joystick, 0), 0);
  OsJoystickClose(joystick);
}

// An interrupt from the terminal or SIGTERM is the user's request to quit: it comes out
// of the pump as the window's close, ahead of what is queued, once per request.
TEST_F(OsInputPump, InterruptAndCloseRequestsBecomeOneCloseEach) {
  OsInputInitialize();
  PushKey(SDL_KEYDOWN, SDLK_a, 0);
  raise(SIGINT);
  raise(SIGTERM);
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_CLOSE, 0, 0, 0}, {OS_INPUT_KEY_DOWN, 65, 0, 0}}));
  EXPECT_EQ(OsInputGetCloseStatus(), 0);

  // A lost window asks for status 1, and a later user's request does not lower it.
  OsInputRequestClose(1);
  OsInputRequestClose(0);
  EXPECT_EQ(Drain(), (std::vector<Msg>{{OS_INPUT_CLOSE, 0, 0, 0}}));
  EXPECT_EQ(OsInputGetCloseStatus(), 1);
  OsInputShutdown();
}

namespace {
// An event as SDL's own pump hands it over: through the event filter first, into
// SDL's queue only when the filter keeps it there.
void Deliver(const SDL_Event& e) {
  SDL_EventFilter filter = SDL_GetEventFilter();
  if (!filter || filter(&e)) {
    ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&e)), 0);
  }
}

SDL_Event Motion(int32_t i) {
  SDL_Event e;
  memset(&e, 0, sizeof(e));
  e.type = SDL_MOUSEMOTION;
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<uint16_t>(i % 640);
  e.motion.y = static_cast<uint16_t>(i / 640);
  return e;
}

int SdlQueued() {
  SDL_Event events[128];
  return SDL_PeepEvents(events, 128, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

std::vector<Msg> Motions(int32_t from, int32_t to) {
  std::vector<Msg> out;
  for (int32_t i = from; i < to; ++i) out.push_back({OS_INPUT_MOUSE_MOVE, 0, i % 640, i / 640});
  return out;
}

int s_earlierCalls;
// A filter installed before the input's: it drops the wheel's presses.
int EarlierFilter(const SDL_Event* e) {
  ++s_earlierCalls;
  return e->type != SDL_MOUSEBUTTONDOWN;
}
}  // namespace

// SDL's queue holds 127 events: one pump behind a long turn used to lose the rest.
TEST_F(OsInputPump, QueueKeepsWhatSdlCannotHoldInOrder) {
  OsInputInitialize();
  for (int32_t i = 0; i < 1000; ++i) Deliver(Motion(i));
  EXPECT_EQ(SdlQueued(), 0);
  EXPECT_EQ(Drain(), Motions(0, 1000));

  // Full at 4,096: the next events wait in SDL's queue behind the ring's, and one
  // that comes while they wait joins them there rather than overtaking them.
  for (int32_t i = 0; i < 4096 + 100; ++i) Deliver(Motion(i));
  EXPECT_EQ(SdlQueued(), 100);
  int32_t kind, p1, p2, p3;
  uint32_t time;
  ASSERT_TRUE(OsInputGetEvent(&kind, &p1, &p2, &p3, &time));
  Deliver(Motion(4196));
  std::vector<Msg> rest = Drain();
  rest.insert(rest.begin(), Msg{kind, p1, p2, p3});
  EXPECT_EQ(rest, Motions(0, 4197));
  // Both read: the ring takes events again.
  Deliver(Motion(7));
  EXPECT_EQ(SdlQueued(), 0);
  EXPECT_EQ(Drain(), Motions(7, 8));
  OsInputShutdown();
}

TEST_F(OsInputPump, QueueFilterPassesEventsToTheEarlierFilter) {
  s_earlierCalls = 0;
  SDL_SetEventFilter(EarlierFilter);
  OsInputInitialize();
  OsInputInitialize();  // a second start keeps one filter in place
  SDL_Event e;
  memset(&e, 0, sizeof(e));
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  Deliver(e);
  Deliver(Motion(5));
  // A window-manager event stays in SDL's queue, which keeps its message.
  SDL_Event wm;
  memset(&wm, 0, sizeof(wm));
  wm.type = SDL_SYSWMEVENT;
  SDL_EventFilter filter = SDL_GetEventFilter();
  EXPECT_EQ(filter(&wm), 1);
  EXPECT_EQ(s_earlierCalls, 3);
  EXPECT_EQ(Drain(), Motions(5, 6));

  OsInputShutdown();
  EXPECT_EQ(SDL_GetEventFilter(), EarlierFilter);
  SDL_SetEventFilter(nullptr);
}
