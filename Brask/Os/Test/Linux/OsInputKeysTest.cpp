// Keys from a real X server (the test's Xvfb) through SDL's window and the pump.
// GoogleTest first: X11's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <vector>

#include "Os/OsInput.h"
#include "Os/OsTime.h"

namespace {

struct Key {
  int32_t kind;
  int32_t code;
};

bool operator==(const Key& a, const Key& b) { return a.kind == b.kind && a.code == b.code; }

std::ostream& operator<<(std::ostream& os, const Key& k) { return os << "{" << k.kind << ", " << k.code << "}"; }

class OsInputKeys : public testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // As the graphics device does: the key hooks go on before the window exists.
    OsInputKeepFastKeys();
    OsInputKeepEventTimes();
    ASSERT_NE(SDL_SetVideoMode(320, 240, 0, 0), nullptr) << SDL_GetError();
    OsInputInitialize();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_GT(SDL_GetWMInfo(&info), 0);
    s_window = info.info.x11.wmwindow;
    // SDL asks for the buttons on its drawing window, inside the manager's.
    s_drawWindow = info.info.x11.window;
    s_sender = XOpenDisplay(nullptr);
    ASSERT_NE(s_sender, nullptr);
  }
  static void TearDownTestSuite() {
    XCloseDisplay(s_sender);
    OsInputShutdown();
    SDL_Quit();
  }

  // A key event with the server time given, as the X server would deliver it.
  static void Send(int type, KeySym symbol, Time time) {
    XEvent e = {};
    e.xkey.type = type;
    e.xkey.display = s_sender;
    e.xkey.window = s_window;
    e.xkey.root = DefaultRootWindow(s_sender);
    e.xkey.time = time;
    e.xkey.keycode = XKeysymToKeycode(s_sender, symbol);
    e.xkey.same_screen = True;
    XSendEvent(s_sender, s_window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
  }

  // A button event with the server time given, at the window's middle.
  static void SendButton(int type, unsigned int button, Time time) {
    XEvent e = {};
    e.xbutton.type = type;
    e.xbutton.display = s_sender;
    e.xbutton.window = s_drawWindow;
    e.xbutton.root = DefaultRootWindow(s_sender);
    e.xbutton.time = time;
    e.xbutton.button = button;
    e.xbutton.x = 160;
    e.xbutton.y = 120;
    e.xbutton.same_screen = True;
    XSendEvent(s_sender, s_drawWindow, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    XFlush(s_sender);
  }

  // The next button message of the kind given, with its time (or a generous deadline).
  static bool Button(int32_t wanted, uint32_t* time) {
    uint32_t start = OsGetMilliseconds();
    while (OsGetMilliseconds() - start < 20000) {
      int32_t kind, p1, p2, p3;
      if (!OsInputGetEvent(&kind, &p1, &p2, &p3, time)) {
        SDL_Delay(5);
        continue;
      }
      if (kind == wanted) return true;
    }
    return false;
  }

  // The key messages the pump gives until count came (or a generous deadline passed).
  static std::vector<Key> Keys(size_t count) {
    std::vector<Key> keys;
    uint32_t start = OsGetMilliseconds();
    while (keys.size() < count && OsGetMilliseconds() - start < 20000) {
      int32_t kind, p1, p2, p3;
      uint32_t time;
      if (!OsInputGetEvent(&kind, &p1, &p2, &p3, &time)) {
        SDL_Delay(5);
        continue;
      }
      if (kind == OS_INPUT_KEY_DOWN || kind == OS_INPUT_KEY_UP) keys.push_back({kind, p1});
    }
    return keys;
  }

  static Window s_window;
  static Window s_drawWindow;
  static Display* s_sender;
};

Window OsInputKeys::s_window;
Window OsInputKeys::s_drawWindow;
Display* OsInputKeys::s_sender;

// A letter typed twice: SDL once took a press less than 2 ms after its release for
// the server's auto-repeat and dropped both.
TEST_F(OsInputKeys, KeyTypedTwiceFastComesTwice) {
  const Key down{OS_INPUT_KEY_DOWN, 'A'}, up{OS_INPUT_KEY_UP, 'A'};
  Time time = 1000;
  for (Time gap : {0, 1, 2, 40}) {
    Send(KeyPress, XK_a, time);
    Send(KeyRelease, XK_a, time + 10);
    Send(KeyPress, XK_a, time + 10 + gap);
    Send(KeyRelease, XK_a, time + 20 + gap);
    XFlush(s_sender);
    EXPECT_EQ(Keys(4), (std::vector<Key>{down, up, down, up})) << "gap " << gap;
    time += 1000;
  }
}

// A quick click read across a slow turn: the release comes 50 ms after the press by
// the server's clock, however late the pump reads it.
TEST_F(OsInputKeys, ButtonKeepsItsServerTime) {
  Time server = 500000;
  for (uint32_t turn : {0u, 300u, 900u}) {
    SendButton(ButtonPress, Button1, server);
    uint32_t pressed = 0;
    ASSERT_TRUE(Button(OS_INPUT_MOUSE_DOWN, &pressed));
    SendButton(ButtonRelease, Button1, server + 50);
    // The turn that reads the release ends this long after the press was read.
    while (OsGetMilliseconds() - pressed < turn + 50) SDL_Delay(1);
    uint32_t released = 0;
    ASSERT_TRUE(Button(OS_INPUT_MOUSE_UP, &released));
    EXPECT_EQ(released - pressed, 50u) << "a turn of " << turn << " ms";
    server += 10000;
  }
}

}  // namespace
