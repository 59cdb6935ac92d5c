// CGContainer_C: a bag the player can carry. Its slots are its update fields, so the
// bag always shows the server's latest GUIDs; the slot count is read once, at
// construction, and never exceeds the 20 GUIDs the fields hold. Main thread only.
#pragma once

#include <cstdint>

#include "CGBag_C.h"
#include "CGItem_C.h"

// Container words, counted from the first word after the object and item words.
#define CONTAINER_WORD_NUM_SLOTS 0u
#define CONTAINER_WORD_SLOT_1 2u
#define CONTAINER_NUM_WORDS 42u
#define CONTAINER_MAX_SLOTS 20u

class CGContainer_C : public CGItem_C {
public:
  CGContainer_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init);

  // Back in range: the items of its slots come back with it.
  void Reenable() override;
  CGBag_C* GetBag() const override { return const_cast<CGBag_C*>(&m_bag); }

  uint32_t* m_cont = nullptr;       // the container words of the block
  uint32_t* m_contSaved = nullptr;  // their mirror
  CGBag_C m_bag;
};
