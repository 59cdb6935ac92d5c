#include "CGContainer_C.h"

#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"

CGContainer_C::CGContainer_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGItem_C(storage, time, init),
      m_cont(m_item + ITEM_NUM_WORDS),
      m_contSaved(m_objSaved + MirrorWords(ID_ITEM, false)) {
  // The server's count may exceed the 20 GUIDs the fields hold.
  uint32_t slots = m_cont[CONTAINER_WORD_NUM_SLOTS];
  if (slots > CONTAINER_MAX_SLOTS)
    ObjectClientLogProtocol("container 0x%016llX: %u slots, %u kept", static_cast<unsigned long long>(GetGUID()), slots,
                            CONTAINER_MAX_SLOTS);
  m_bag.Init(slots < CONTAINER_MAX_SLOTS ? slots : CONTAINER_MAX_SLOTS, m_cont + CONTAINER_WORD_SLOT_1, GetGUID(),
             false);
}

// A bag back in range brings back the items waiting in its slots.
void CGContainer_C::Reenable() {
  CGItem_C::Reenable();
  for (uint32_t slot = 0; slot < m_bag.NumSlots(); ++slot)
    if (uint64_t guid = m_bag.SlotGUID(slot)) ClntObjMgrRememberObject(guid);
}
