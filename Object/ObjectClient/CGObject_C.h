// CGObject_C: the client's mirror of one world object, base of every client object
// class. The object manager constructs and destroys it in place in pooled memory,
// after SetStorage and SetTypeID; its update fields live in the data block behind
// m_obj and the old-value copies of watched words behind m_objSaved.
//
// Its presentation goes through the model and world calls (ObjectModel.h,
// ObjectWorld.h): before the renderer and the world's pools exist, an object has no
// model and no world entity. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Base/Base.h"
#include "ObjectFields.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

class CGBag_C;

#define NUM_HIGHLIGHTTYPES 2u
struct CMovementInit;
struct CMirrorHandlerList;

// m_objectFlags.
#define OBJFLAG_SEEN 0x1u
#define OBJFLAG_DISABLED 0x2u
#define OBJFLAG_REENABLING 0x4u
#define OBJFLAG_CREATED 0x8u
#define OBJFLAG_TRANSFORM_DIRTY 0x10u
#define OBJFLAG_MODEL_LOADED 0x20u
#define OBJFLAG_MODEL_FULLY_LOADED 0x40u
#define OBJFLAG_LOCKED 0x80u
#define OBJFLAG_RELEASE_PENDING 0x100u

// Where an object's blocks are; the manager fills it before construction.
struct OBJECTSTORAGE {
  uint32_t* data;
  uint32_t* mirror;
  uint32_t typeId;
  uint32_t fieldWords;
  bool activePlayer;
  uint32_t heapHandle;
  uint64_t guid;
};

class CGObject_C {
public:
  CGObject_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init);
  virtual ~CGObject_C();

  // The operations in slot order.
  virtual void Disable();                                      // 0: out of range
  virtual void Reenable();                                     // 1: back in range
  virtual void PostReenable();                                 // 2: end of the reviving message
  virtual CGBag_C* GetBag() const { return nullptr; }          // 3: the object holds no slots
  virtual NQuorrel::C3Vector GetPosition() const;              // 4
  virtual bool GetPositionOut(NQuorrel::C3Vector* out) const;  // 5: 0 for an object without one
  virtual float GetFacing() const;                             // 6
  virtual float GetScale() const;                              // 7: 1 for a field that is no usable scale
  virtual NQuorrel::C3Vector GetUpVector() const { return NQuorrel::C3Vector(0.0f, 0.0f, 1.0f); }  // 8
  virtual HMODEL GetModel() const;  // 9: a new reference (the caller releases it), or null
  virtual const char* GetModelFileName() const { return nullptr; }  // 10
  virtual bool GetNameColor(uint32_t* out) const;                   // 11: 0xAARRGGBB
  virtual void RenderSelectionCircle() {}                           // 12
  // 13, 14: true once, when the model's geometry (and then its children) has loaded.
  virtual bool CheckModelLoaded();
  virtual bool CheckModelFullyLoaded();
  virtual void OnAnimate() {}  // 15
  // 16: per drawn frame: the alpha fade, PostUpdateFrame, the scale transition.
  virtual void UpdateFrame();
  virtual void OnTransformApplied() {}                          // 17
  virtual void GetWorldMatrix(NQuorrel::C44Matrix* out) const;  // 18
  // 19: with bit 0 only marks the transform dirty (1); else places the model (0).
  virtual int32_t UpdateModelPosition(uint32_t flags);
  virtual void EmptyHook() {}                                    // 20
  virtual void PostUpdateFrame() {}                              // 21
  virtual float GetRenderFacing() const { return GetFacing(); }  // 22
  virtual void OnMovementEvent() {}                              // 23
  virtual void OnTargetChanged() {}                              // 24
  virtual bool WantsRenderRecord() const { return true; }        // 25
  // 26: whether a pick query (its flags) may hit the object.
  virtual bool WantsPickRecord(uint32_t /*queryFlags*/) const { return true; }
  virtual bool IsSelectable() const { return false; }                                   // 27
  virtual bool CanHighlight() const { return false; }                                   // 28
  virtual bool HasTooltipAnchor() const { return false; }                               // 29
  virtual void Use() {}                                                                 // 30: right-click interaction
  virtual NQuorrel::C44Matrix GetLocalMatrix() const { return NQuorrel::C44Matrix(); }  // 31
  virtual void OnRendered() {}                                                          // 32
  virtual bool ShouldFadeIn() const { return true; }                                    // 33
  virtual const char* GetName() const { return nullptr; }                               // 34
  virtual uint32_t GetPageTextID() const { return 0; }                                  // 35
  virtual bool IsReadyToRender() const { return true; }                                 // 36
  // The first initialisation after creation (the classes' hooks call it).
  virtual void OnCreated(uint32_t time, const CMovementInit& init);

  // Stores the type id and writes its mask into OBJECT_FIELD_TYPE (fatal above 7).
  void SetTypeID(uint32_t typeId);
  // The GUID the object was created under: the table key. Values blocks may rewrite
  // the GUID words; the key and the class never change.
  uint64_t GetGUID() const { return m_guidKey; }
  uint32_t GetTypeID() const { return m_typeID; }
  uint32_t GetTypeMask() const { return ObjectTypeMaskOf(m_typeID); }
  bool IsA(uint32_t typeMask) const { return (GetTypeMask() & typeMask) == typeMask; }
  bool IsDisabled() const { return m_objectFlags & OBJFLAG_DISABLED; }
  bool IsReenabling() const { return m_objectFlags & OBJFLAG_REENABLING; }
  bool IsCreated() const { return m_objectFlags & OBJFLAG_CREATED; }
  bool IsModelLoaded() const { return m_objectFlags & OBJFLAG_MODEL_LOADED; }
  bool IsObjectLocked() const { return m_objectFlags & OBJFLAG_LOCKED; }
  bool IsReleasePending() const { return m_objectFlags & OBJFLAG_RELEASE_PENDING; }
  void SetFlag(uint32_t flag, bool on) { m_objectFlags = on ? (m_objectFlags | flag) : (m_objectFlags & ~flag); }
  uint32_t GetFieldWords() const { return m_fieldWords; }
  float GetRenderScale() const { return m_scaleFactor * m_renderScale; }

  // Into the world and out of it (nothing while the manager has its create flag or
  // there is no world); the transform passed to the entity.
  void Activate();
  void Deactivate();
  void UpdateWorldTransform();
  // Takes over the caller's reference; the object leaves the world and enters it
  // again with a model.
  void SetModel(HMODEL model);
  bool RefreshModelFullyLoaded();
  void UpdateModelHeight(HMODEL model);
  // Fade toward alpha over durationMs (0: at the next frame).
  void SetTargetAlpha(uint8_t alpha, uint32_t durationMs);
  void StartScaleTransition(float oldScale);
  void UpdateScaleTransition();

  // Animation requests. Request flag bit 0 starts the animation's main sequence
  // (else a variation by frequency); bits 1-3 are the model's mode; bit 3 (8) is
  // added while the object has not been seen. An id beyond the type's list is
  // refused with a message naming modelName. 1 when the model took the request.
  int32_t PlayAnimation(HMODEL model, uint32_t animation, uint32_t requestFlags, const char* modelName);
  int32_t PlayObjectAnimation(HMODEL model, uint32_t animation, uint32_t objectId, uint32_t requestFlags,
                              const char* modelName);
  bool IsAnimationOutOfRange(uint32_t animation) const;
  bool RequestMode(uint32_t animation, uint32_t requestFlags, const char* modelName, uint32_t* mode) const;
  // The animation's name in the object's list ("" beyond it).
  const char* GetAnimationName(uint32_t animation) const;
  void SetObjectFlag(HMODEL model, uint32_t objectId, bool on);
  // Model diagnostics as system messages; name null means the object's model file.
  void ReportMissingSequence(uint32_t animation, const char* name) const;
  void ReportMissingItem(const char* kind, uint32_t index, const char* name) const;
  void ReportMissingAttachmentID(uint32_t id, const char* name) const;
  void ReportNoAnimation(uint32_t animation, const char* name) const;
  // The name after its last backslash (the model file when null, "<unknown model>"
  // without one).
  const char* GetModelShortName(const char* name) const;

  // Highlights: 0 the player's target, 1 the object under the cursor; a type
  // beyond them is ignored.
  void AddHighlight(uint32_t type);
  void RemoveHighlight(uint32_t type);
  // The model placed for this frame: the world matrix made relative to the camera
  // (nothing while the manager has its create flag, or without a model).
  void UpdateCameraRelativePosition();
  void SetModelWorldTransform(const NQuorrel::C44Matrix& cameraRelative);

  // From the storage.
  uint32_t* m_obj = nullptr;
  uint32_t* m_objSaved = nullptr;
  uint32_t m_typeID = 0;
  uint32_t m_fieldWords = 0;  // TotalFields of the class (856 or 222 for players)
  bool m_activePlayer = false;
  uint32_t m_heapHandle = 0;
  uint64_t m_guidKey = 0;

  // The manager's hash chain and lists.
  CGObject_C* m_hashNext = nullptr;
  TSLink<CGObject_C> m_linkA;  // visible list, or its type's waiting list
  TSLink<CGObject_C> m_linkB;  // re-enable list
  // Per-object change-handler lists, one per field word (allocated on first use).
  CMirrorHandlerList* m_fieldHandlers = nullptr;
  uint32_t m_valuesSerial = 0;  // the last update message that read the object's values

  float m_scaleFactor = 1.0f;
  float m_renderScale = 1.0f;
  uint32_t m_scaleChangeTick = 0;
  float m_scaleChangeFrom = 1.0f;
  HMODEL m_model = nullptr;
  uint32_t m_highlightBits = 0;
  float m_modelHeight = 1.0f;
  void* m_worldEntity = nullptr;
  uint32_t m_objectFlags = 0;
  uint32_t m_fadeStartTick = 0;
  uint32_t m_fadeDuration = 0;
  uint8_t m_alpha = 0;
  uint8_t m_fadeFromAlpha = 0;
  uint8_t m_fadeToAlpha = 0;
  uint8_t m_alphaCap = 255;
};

struct ObjLinkA {
  static TSLink<CGObject_C>* Link(CGObject_C* node, int32_t) { return &node->m_linkA; }
};
struct ObjLinkB {
  static TSLink<CGObject_C>* Link(CGObject_C* node, int32_t) { return &node->m_linkB; }
};
typedef TSList<CGObject_C, ObjLinkA> CGObjectListA;
typedef TSList<CGObject_C, ObjLinkB> CGObjectListB;
