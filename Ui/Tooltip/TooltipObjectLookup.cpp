// The builders' view of the objects they show: the object manager's objects by GUID.
#include "CGObject_C.h"
#include "ObjectMgrClient.h"
#include "TooltipContentInternal.h"

CGObject_C* TooltipFindObject(uint64_t guid) {
  return guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
}

uint32_t TooltipTypeMask(uint64_t guid) {
  const CGObject_C* object = TooltipFindObject(guid);
  // 0 stands for no object, which TooltipIsA relies on.
  return object ? object->GetTypeMask() : 0;
}

bool TooltipIsA(uint64_t guid, uint32_t typeMask) {
  const uint32_t mask = TooltipTypeMask(guid);
  // Every requested bit must be set: mask 9 passes for 8 but not for 10. The leading test keeps a
  // missing object from matching a typeMask of 0.
  return mask && (mask & typeMask) == typeMask;
}

uint32_t TooltipWord(uint64_t guid, uint32_t index) {
  const CGObject_C* object = TooltipFindObject(guid);
  // The index counts 32-bit words. One past the object's fields reads as 0, the same as a field
  // holding 0.
  return object && index < object->GetFieldWords() ? object->m_obj[index] : 0;
}
