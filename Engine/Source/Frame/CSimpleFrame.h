// The base of every frame: a script object and a layout rectangle with a parent,
// children, a name, strata and level, alpha, visibility and script handlers,
// loaded from its XML element by the interface loader.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "CLayoutFrame.h"
#include "CRenderBatch.h"
#include "CSimpleRegion.h"
#include "FrameScriptObject.h"

class CBackdropGenerator;
class CSimpleTexture;
class CSimpleTitleRegion;
class CSimpleTop;
struct CCharEvent;
struct CImeEvent;
struct CKeyEvent;
struct CMouseEvent;

enum FRAME_STRATA : uint32_t {
  FRAME_STRATA_BACKGROUND = 0,
  FRAME_STRATA_LOW,
  FRAME_STRATA_MEDIUM,
  FRAME_STRATA_HIGH,
  FRAME_STRATA_DIALOG,
  FRAME_STRATA_FULLSCREEN,
  FRAME_STRATA_FULLSCREEN_DIALOG,
  FRAME_STRATA_TOOLTIP,
  NUM_FRAME_STRATA
};

enum SIMPLE_EVENT : uint32_t {
  SIMPLE_EVENT_CHAR = 0,
  SIMPLE_EVENT_KEY = 1,
  SIMPLE_EVENT_MOUSE = 2,
  SIMPLE_EVENT_MOUSEWHEEL = 3,
  NUM_SIMPLE_EVENTS = 4
};

enum SIMPLEFRAME_HANDLER : uint32_t {
  HANDLER_ONLOAD,
  HANDLER_ONSIZECHANGED,
  HANDLER_ONUPDATE,
  HANDLER_ONSHOW,
  HANDLER_ONHIDE,
  HANDLER_ONENTER,
  HANDLER_ONLEAVE,
  HANDLER_ONMOUSEDOWN,
  HANDLER_ONMOUSEUP,
  HANDLER_ONMOUSEWHEEL,
  HANDLER_ONDRAGSTART,
  HANDLER_ONDRAGSTOP,
  HANDLER_ONRECEIVEDRAG,
  HANDLER_ONCHAR,
  HANDLER_ONKEYDOWN,
  HANDLER_ONKEYUP,
  NUM_SIMPLEFRAME_HANDLERS
};

class CSimpleFrame : public FrameScript_Object, public CLayoutFrame {
public:
  enum : uint32_t {
    FLAG_TOPLEVEL = 0x1,
    FLAG_OVERLAPPED = 0x10,
    FLAG_MOVABLE = 0x100,
    FLAG_RESIZABLE = 0x200,
    FLAG_USER_PLACED = 0x1000,
    FLAG_CLIPPED = 0x2000
  };
  enum : uint32_t { STATE_LIVE = 1, STATE_RELEASED = 2, STATE_DELETED = 3 };
  // Frame levels are kept within this range whatever data asks for.
  static constexpr int32_t kMaxLevel = 10000;

  static const FrameScript_Class s_class;
  static FrameScript_MethodTable s_methods;

  // Requires the root ("s_instance").
  explicit CSimpleFrame(CSimpleFrame* parent);
  ~CSimpleFrame() override;

  const char* GetName() override { return m_name; }
  const char* GetLayoutName() override { return m_name; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }

  virtual void Release();
  virtual void PreLoadXML(const XMLNode* node, CStatus* status);
  void LoadXML(const XMLNode* node, CStatus* status) override;
  virtual void LoadScripts(const XMLNode* node, CStatus* status);
  virtual void PostLoadXML(const XMLNode* node, CStatus* status);
  CLayoutFrame* GetLayoutParent() override;
  virtual void SetFrameAlpha(uint8_t alpha);
  void SetDeferredResize(bool deferred) override;
  virtual void SetFrameScale(float scale, bool force);
  virtual void RunOnShow();
  virtual void RunOnHide();
  virtual void RunOnUpdate(float elapsed);
  void OnRectChanged(const CRect& rect) override;
  virtual void RunOnSizeChanged(float width, float height);
  CLayoutFrame* GetLayoutFrameByName(const char* name) override;
  virtual bool Hide();
  virtual bool Show();
  virtual bool HitTest(float x, float y);
  virtual bool OnMouseMove(const CMouseEvent& e);
  virtual void OnEnter();
  virtual void OnLeave(bool cancelDrag);
  virtual bool OnChar(const CCharEvent& e);
  virtual bool OnKeyDown(const CKeyEvent& e);
  virtual bool OnKeyUp(const CKeyEvent& e);
  virtual bool OnKeyRepeat(const CKeyEvent& e) { return false; }
  virtual bool OnIMEEvent(const CImeEvent&) { return false; }
  virtual bool OnMouseMoveRelative(const CMouseEvent&) { return false; }
  virtual bool OnMouseDown(const CMouseEvent& e);
  virtual bool OnMouseUp(const CMouseEvent& e);
  virtual bool OnMouseWheel(const CMouseEvent& e);
  virtual void OnDragStart(const CMouseEvent& e);
  virtual void OnDragStop(const CMouseEvent& e);
  virtual void OnReceiveDrag(const CMouseEvent& e);
  // Registers (or unregisters) every enabled input kind with the root.
  void RegisterEnabledEvents();
  void UnregisterEnabledEvents();
  virtual void UnregisterNames();
  // Adds the regions of an enabled layer to batch, in the order they were shown.
  virtual void BuildLayerBatch(CRenderBatch* batch, uint32_t layer);
  // Clipped frames: rebuilds the marked layers of their own batches, renders them,
  // then does the same for every visible child.
  virtual void RebuildDirtyBatches();
  // Locking keeps the HIGHLIGHT layer enabled; unlocking disables it unless the
  // pointer is over the frame.
  virtual void LockHighlight(bool lock);

  // Draw layers (a layer above 4 is fatal).
  void EnableDrawLayer(uint32_t layer);
  void DisableDrawLayer(uint32_t layer);
  // Kept by the regions as they join and leave the frame and are shown and hidden.
  void AddRegion(CSimpleRegion* region);
  void RemoveRegion(CSimpleRegion* region);
  void AddToDrawLayer(CSimpleRegion* region, uint32_t layer);
  void RemoveFromDrawLayer(CSimpleRegion* region, uint32_t layer);
  // Marks a layer's batch for rebuilding (while visible).
  void NotifyLayerChanged(uint32_t layer);
  void RefreshLayerBatches();
  // Takes backdrop (fatal when null); a previous backdrop is deleted with its textures.
  void SetBackdrop(CBackdropGenerator* backdrop);
  // A HIGHLIGHT texture filling the frame, loaded from file (a texture made by an
  // earlier call is reused); false, with no texture, when the file does not load.
  bool SetHighlightTexture(const char* file, uint32_t blendMode);
  // Moves texture into the HIGHLIGHT layer, shown; false for none.
  bool SetHighlightTexture(CSimpleTexture* texture, uint32_t blendMode);
  // Frames of a scroll frame's scroll child draw through their own batches.
  void SetClipped(bool clipped);
  // The "Layers" element: textures and font strings in their draw layers.
  void LoadLayers(const XMLNode* node, CStatus* status);

  void SetFrameStrata(uint32_t strata);
  void SetFrameLevel(int32_t level, bool shiftChildren);
  void SetFrameFlag(uint32_t flag, bool on);
  void Raise();
  void EnableEvent(uint32_t kind, int32_t priority);
  void DisableEvent(uint32_t kind);
  void SetHitRectInsets(float left, float right, float top, float bottom);
  bool SetName(const char* name, uint32_t context);
  // A leading "$parent" (any case) becomes the nearest named ancestor's name, or "Top".
  void ExpandName(const char* name, char* out, uint32_t outChars) const;
  void AddChild(CSimpleFrame* frame);
  void RemoveChild(CSimpleFrame* frame);
  bool IsLoading() const { return m_loading != 0; }
  int RunHandler(uint32_t handler, const char* format, ...);
  // The method table of the class, registered while an interface runs.
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();
  // The draw-layer and backdrop rows of the method table.
  static void RegisterDrawScriptMethods();

  CSimpleTop* m_top = nullptr;
  CSimpleFrame* m_parent = nullptr;
  // The title region (owned; made by the "TitleRegion" element): a press inside it
  // moves a movable frame.
  CSimpleTitleRegion* m_titleRegion = nullptr;
  uint32_t m_initialized_state = STATE_LIVE;
  int32_t m_id = 0;
  char* m_name = nullptr;
  uint32_t m_nameContext = 0;
  uint32_t m_frameFlags = 0;
  uint32_t m_strata = FRAME_STRATA_MEDIUM;
  int32_t m_level = 0;
  uint8_t m_alpha = 255;
  uint32_t m_eventmask = 0;
  uint32_t m_shown = 1;
  uint32_t m_visible = 0;
  CRect m_hitRect;
  float m_hitInsetBottom = 0.0f, m_hitInsetLeft = 0.0f, m_hitInsetTop = 0.0f, m_hitInsetRight = 0.0f;
  uint32_t m_dragButtons = 0;  // 1 left, 2 middle, 4 right
  uint32_t m_buttonPressed = 0;
  uint32_t m_dragging = 0;
  uint32_t m_pressedButton = 0;
  float m_pressX = 0.0f, m_pressY = 0.0f;
  uint32_t m_loading = 0;
  int32_t m_handlers[NUM_SIMPLEFRAME_HANDLERS] = {};
  TSGrowableArray<CSimpleFrame*> m_children;

  uint32_t m_highlightLocked = 0;
  uint32_t m_drawLayerEnabled[NUM_SIMPLEFRAME_DRAWLAYERS] = {1, 1, 1, 1, 0};
  CBackdropGenerator* m_backdrop = nullptr;  // owned
  // Every region of the frame, and the shown ones of each layer in showing order.
  TSGrowableArray<CSimpleRegion*> m_regions;
  TSGrowableArray<CSimpleRegion*> m_drawlayers[NUM_SIMPLEFRAME_DRAWLAYERS];
  // Clipped frames only: the layers to rebuild, the batches, the non-empty ones.
  uint32_t m_dirtyLayerMask = 0;
  CRenderBatch m_batches[NUM_SIMPLEFRAME_DRAWLAYERS];
  TSGrowableArray<CRenderBatch*> m_batchList;
  // The texture the file form of SetHighlightTexture made (a region of this frame).
  CSimpleTexture* m_highlightFileTexture = nullptr;
};

// Register and unregister the method tables of the frame-system classes (with the
// game's script functions, when an interface loads and unloads).
void FrameScript_RegisterFrameClasses();
void FrameScript_UnregisterFrameClasses();
// The widget library's tables, registered after the frame-system classes'.
void FrameScript_SetWidgetClasses(void (*registerClasses)(), void (*unregisterClasses)());
