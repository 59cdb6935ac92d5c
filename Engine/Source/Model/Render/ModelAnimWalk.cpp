/*
 * Tells the child walk whether an instance is loaded and which attachment points show.
 */
#include "Model/Render/ModelAnimWalk.h"

#include "Model/Anim/Anim.h"
#include "SErr.h"

CModelUnique* ModelAnimTarget(HMODEL model) {
  BRASK_VALIDATE(model, "modelptr");
  return ModelFromHandle(model)->Unique();
}

bool ModelAttachmentVisible(CModelComplex* unique, uint32_t point) {
  if (!unique->m_anim) return true;
  if (point >= unique->attachmentVisible.Count()) return AnimObjectIsVisible(unique->m_anim, point) != 0;
  uint8_t& known = unique->attachmentVisible[point];
  // Bit 0 means asked and bit 1 means shown, so 3 is visible and 1 hidden.
  if (!(known & 1)) known = AnimObjectIsVisible(unique->m_anim, point) ? 3 : 1;
  return (known & 2) != 0;
}
