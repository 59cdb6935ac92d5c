/*
 * Checks copy and paste through the clipboard functions, both inside the game and against a second
 * X11 client. That client has its own connection to the server; it either requests the primary
 * selection from the game or owns the selection and answers, or ignores, the game's requests from
 * a thread. One test runs without a window, and the fixture then opens one SDL window for the
 * whole suite. X selections and the cut buffer live in the server and outlast a test, so a test
 * that needs them empty has to clear them itself.
 */
#include "Os/OsClipboard.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
#include <poll.h>

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Copies the text before giving the buffer back through the clipboard's own free function. A null
// result fails the expectation but becomes "<null>", since a std::string cannot be built from
// null.
std::string Paste() {
  char* text = OsClipboardGetString();
  EXPECT_NE(text, nullptr);
  std::string result = text ? text : "<null>";
  OsClipboardFreeString(text);
  return result;
}

// Another X11 program with its own connection and window.
class OtherProgram {
public:
  OtherProgram() {
    m_display = XOpenDisplay(nullptr);
    // The window is never mapped. It exists to own the selection and to receive the answers.
    if (m_display) m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
  }
  ~OtherProgram() {
    // The thread uses the connection, so it has to end before the display is closed.
    Stop();
    if (m_display) XCloseDisplay(m_display);
  }
  Display* display() const { return m_display; }

  // Asks the primary selection's owner for target; the text, or "<refused>" / "<no answer>".
  std::string Request(Atom target) {
    Atom property = XInternAtom(m_display, "OTHER_PROPERTY", False);
    XConvertSelection(m_display, XA_PRIMARY, target, property, m_window, CurrentTime);
    // Xlib buffers requests, so without the flush the request might not leave before the wait
    // begins.
    XFlush(m_display);
    // At most 500 rounds of 10 ms, so about five seconds before giving up.
    for (int i = 0; i < 500; ++i) {
      SDL_PumpEvents();  // the game answers inside its event filter
      XEvent event;
      if (XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &event)) {
        // An owner refuses a conversion by answering with no property.
        if (event.xselection.property == None) return "<refused>";
        Atom type;
        int format;
        unsigned long items, overflow;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so up to 4 MB are read. True deletes the property once
        // it has been read to its end.
        XGetWindowProperty(m_display, m_window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items,
                           &overflow, &data);
        std::string text(reinterpret_cast<char*>(data), items);
        if (data) XFree(data);
        return text;
      }
      usleep(10000);
    }
    return "<no answer>";
  }

  // Owns the primary selection; a thread answers requests with text unless silent.
  void Own(const std::string& text, bool silent) {
    XSetSelectionOwner(m_display, XA_PRIMARY, m_window, CurrentTime);
    // Waits until the server has handled the change of owner, so a paste right after Own finds
    // this window. From here to Stop the thread uses the connection, so the test should leave it
    // alone.
    XSync(m_display, False);
    m_stop = false;
    m_thread = std::thread([this, text, silent] {
      while (!m_stop) {
        pollfd p = {ConnectionNumber(m_display), POLLIN, 0};
        // The timeout lets the loop notice m_stop within about 20 ms. It also reaches events that
        // Xlib has already queued, which poll cannot see on the socket.
        poll(&p, 1, 20);
        while (XPending(m_display)) {
          XEvent event;
          XNextEvent(m_display, &event);
          // A silent owner still takes the requests off the queue but sends no reply.
          if (event.type != SelectionRequest || silent) continue;
          XSelectionRequestEvent& request = event.xselectionrequest;
          // The text must be in the requestor's property before the notification, which tells the
          // requestor to read it.
          XChangeProperty(m_display, request.requestor, request.property, XA_STRING, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
          XEvent reply = {};
          reply.xselection.type = SelectionNotify;
          reply.xselection.requestor = request.requestor;
          reply.xselection.selection = request.selection;
          reply.xselection.target = request.target;
          reply.xselection.property = request.property;
          reply.xselection.time = request.time;
          XSendEvent(m_display, request.requestor, False, 0, &reply);
          XFlush(m_display);
        }
      }
    });
  }
  // May be called twice, as the tests and then the destructor do: a joined thread is no longer
  // joinable.
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }

private:
  Display* m_display = nullptr;
  Window m_window = 0;
  // Written by the test's thread and read by the answering one.
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace

// Runs first, before any test opens the game window.
TEST(OsClipboardNoWindowTest, WithoutAWindowNothingHappens) {
  EXPECT_TRUE(OsClipboardSetString("ignored"));
  // The copy above reported success, but without a window nothing was kept.
  EXPECT_EQ(Paste(), "");
  OsClipboardFreeString(nullptr);
}

class OsClipboardTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // SDL reads the variable during SDL_Init, so it has to be set first.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    s_ready = SDL_Init(SDL_INIT_VIDEO) == 0 && SDL_SetVideoMode(64, 64, 0, SDL_SWSURFACE) != nullptr;
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    // Without an X server the tests are skipped rather than failed.
    if (!s_ready) GTEST_SKIP() << "no X display: " << SDL_GetError();
  }
  static bool s_ready;
};

bool OsClipboardTest::s_ready;

TEST_F(OsClipboardTest, CopyThenPasteInTheGame) {
  EXPECT_TRUE(OsClipboardSetString("abc"));
  EXPECT_EQ(Paste(), "abc");
  // Room for two characters and the terminator, so "abc" is cut to "ab".
  char small[3];
  EXPECT_TRUE(OsClipboardCopyString(small, sizeof(small)));
  EXPECT_STREQ(small, "ab");
}

TEST_F(OsClipboardTest, OtherProgramsAreAnsweredFromCutBuffer) {
  OtherProgram other;
  ASSERT_NE(other.display(), nullptr);
  EXPECT_TRUE(OsClipboardSetString("copied text"));
  EXPECT_EQ(other.Request(XA_STRING), "copied text");
  EXPECT_EQ(other.Request(XInternAtom(other.display(), "TARGETS", False)), "<refused>");
}

TEST_F(OsClipboardTest, PasteFromAnotherProgram) {
  OtherProgram other;
  ASSERT_NE(other.display(), nullptr);
  other.Own("from elsewhere", false);
  EXPECT_EQ(Paste(), "from elsewhere");
  other.Stop();
}

TEST_F(OsClipboardTest, SilentOwnerGivesAnEmptyPaste) {
  OtherProgram other;
  ASSERT_NE(other.display(), nullptr);
  // The request is taken but never answered, so the paste has to give up by itself.
  other.Own("never sent", true);
  EXPECT_EQ(Paste(), "");
  other.Stop();
}

TEST_F(OsClipboardTest, NoOwnerAndEmptyCutBuffer) {
  OtherProgram other;
  ASSERT_NE(other.display(), nullptr);
  XSetSelectionOwner(other.display(), XA_PRIMARY, None, CurrentTime);
  // Removes text left by earlier copies, which a paste without an owner could otherwise return.
  // The XSync then makes sure the server has handled both changes before the game asks over its
  // own connection.
  XDeleteProperty(other.display(), DefaultRootWindow(other.display()), XA_CUT_BUFFER0);
  XSync(other.display(), False);
  EXPECT_EQ(Paste(), "");
}
