// The builders' questions of an object beyond the game interface's own view of the mirror.
#include "CGObject_C.h"
#include "TooltipContentInternal.h"

bool TooltipIsA(uint64_t guid, uint32_t typeMask) {
  const uint32_t mask = GameUIObjectTypeMask(guid);
  return mask && (mask & typeMask) == typeMask;
}

uint32_t TooltipWord(uint64_t guid, uint32_t index) {
  const CGObject_C* object = GameUIObject(guid);
  return object && index < object->GetFieldWords() ? object->m_obj[index] : 0;
}
