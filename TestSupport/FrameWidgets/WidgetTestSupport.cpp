/*
 * Drives widgets as a user would: frames are loaded from generated interface files, and mouse, key
 * and character events are handed straight to the root. The clipboard is replaced by a string that
 * tests can read and set, and time advances by the seconds passed to Update. Move has to come
 * before Button, which clicks where the root last saw the pointer.
 */
#include "WidgetTestSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "CSimpleEditBox.h"
#include "CSimpleTop.h"
#include "FrameWidgets.h"
#include "FrameXML.h"
#include "OsClipboardDouble.h"
#include "SMem.h"
#include "SimpleFrameRegistry.h"

std::string WidgetTest::s_clipboard;

namespace {

bool FakeSet(const char* text) {
  WidgetTest::s_clipboard = text;
  return true;
}

char* FakeGet() {
  // Comes from SMemAlloc because FakeFree returns it with SMemFree; the extra byte holds the
  // terminating zero.
  char* text = static_cast<char*>(SMemAlloc(uint32_t(WidgetTest::s_clipboard.size() + 1), __FILE__, __LINE__));
  memcpy(text, WidgetTest::s_clipboard.c_str(), WidgetTest::s_clipboard.size() + 1);
  return text;
}

void FakeFree(char* text) {
  if (text) SMemFree(text, __FILE__, __LINE__);
}

const OSCLIPBOARDDOUBLE kFake = {FakeSet, FakeGet, FakeFree};

}  // namespace

void WidgetTest::SetUp() {
  // Installed before the base SetUp, which registers the frame classes and the built-in factories.
  FrameWidgets_Install();
  RegionTest::SetUp();
  std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  Write(WIDGET_TEST_FONT, bytes);
  s_clipboard.clear();
  OsClipboardDoubleSet(&kFake);
}

void WidgetTest::TearDown() {
  RegionTest::TearDown();
  // Removed last, so clipboard calls made while the frames are torn down still reach the fake.
  OsClipboardDoubleSet(nullptr);
}

void WidgetTest::Load(const std::string& frames) {
  // Counts on across tests, giving W1.xml, W2.xml and so on, so this function does not reuse a
  // path within a process.
  static int n = 0;
  std::string file = "Interface\\AddOns\\W\\W" + std::to_string(++n) + ".xml";
  Write(file, "<Ui>" + frames + "</Ui>");
  FrameXMLLoadFile(file.c_str(), &m_status);
  Update();
}

CSimpleFrame* WidgetTest::Find(const char* name) { return SimpleFrameRegistry_FindFrame(name, 0); }

void WidgetTest::Update(float elapsed) { m_top->Update(elapsed); }

void WidgetTest::Move(float x, float y) {
  EVENT_DATA_MOUSE e = {};
  // Script units become fractions of the screen: (512, 384) gives (0.5, 0.5).
  e.x = x / 1024.0f;
  e.y = y / 768.0f;
  m_top->OnMouseMove(&e);
}

int WidgetTest::Button(bool down, uint32_t button, uint32_t held) {
  EVENT_DATA_MOUSE e = {};
  e.button = button;
  e.buttonState = held;
  e.x = m_top->m_lastMouseEvent.x;
  e.y = m_top->m_lastMouseEvent.y;
  return down ? m_top->OnMouseDown(&e) : m_top->OnMouseUp(&e);
}

// Sends a press and then a release; the result is that of the press, and the release carries no
// meta keys.
int WidgetTest::Key(uint32_t key, uint32_t meta) {
  EVENT_DATA_KEY e = {key, meta, 0, 1234};
  int result = m_top->OnKeyDown(&e);
  EVENT_DATA_KEY up = {key, 0, 0, 1235};
  m_top->OnKeyUp(&up);
  return result;
}

int WidgetTest::Char(uint32_t ch) {
  EVENT_DATA_CHAR e = {ch, 0, 0};
  return m_top->OnChar(&e);
}
