// CGCorpse_C: a player's corpse. It lies dressed in the items it wore, along the
// slope under it (or in the drowned pose in deep water), and becomes the race's
// skeleton once claimed; the owner's interface is told where its corpse lies.
// Main thread only.
#pragma once

#include <cstdint>

#include "CGObject_C.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

// Corpse words, counted from the first word after the 6 object words.
#define CORPSE_WORD_OWNER 0u
#define CORPSE_WORD_FACING 2u
#define CORPSE_WORD_POS_X 3u
#define CORPSE_WORD_DISPLAY_ID 6u
#define CORPSE_WORD_ITEM 7u
#define CORPSE_WORD_BYTES_1 26u
#define CORPSE_WORD_BYTES_2 27u
#define CORPSE_WORD_GUILD 28u
#define CORPSE_WORD_FLAGS 29u
#define CORPSE_NUM_WORDS 30u
#define CORPSE_FLAG_CLAIMED 0x1u

class CGCorpse_C : public CGObject_C {
public:
  CGCorpse_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init);
  ~CGCorpse_C() override;

  void Disable() override;
  void Reenable() override;
  NQuorrel::C3Vector GetPosition() const override;
  bool GetPositionOut(NQuorrel::C3Vector* out) const override;
  float GetFacing() const override;
  NQuorrel::C3Vector GetUpVector() const override { return m_groundNormal; }
  const char* GetModelFileName() const override;
  void RenderSelectionCircle() override;
  bool CheckModelLoaded() override;
  void GetWorldMatrix(NQuorrel::C44Matrix* out) const override;
  int32_t UpdateModelPosition(uint32_t flags) override;
  bool IsSelectable() const override { return !IsClaimed(); }
  void Use() override {}
  void OnCreated(uint32_t time, const CMovementInit& init) override;

  uint32_t Word(uint32_t word) const { return m_corpse[word]; }
  bool IsClaimed() const { return m_corpse[CORPSE_WORD_FLAGS] & CORPSE_FLAG_CLAIMED; }
  uint64_t GetOwnerGUID() const { return uint64_t(m_corpse[CORPSE_WORD_OWNER]) | uint64_t(m_corpse[1]) << 32; }
  // The FactionTemplate of the corpse's race (0 without a race row).
  uint32_t GetRaceFactionTemplate() const;
  // CORPSE_FIELD_FLAGS changed: the body fades out and the skeleton replaces it.
  void OnClaimed();
  void UpdateGroundNormal();
  void UpdatePose();
  void UpdateSelectionRadius();

  uint32_t* m_corpse = nullptr;       // the corpse words of the block
  uint32_t* m_corpseSaved = nullptr;  // their mirror
  void* m_charComponent = nullptr;    // the body's character component, none once claimed
  NQuorrel::C3Vector m_groundNormal = NQuorrel::C3Vector(0.0f, 0.0f, 1.0f);
  bool m_submerged = false;
  float m_selectionRadius = 0.0f;
};

// The model file of a corpse's data block: the skeleton once claimed, else the
// display's model; "NoName" (with a message) for missing rows.
const char* CorpseModelFileName(const uint32_t* data);
// The claim handler, from entering the world to leaving it.
void CorpseInitialize();
void CorpseShutdown();
