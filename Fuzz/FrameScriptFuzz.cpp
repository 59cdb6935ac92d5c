// libFuzzer harness of the frame-system classes' script methods: the input is read
// as a list of calls of every method on a fixture's frames (one in the TOOLTIP
// stratum, one a child, one with a backdrop), a texture and a font string, with NaN,
// infinities, huge and negative numbers, point and frame names, booleans, other
// frames' tables, plain tables and nil as arguments, with input events (moving and
// sizing among them), updates, paints on a recording device and frames released and
// made again in between. Any crash, sanitizer report or fatal assertion is a fault:
// a script may never end the program.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CBackdropGenerator.h"
#include "CSimpleFontString.h"
#include "CSimpleFrame.h"
#include "CSimpleTexture.h"
#include "CSimpleTop.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FuzzInterface.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "SimpleFrameRegistry.h"
#include "SimpleInputEvents.h"

namespace {

// One input byte picks an entry modulo the table's size, so up to 256 names stay reachable.
// Inserting or removing a name shifts what the bytes of saved inputs select.
const char* const kMethods[] = {"GetParent",
                                "GetName",
                                "GetFrameLevel",
                                "SetFrameLevel",
                                "RegisterEvent",
                                "UnregisterEvent",
                                "SetAlpha",
                                "GetAlpha",
                                "GetScale",
                                "SetScale",
                                "SetID",
                                "GetID",
                                "Show",
                                "Hide",
                                "IsVisible",
                                "IsShown",
                                "Raise",
                                "Lower",
                                "SetMinResize",
                                "SetMaxResize",
                                "StartMoving",
                                "StartSizing",
                                "StopMovingOrSizing",
                                "IsUserPlaced",
                                "GetCenter",
                                "GetLeft",
                                "GetRight",
                                "GetTop",
                                "GetBottom",
                                "GetWidth",
                                "SetWidth",
                                "GetHeight",
                                "SetHeight",
                                "SetPoint",
                                "SetAllPoints",
                                "ClearAllPoints",
                                "RegisterForDrag",
                                "EnableMouse",
                                "EnableKeyboard",
                                "EnableDrawLayer",
                                "DisableDrawLayer",
                                "SetBackdropColor",
                                "SetBackdropBorderColor",
                                "SetVertexColor",
                                "SetGradient",
                                "SetGradientAlpha",
                                "SetTexture",
                                "SetTexCoord",
                                "SetAlphaGradient",
                                "SetText",
                                "GetText",
                                "SetTextColor",
                                "SetTextHeight",
                                "GetStringWidth",
                                "SetJustifyH",
                                "SetJustifyV"};
// Each entry is script source pasted unchanged into the argument list, so strings carry their own
// quotes: 'A' passes a name, while A passes the global's value. 0/0 gives NaN, 1/0 infinity, and
// 2^31 is one more than a signed 32-bit integer can hold.
const char* const kValues[] = {"0/0",
                               "1/0",
                               "-1/0",
                               "1e300",
                               "-5",
                               "0",
                               "0.5",
                               "1",
                               "2^31",
                               "768",
                               "'TOPLEFT'",
                               "'CENTER'",
                               "'BOTTOMRIGHT'",
                               "'A'",
                               "'B'",
                               "'C'",
                               "'$parentB'",
                               "''",
                               "'LeftButton'",
                               "'true'",
                               "'EVENT_A'",
                               "A",
                               "B",
                               "C",
                               "{}",
                               "{[0] = 1}",
                               "nil",
                               "'Nowhere'",
                               "T",
                               "S",
                               "'T'",
                               "'S'",
                               "'VERTICAL'",
                               "'OVERLAY'",
                               "'RIGHT'",
                               "'|1a;b;|1'",
                               "'Interface\\\\X.tga'"};
// What a call is made on. The last two are not frames, so text built on them can only end in a
// script error, which must leave the program running.
const char* const kObjects[] = {"A", "B", "C", "T", "S", "{}", "5"};
const uint32_t kObjectCount = sizeof(kObjects) / sizeof(kObjects[0]);

// The position in this array is the event's number: FrameScript_SignalEvent(0) below raises
// EVENT_A, the same name that kValues offers to RegisterEvent.
const char* s_events[] = {"EVENT_A"};

// Builds the fixture anew for each input. It keeps no pointers, so later code finds frames by name
// through the registry. A CSimpleTop must already exist, because A is anchored to
// CSimpleTop::s_instance.
void MakeFrames() {
  auto* a = new CSimpleFrame(nullptr);
  a->SetName("A", 0);
  a->SetWidth(0.2f);
  a->SetHeight(0.1f);
  a->SetPoint(FRAMEPOINT_CENTER, CSimpleTop::s_instance, FRAMEPOINT_CENTER, 0.0f, 0.0f, true);
  // The handler is only compiled here. Its body runs when EVENT_A is signalled to A, which first
  // needs a script call to register A for that event.
  a->m_onEvent = FrameScript_CompileFunction("A:SetAlpha(0.5)", "A:OnEvent");
  a->SetFrameFlag(CSimpleFrame::FLAG_MOVABLE | CSimpleFrame::FLAG_RESIZABLE | CSimpleFrame::FLAG_TOPLEVEL, true);
  auto* b = new CSimpleFrame(a);
  b->SetName("B", 0);
  b->SetAllPoints(a, true);
  // This texture gets no name, so no generated call can address it directly; it is reached only
  // through its frame B.
  new CSimpleTexture(b, DRAWLAYER_BORDER, true);
  auto* c = new CSimpleFrame(nullptr);
  c->SetName("C", 0);
  c->SetFrameStrata(FRAME_STRATA_TOOLTIP);
  auto* backdrop = new CBackdropGenerator;
  backdrop->m_backgroundFile.Copy("Interface\\Bg.tga");
  backdrop->m_edgeFile.Copy("Interface\\Edge.tga");
  backdrop->m_pieces = 0xFF;
  c->SetBackdrop(backdrop);
  auto* t = new CSimpleTexture(a, DRAWLAYER_ARTWORK, true);
  t->SetName("T", 0);
  t->SetColorTexture(CImVector(0, 0, 255, 255));
  auto* s = new CSimpleFontString(c, DRAWLAYER_OVERLAY, true);
  s->SetName("S", 0);
  s->SetText("text");
}

// Runs once per process. The interpreter outlives the single inputs and is destroyed at exit, so
// each input has to undo its own registrations.
void Start() {
  FuzzStartInterface("FrameScriptFuzz");
  FrameScript_Initialize();
  // Bounds a script's run by instruction count, so that a runaway script is stopped instead of
  // hanging the fuzzer.
  FrameScript_SetInstructionLimit(100000);
  atexit([] { FrameScript_Destroy(); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Start();
  return 0;
}

// Sets up names, classes, the top and the frames, plays the input as operations, then tears
// everything down. First bytes from 240 up are events and the rest script calls.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FrameScript_SetEventNames(s_events, 1);
  FrameScript_RegisterFrameClasses();
  CSimpleTop* top = new CSimpleTop;
  MakeFrames();
  size_t at = 0;
  // Past the end this yields zeros, so an operation cut short still completes. The loop ends
  // because every pass consumes at least its operation byte.
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  while (at < size) {
    uint8_t op = next();
    if (op >= 240) {
      // Input, an update, or a frame released and made again.
      EVENT_DATA_MOUSE mouse = {};
      // These two bytes and the key byte are consumed for every event, even one that ignores them,
      // so each event takes at least four bytes with its operation byte. Coordinates run from 0 to
      // 1 inclusive.
      mouse.x = next() / 255.0f;
      mouse.y = next() / 255.0f;
      mouse.button = 1u << (op % 3);
      // The button-down case has odd operation bytes (241, 249), so the button is reported as
      // held; the button-up case has even ones (242, 250), so none is.
      mouse.buttonState = op & 1 ? mouse.button : 0;
      EVENT_DATA_KEY key = {uint32_t(next()) * 4u, 0, 0, 0};
      switch (op % 8) {
        case 0: top->OnMouseMove(&mouse); break;
        case 1: top->OnMouseDown(&mouse); break;
        case 2: top->OnMouseUp(&mouse); break;
        case 3:
          top->OnKeyDown(&key);
          top->OnKeyUp(&key);
          break;
        case 4:
          top->Update(0.016f);
          FrameScript_SignalEvent(0);
          top->PrepareStrata();
          // The recording device is shared by all inputs, so its log is emptied before each paint;
          // otherwise it would grow for the whole run.
          static_cast<CGxDeviceRecording*>(g_theGxDevicePtr)->ClearEvents();
          static_cast<CGxDeviceRecording*>(g_theGxDevicePtr)->m_drawPositions.clear();
          CSimpleTop::PaintFrames(top, nullptr, nullptr, 0.016f);
          break;
        case 6: {
          // Braced initialisers are evaluated left to right, so the four bytes are taken in input
          // order.
          EVENT_DATA_IME ime = {{next(), next(), next(), next()}};
          top->OnIme(&ime);
          top->OnMouseMoveRelative(&mouse);
          top->m_layoutMode = !top->m_layoutMode;
          if (top->m_layoutMode) top->StartLayoutDrag(CMouseEvent(), 1, op & 1);
          break;
        }
        // Remainders 5 and 7 land here. The replacement B is given neither the anchors nor the
        // texture of the first one, so later calls also meet a bare child frame.
        default:
          if (CSimpleFrame* b = SimpleFrameRegistry_FindFrame("B", 0)) b->Release();
          top->Update(0.016f);
          if (CSimpleFrame* a = SimpleFrameRegistry_FindFrame("A", 0)) {
            auto* b = new CSimpleFrame(a);
            b->SetName("B", 0);
          }
          break;
      }
      continue;
    }
    // Bytes 1, 6, 1, 6 give object B, a colon, SetAlpha, one argument and the value 0.5:
    // "B:SetAlpha(0.5)".
    std::string call = kObjects[op % kObjectCount];
    // With a dot no object is passed implicitly, so the method finds the first argument, or
    // nothing, in place of its own frame.
    call += op & 0x80 ? "." : ":";
    call += kMethods[next() % (sizeof(kMethods) / sizeof(kMethods[0]))];
    call += "(";
    int args = next() % 6;
    for (int i = 0; i < args; ++i) {
      if (i) call += ", ";
      call += kValues[next() % (sizeof(kValues) / sizeof(kValues[0]))];
    }
    call += ")";
    // The result is ignored because most random calls are expected to fail; only a crash or a
    // fatal assertion counts.
    FrameScript_ExecuteText(call.c_str(), "fuzz");
  }
  top->Update(0.016f);
  // Scripts may have registered frames for events. Those registrations are dropped while the
  // frames still exist, before the top is deleted.
  for (CFrameStrata* strata : top->m_strata) {
    for (uint32_t level = 0; level < strata->m_levels.Count(); ++level) {
      CFrameStrataNode* node = strata->m_levels[level];
      for (uint32_t i = 0; i < node->frames.Count(); ++i) node->frames[i]->UnregisterAllScriptEvents();
    }
  }
  delete top;
  SimpleFrameRegistry_Destroy();
  // Teardown runs against the order of setup: classes and event names go only after the frames
  // that use them, and the interpreter is reset last for the next input.
  FrameScript_UnregisterFrameClasses();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Reset();
  return 0;
}
