#include "Os/OsClipboard.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Os/OsSystem.h"

// Xlib keeps a few strings of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libX11.so\n"; }

namespace {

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
    if (m_display) m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
  }
  ~OtherProgram() {
    Stop();
    if (m_display) XCloseDisplay(m_display);
  }
  Display* display() const { return m_display; }

  // Asks the primary selection's owner for target; the text, or "<refused>" / "<no answer>".
  std::string Request(Atom target) {
    Atom property = XInternAtom(m_display, "OTHER_PROPERTY", False);
    XConvertSelection(m_display, XA_PRIMARY, target, property, m_window, CurrentTime);
    XFlush(m_display);
    for (int i = 0; i < 500; ++i) {
      SDL_PumpEvents();  // the game answers inside its event filter
      XEvent event;
      if (XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &event)) {
        if (event.xselection.property == None) return "<refused>";
        Atom type;
        int format;
        unsigned long items, overflow;
        unsigned char* data = nullptr;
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
    XSync(m_display, False);
    m_stop = false;
    m_thread = std::thread([this, text, silent] {
      while (!m_stop) {
        pollfd p = {ConnectionNumber(m_display), POLLIN, 0};
        poll(&p, 1, 20);
        while (XPending(m_display)) {
          XEvent event;
          XNextEvent(m_display, &event);
          if (event.type != SelectionRequest || silent) continue;
          XSelectionRequestEvent& request = event.xselectionrequest;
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
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }

private:
  Display* m_display = nullptr;
  Window m_window = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace

// Runs first, before any test opens the game window.
TEST(OsClipboardNoWindowTest, WithoutAWindowNothingHappens) {
  EXPECT_TRUE(OsClipboardSetString("ignored"));
  EXPECT_EQ(Paste(), "");
  OsClipboardFreeString(nullptr);
}

class OsClipboardTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    s_ready = SDL_Init(SDL_INIT_VIDEO) == 0 && SDL_SetVideoMode(64, 64, 0, SDL_SWSURFACE) != nullptr;
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    if (!s_ready) GTEST_SKIP() << "no X display: " << SDL_GetError();
  }
  static bool s_ready;
};

bool OsClipboardTest::s_ready;

TEST_F(OsClipboardTest, CopyThenPasteInTheGame) {
  EXPECT_TRUE(OsClipboardSetString("abc"));
  EXPECT_EQ(Paste(), "abc");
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
  other.Own("never sent", true);
  EXPECT_EQ(Paste(), "");
  other.Stop();
}

TEST_F(OsClipboardTest, NoOwnerAndEmptyCutBuffer) {
  OtherProgram other;
  ASSERT_NE(other.display(), nullptr);
  XSetSelectionOwner(other.display(), XA_PRIMARY, None, CurrentTime);
  XDeleteProperty(other.display(), DefaultRootWindow(other.display()), XA_CUT_BUFFER0);
  XSync(other.display(), False);
  EXPECT_EQ(Paste(), "");
}

// The same exchanges with a real X11 program, xclip. This suite starts SDL anew
// after the first one shut it down, as a re-created graphics device does; copies
// made afterwards must still be served.
namespace {

Window GameWindow() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return SDL_GetWMInfo(&info) > 0 ? info.info.x11.window : None;
}

// Runs xclip with arguments; its standard output, when wanted, goes to *output.
pid_t SpawnXclip(std::vector<const char*> arguments, int* output) {
  arguments.insert(arguments.begin(), "xclip");
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int fds[2] = {-1, -1};
  if (output) {
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  }
  pid_t pid = -1;
  if (posix_spawnp(&pid, "xclip", &actions, nullptr, const_cast<char**>(arguments.data()), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (output) {
    close(fds[1]);
    *output = fds[0];
  }
  return pid;
}

// Waits, bounded, for pid to end; kills it when it does not. True when it exited with status 0.
bool Reap(pid_t pid) {
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return false;
}

class OsClipboardXclipTest : public OsClipboardTest {
protected:
  void SetUp() override {
    OsClipboardTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(OsFindProgramInPath("xclip")) << "xclip is missing: scripts/setup.sh installs it";
    ASSERT_NE(m_other.display(), nullptr);
  }
  // Gives the selection back to the game, which ends an xclip still serving it.
  void TearDown() override { OsClipboardSetString(""); }

  // Waits, bounded, until the primary selection belongs to neither the game nor nobody.
  bool WaitForOtherOwner() {
    for (int i = 0; i < 500; ++i) {
      Window owner = XGetSelectionOwner(m_other.display(), XA_PRIMARY);
      if (owner != None && owner != GameWindow()) return true;
      usleep(10000);
    }
    return false;
  }

  OtherProgram m_other;
};

const char* const kTexts[] = {"from xclip", "two  blanks\tand a tab", "x", "line one\nline two"};

}  // namespace

TEST_F(OsClipboardXclipTest, PasteWhatXclipSelected) {
  std::string file = testing::TempDir() + "OsClipboardXclipTest_" + std::to_string(getpid());
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    OsClipboardSetString("stale");
    std::ofstream(file, std::ios::binary) << text;
    // xclip owns the selection, serves one request, then ends. The game reads only
    // the X11 string type, which xclip then offers (by default it labels its text
    // UTF8_STRING whatever was asked).
    pid_t pid = SpawnXclip({"-i", "-selection", "primary", "-t", "STRING", "-loops", "1", file.c_str()}, nullptr);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(Reap(pid));  // the foreground part returns once xclip serves in the background
    ASSERT_TRUE(WaitForOtherOwner());
    std::string pasted = Paste();
    remove(file.c_str());
    ASSERT_EQ(pasted, text);
  }
}

TEST_F(OsClipboardXclipTest, XclipReadsWhatTheGameCopied) {
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(OsClipboardSetString(text));
    int output = -1;
    pid_t pid = SpawnXclip({"-o", "-selection", "primary"}, &output);
    ASSERT_GT(pid, 0);
    // The game answers inside SDL's event pump, so it pumps while xclip waits.
    std::string read;
    for (int i = 0; i < 500; ++i) {
      SDL_PumpEvents();
      pollfd p = {output, POLLIN, 0};
      if (poll(&p, 1, 10) != 1) continue;
      char buffer[256];
      ssize_t got = ::read(output, buffer, sizeof(buffer));
      if (got <= 0) break;
      read.append(buffer, size_t(got));
    }
    close(output);
    EXPECT_TRUE(Reap(pid));
    ASSERT_EQ(read, text);
  }
}
