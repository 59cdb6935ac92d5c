/*
 * Feeds mouse, wheel, key and character events straight into the root's handlers and checks which
 * frame receives them and in what order. Test frames append a short entry to the script global
 * `seen` from their handlers, and a test compares that log after a series of events. The handlers'
 * return values are checked too: 0 means a frame took the event, 1 that none did. Pointer focus,
 * mouse capture and key holders live in the root and carry over from one event to the next, so the
 * order of the calls matters.
 */
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "FrameXML.h"
#include "SimpleFrameRegistry.h"
#include "SimpleInputEvents.h"
#include "TestFrame.h"

namespace {

class InputTest : public FrameTest {
protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The handlers append to `seen`, and joining onto nil is a script error, so it must be a
    // string before any frame is loaded.
    Run("seen = ''");
  }
  // A frame of the given size (script units) at a bottom-left position, recording
  // its handlers in the global `seen`.
  static std::string Frame(const char* name, int x, int y, int w, int h, const char* extra = "") {
    char text[2048];
    // The size precedes the offset in the XML, so w and h are passed before x and y. Text beyond
    // the buffer is cut off, so longer handlers or a long `extra` need a larger one.
    snprintf(text, sizeof(text),
             "<Frame name='%s' %s><Size><AbsDimension x='%d' y='%d'/></Size><Anchors><Anchor point='BOTTOMLEFT'>"
             "<Offset><AbsDimension x='%d' y='%d'/></Offset></Anchor></Anchors><Scripts>"
             "<OnEnter>seen = seen .. 'enter' .. this:GetName() .. ';'</OnEnter>"
             "<OnLeave>seen = seen .. 'leave' .. this:GetName() .. ';'</OnLeave>"
             "<OnMouseDown>seen = seen .. 'down' .. this:GetName() .. arg1 .. ';'</OnMouseDown>"
             "<OnMouseUp>seen = seen .. 'up' .. this:GetName() .. arg1 .. ';'</OnMouseUp>"
             "<OnMouseWheel>seen = seen .. 'wheel' .. this:GetName() .. arg1 .. ';'</OnMouseWheel>"
             "<OnKeyDown>seen = seen .. 'kd' .. this:GetName() .. arg1 .. ';'</OnKeyDown>"
             "<OnKeyUp>seen = seen .. 'ku' .. this:GetName() .. arg1 .. ';'</OnKeyUp>"
             "<OnChar>seen = seen .. 'ch' .. this:GetName() .. arg1 .. ';'</OnChar>"
             "<OnDragStart>seen = seen .. 'drag' .. this:GetName() .. arg1 .. ';'</OnDragStart>"
             "<OnDragStop>seen = seen .. 'stop' .. this:GetName() .. ';'</OnDragStop>"
             "<OnReceiveDrag>seen = seen .. 'recv' .. this:GetName() .. ';'</OnReceiveDrag>"
             "</Scripts></Frame>",
             name, extra, w, h, x, y);
    return text;
  }
  void Load(const std::string& frames) {
    // Counts across tests so that no file name is used twice.
    static int n = 0;
    std::string file = "Interface\\AddOns\\I\\I" + std::to_string(++n) + ".xml";
    Write(file, "<Ui>" + frames + "</Ui>");
    FrameXMLLoadFile(file.c_str(), &m_status);
    // Also evaluates the pointer, so a frame loaded under it logs its enter here without any
    // motion.
    m_top->Update(0.0f);
  }
  // Pointer at script units (1024 x 768 screen).
  void Move(float x, float y) {
    // The root takes fractions of the screen, counted from the bottom-left: (512, 384) becomes
    // (0.5, 0.5).
    EVENT_DATA_MOUSE e = {};
    e.x = x / 1024.0f;
    e.y = y / 768.0f;
    m_top->OnMouseMove(&e);
  }
  // `button` is the one that changed (1 left, 4 right) and `held` the mask of buttons down after
  // the change, so 5 means both.
  int Button(bool down, uint32_t button, uint32_t held) {
    EVENT_DATA_MOUSE e = {};
    e.button = button;
    e.buttonState = held;
    return down ? m_top->OnMouseDown(&e) : m_top->OnMouseUp(&e);
  }
  // Kind 0 is a press, 1 a release and anything else a repeat. The last field is the time, which
  // the root keeps as its last input tick.
  int Key(int kind, uint32_t key) {
    EVENT_DATA_KEY e = {key, 0, 0, 1234};
    return kind == 0 ? m_top->OnKeyDown(&e) : kind == 1 ? m_top->OnKeyUp(&e) : m_top->OnKeyRepeat(&e);
  }
  // Reads and empties the log, so a check covers only what happened since the one before.
  std::string Seen() {
    std::string s = Global("seen");
    Run("seen = ''");
    return s;
  }
};

TEST(SimpleInputEvents, KeyAndButtonNames) {
  // The keys sit on both sides of the edges of the named ranges, such as 90 and 91, or 779 and
  // 780, where an off-by-one would show.
  struct {
    uint32_t key;
    const char* name;
  } const keys[] = {{0, "SHIFT"},         {3, "UNKNOWN"},   {48, "0"},        {90, "Z"},
                    {91, "UNKNOWN"},      {257, "NUMPAD0"}, {266, "NUMPAD9"}, {267, "NUMPADPLUS"},
                    {283, "F16"},         {512, "ESCAPE"},  {527, "NUMLOCK"}, {528, "UNKNOWN"},
                    {530, "PRINTSCREEN"}, {768, "F1"},      {779, "F12"},     {780, "UNKNOWN"}};
  for (const auto& k : keys) EXPECT_STREQ(GetKeyName(k.key), k.name) << k.key;
  EXPECT_STREQ(GetButtonName(4), "RightButton");
  EXPECT_STREQ(GetButtonName(3), "UNKNOWN");
}

TEST_F(InputTest, HigherLevelThenHigherStratumWins) {
  // The four frames cover the same area. High beats Five although its level isn't raised, because
  // the stratum counts before the level. The frame in the TOOLTIP stratum doesn't get the pointer.
  Load(Frame("Three", 0, 0, 200, 200, "frameLevel='3'") + Frame("Five", 0, 0, 200, 200, "frameLevel='5'") +
       Frame("High", 0, 0, 200, 200, "frameStrata='HIGH'") + Frame("Tip", 0, 0, 200, 200, "frameStrata='TOOLTIP'"));
  Move(100, 100);
  EXPECT_EQ(Seen(), "enterHigh;");
  // Hiding sends the leave at once, but the next frame's enter waits for an update.
  EXPECT_TRUE(Run("High:Hide()"));
  EXPECT_EQ(Seen(), "leaveHigh;");
  m_top->Update(0.0f);  // the pointer is evaluated again
  EXPECT_EQ(Seen(), "enterFive;");
}

TEST_F(InputTest, LeaveComesBeforeEnter) {
  Load(Frame("A", 0, 0, 100, 100) + Frame("B", 200, 0, 100, 100));
  Move(50, 50);
  Move(250, 50);
  EXPECT_EQ(Seen(), "enterA;leaveA;enterB;");
  Move(500, 500);
  EXPECT_EQ(Seen(), "leaveB;");
  EXPECT_EQ(m_top->m_mouseFocus, nullptr);
}

TEST_F(InputTest, ReleaseGoesToThePressedFrame) {
  Load(Frame("A", 0, 0, 100, 100) + Frame("B", 200, 0, 100, 100));
  Move(50, 50);
  EXPECT_EQ(Button(true, 1, 1), 0);
  EXPECT_EQ(Button(true, 4, 5), 0);
  Move(250, 50);
  // The right button is still held, so A keeps the capture until the last release. Enter and leave
  // follow the pointer meanwhile, but both releases go to A.
  EXPECT_EQ(Button(false, 1, 4), 0);
  EXPECT_EQ(m_top->m_mouseCapture, SimpleFrameRegistry_FindFrame("A", 0));
  EXPECT_EQ(Button(false, 4, 0), 0);
  EXPECT_EQ(m_top->m_mouseCapture, nullptr);
  EXPECT_EQ(Seen(), "enterA;downALeftButton;downARightButton;leaveA;enterB;upALeftButton;upARightButton;");
}

TEST_F(InputTest, DragStartsAfterMovingAndEndsOverTheTarget) {
  Load(Frame("A", 0, 0, 100, 100) + Frame("B", 200, 0, 100, 100));
  // Only the left button is registered, so the right one gives a plain press and release.
  EXPECT_TRUE(Run("A:RegisterForDrag('LeftButton')"));
  Move(50, 50);
  Button(true, 4, 4);
  Button(false, 4, 0);
  Button(true, 1, 1);
  Move(51, 50);  // less than 0.01 layout units
  // Twenty units are 20 / 1024 * 0.8, about 0.016 in layout units, which passes the 0.01 threshold
  // and starts the drag.
  Move(70, 50);
  Move(250, 50);
  // Ending a drag replaces the mouse-up: A gets the stop, B the drop, and no 'up' is logged.
  Button(false, 1, 0);
  EXPECT_EQ(Seen(),
            "enterA;downARightButton;upARightButton;downALeftButton;dragALeftButton;leaveA;enterB;stopA;recvB;");
}

TEST_F(InputTest, KeysGoToTheirHolder) {
  Load(Frame("K", 0, 0, 100, 100, "enableKeyboard='true'"));
  EXPECT_EQ(Key(0, 65), 0);
  EXPECT_TRUE(Run("K:Hide()"));
  EXPECT_EQ(Key(0, 66), 1);  // nobody takes it
  EXPECT_EQ(Key(1, 66), 1);
  // No update follows, so the log has no second enterK.
  EXPECT_TRUE(Run("K:Show()"));
  EXPECT_EQ(Key(1, 65), 1);  // the holder was cleared when it stopped taking keys
  EXPECT_EQ(Key(0, 65), 0);
  EXPECT_EQ(Key(0, 67), 0);
  // The holder takes the repeat, but nothing is logged for it.
  EXPECT_EQ(Key(2, 67), 0);
  EXPECT_EQ(Key(1, 67), 0);
  EXPECT_EQ(Key(1, 530), 0);  // PRINTSCREEN is offered as a key down
  // Code point 0xE9 reaches the script as UTF-8, the two bytes C3 A9.
  EVENT_DATA_CHAR c = {0xE9, 0, 1};
  EXPECT_EQ(m_top->OnChar(&c), 0);
  // The pointer starts at the bottom-left corner, over K.
  EXPECT_EQ(Seen(), "enterK;kdKA;leaveK;kdKA;kdKC;kuKC;kdKPRINTSCREEN;chK\xC3\xA9;");
  EXPECT_EQ(m_top->m_lastInputTick, 1234u);
}

TEST_F(InputTest, WheelUsesTheLastPointerPosition) {
  Load(Frame("W", 200, 200, 100, 100));
  EVENT_DATA_MOUSE wheel = {};
  wheel.x = 0.9f;
  wheel.y = 0.9f;
  // A distance of 0 reaches the script as 1. The event's own position of 0.9 lies outside W and is
  // ignored.
  wheel.wheelDistance = 0;
  EXPECT_EQ(m_top->OnMouseWheel(&wheel), 1);  // the pointer is still at its start position
  Move(250, 250);
  EXPECT_EQ(m_top->OnMouseWheel(&wheel), 0);
  wheel.wheelDistance = -1;
  EXPECT_EQ(m_top->OnMouseWheel(&wheel), 0);
  EXPECT_EQ(Seen(), "enterW;wheelW1;wheelW-1;");
}

}  // namespace
