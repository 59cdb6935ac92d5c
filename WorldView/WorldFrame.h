// The world frame: the one interface frame (type "WorldFrame") through which the
// player sees the world. A render callback in its lowest draw layer runs each
// paint's world sequence (camera, world update, models, listener, world render,
// fading models); its update finds what lies under the mouse and drives the input
// control; keys and buttons no script frame takes become key bindings. It owns the
// game camera, keeps the models of objects that left fading out and the local
// player's fade, and the view-projection that places world points on the screen.
//
// There is at most one world frame (s_currentWorldFrame); the static accessors
// need it. Threads: main thread only.
#pragma once

#include <cstdint>

#include "BTPLHash.h"
#include "BTPLHashKey.h"
#include "BTPLList.h"
#include "Base/Base.h"
#include "CSimpleFrame.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

class CGCamera;
class CGObject_C;
class CVar;

// One object model placed this frame: a picking candidate.
struct CModelRecord : TSLinkedNode<CModelRecord> {
  HMODEL model = nullptr;  // one reference held
  float distance = 0.0f;   // +infinity until hit, then along the picking segment
  float scale = 1.0f;
  uint64_t guid = 0;
};
typedef TSList<CModelRecord> CModelRecordList;

// What a picking segment hit.
struct CGWorldFrameHit {
  uint64_t guid = 0;  // 0 for the world's geometry
  NQuorrel::C3Vector position;
  float distance = 0.0f;
};

// A model that stays a moment after its object left, fading out.
struct FADEOUTHASHOBJ : TSHashObject<FADEOUTHASHOBJ, CHashKeyGUID> {
  HMODEL model = nullptr;  // one reference held
  NQuorrel::C44Matrix matrix;
  float scale = 1.0f;
  uint32_t start = 0;
  uint8_t alpha = 0;
};

// Called with a flag preset to 1 to ask whether the effect is usable (cleared when
// not), with null to draw.
typedef void (*FULLSCREENEFFECT)(int32_t* usable);

class CGWorldFrame : public CSimpleFrame {
public:
  enum : uint32_t { kHeldKeys = 780, kHeldKeyName = 32 };
  enum : uint32_t { STATE_CREATED = 0x1, STATE_FREELOOK = 0x2 };
  enum : uint32_t { RENDER_NAMEPLATES_DIRTY = 0x1, RENDER_VIEW_CHANGED = 0x2 };
  enum : uint32_t { FADE_IDLE = 0, FADE_OUT = 1, FADE_IN = 2 };
  enum : uint32_t { DECAL_ACCEPTABLE = 0, DECAL_UNACCEPTABLE = 1, DECAL_NONE = 3 };
  // Idle thresholds: stand up to sit, then log out.
  static constexpr uint32_t kIdleSitMs = 300000;
  static constexpr uint32_t kIdleLogoutMs = 1800000;
  static constexpr uint32_t kFadeOutMs = 2000;

  explicit CGWorldFrame(CSimpleFrame* parent);
  ~CGWorldFrame() override;

  // The frame factory of the "WorldFrame" type.
  static CSimpleFrame* CreateWorldFrame(CSimpleFrame* parent);

  void RunOnUpdate(float elapsed) override;
  bool OnMouseMove(const CMouseEvent& e) override;
  void BuildLayerBatch(CRenderBatch* batch, uint32_t layer) override;
  void OnLeave(bool cancelDrag) override;
  bool OnKeyDown(const CKeyEvent& e) override;
  bool OnKeyUp(const CKeyEvent& e) override;
  bool OnMouseDown(const CMouseEvent& e) override;
  bool OnMouseUp(const CMouseEvent& e) override;
  bool OnMouseWheel(const CMouseEvent& e) override;
  bool OnMouseMoveRelative(const CMouseEvent& e) override;

  // The paint's world sequence (the layer-0 callback, param the frame).
  static void RenderCallback(void* param);
  // The same while the root draws no frames (the interface hidden): the world still
  // shows as long as the frame itself is shown.
  static void HiddenFramesRender(void* param);
  // False when there is nothing to follow (no camera target and no player yet).
  bool OnWorldUpdate();
  void OnWorldRender();
  void UpdateWorldParams();
  void UpdatePlayerFade(float dt);
  void ApplyPlayerAlpha();
  void StartPlayerFade();
  void AnimateObjects();
  // What lies under the mouse (normalised screen position): the cursor, the
  // mouse-over object and the player's mouse-over.
  void HoverTest(float normX, float normY);

  // Static accessors (the frame must exist).
  static CGWorldFrame* GetCurrent() { return s_currentWorldFrame; }
  static CGCamera* GetActiveCamera();
  static void GetCameraPosition(NQuorrel::C3Vector* position);
  static void GetCameraForward(NQuorrel::C3Vector* forward);
  static void SetCameraTarget(CGObject_C* object);
  // A world point in the screen's diagonal units, within 0..0.8 across and 0..0.6
  // up; a point at or behind the eye is not on the screen and gives (0, 0).
  static NQuorrel::C2Vector WorldToScreen(const NQuorrel::C3Vector& point);
  // Whether a world point lies inside the view: ahead of the eye and within the
  // screen's edges, where WorldToScreen needs no clamp.
  static bool InView(const NQuorrel::C3Vector& point);
  static NQuorrel::C2Vector ProjectPoint(const NQuorrel::C3Vector& point, const NQuorrel::C44Matrix& matrix,
                                         bool noClamp, bool cameraRelative);
  // Keeps a leaving object's model fading out over 2 seconds (first fade only).
  static void AddFadeOutObject(CGObject_C* object, uint8_t alpha);
  static void RenderFadeOutObjects(const NQuorrel::C3Vector& eye, const NQuorrel::C3Vector& ahead);
  static void ClearFadeOutObjects();
  static uint32_t FadeOutCount();
  static FULLSCREENEFFECT SetFullScreenEffect(FULLSCREENEFFECT effect);
  static void SetCameraAlpha(uint8_t alpha);
  static void OnFreeLookStart();
  static void OnFreeLookEnd();
  static void MarkNamePlatesDirty();

  // Picking (the pick code): what lies under a point of the screen, the filter,
  // the cursor's feedback and the clicks.
  static int32_t HandleClick(uint32_t button, uint32_t time);
  uint32_t HitTestPoint(float x, float y, CGWorldFrameHit* hit);
  static uint32_t GetHitTestFilter();
  void OnObjectUnderCursor(const CGWorldFrameHit& hit);
  void OnWorldPositionUnderCursor(const CGWorldFrameHit& hit);
  void CheckPlayerMouseOver(float distance);

  // The ground decal of an area spell being aimed: its two textures (acceptable,
  // unacceptable; loaded with the frame) and the state the hover test sets.
  struct SPELLDECAL {
    uint32_t index = DECAL_NONE;
    NQuorrel::C3Vector centre;
    float radius = 0.0f;
  };
  static SPELLDECAL s_spellDecal;
  static HTEXTURE s_spellShadowTexture[2];
  static void LoadSpellShadowTextures();
  static void ReleaseSpellShadowTextures();
  // Drawn with the eye as the scene's origin.
  static void RenderSpellTargetDecal(const NQuorrel::C3Vector& eye, const NQuorrel::C3Vector& ahead);

  // The full-screen effect: the scene drawn into a render target, then through the
  // installed effect into the window. Without a device, a render target or the
  // effect's shaders nothing is installed and the scene goes straight to the window.
  static void CreateFullScreenEffect();
  static void DestroyFullScreenEffect();
  static bool FullScreenEffectActive();
  void BeginFullScreenEffect();
  void EndFullScreenEffect();
  static void GhostEffect(int32_t* usable);

  static CGWorldFrame* s_currentWorldFrame;

  CModelRecordList m_candidates;
  CModelRecordList m_rejected;
  CModelRecordList m_freeRecords;
  uint64_t m_playerMouseOver = 0;
  uint64_t m_mouseOverObject = 0;
  uint8_t m_state = STATE_CREATED;
  NQuorrel::C44Matrix m_viewProjection;
  uint32_t m_renderFlags = 0;
  float m_lastElapsed = 0.0f;
  char m_heldKeys[kHeldKeys][kHeldKeyName];
  CGCamera* m_camera = nullptr;
  uint32_t m_frameTime = 0;
  uint32_t m_playerFadeMode = FADE_IDLE;
  int32_t m_playerFadeAlpha = 255;
  uint8_t m_cameraAlpha = 255;
  bool m_playerFadeDirty = false;
};
