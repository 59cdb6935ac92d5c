#include "CGContainer_C.h"

#include "ObjectFields.h"

CGContainer_C::CGContainer_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGItem_C(storage, time, init), m_cont(m_item + ITEM_NUM_WORDS), m_contSaved(m_objSaved + MirrorWords(1, false)) {
  uint32_t slots = m_cont[CONTAINER_WORD_NUM_SLOTS];
  m_bag.Init(slots < CONTAINER_MAX_SLOTS ? slots : CONTAINER_MAX_SLOTS, m_cont + CONTAINER_WORD_SLOT_1, GetGUID(),
             false);
}
void CGContainer_C::Reenable() { CGItem_C::Reenable(); }
