#include "CGItem_C.h"

#include "ObjectFields.h"

CGItem_C::CGItem_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGObject_C(storage, time, init),
      m_item(m_obj + OBJECT_FIELD_WORDS),
      m_itemSaved(m_objSaved + MirrorWords(0, false)) {}
CGItem_C::~CGItem_C() {}
void CGItem_C::Disable() { CGObject_C::Disable(); }
bool CGItem_C::GetNameColor(uint32_t* out) const { return CGObject_C::GetNameColor(out); }
void CGItem_C::Use() {}
const char* CGItem_C::GetName() const { return nullptr; }
uint32_t CGItem_C::GetPageTextID() const { return 0; }
void CGItem_C::OnCreated(uint32_t time, const CMovementInit& init) { CGObject_C::OnCreated(time, init); }
const ItemStats_C* CGItem_C::GetRecord() const { return nullptr; }
void CGItem_C::OnRecordAvailable() {}
uint32_t CGItem_C::GetItemClass() const { return 0; }
uint32_t CGItem_C::GetItemSubClass() const { return 0; }
uint32_t CGItem_C::GetDisplayID() const { return 0; }
uint32_t CGItem_C::GetInventoryType() const { return 0; }
uint32_t CGItem_C::GetMaterial() const { return 0; }
uint32_t CGItem_C::GetAttachKind() const { return 0; }
bool CGItem_C::CanGoInSlot(int32_t) const { return false; }
bool CGItem_C::HasUseSpell() const { return false; }
uint32_t CGItem_C::GetUseSpell() const { return 0; }
bool CGItem_C::IsFlaggedOrEnchanted() const { return false; }
int32_t CGItem_C::GetEnchantVisual() const { return 0; }
void CGItem_C::SetExpiration(int32_t) {}
uint32_t CGItem_C::GetExpirationRemaining() const { return 0; }
void CGItem_C::SetEnchantExpiration(int32_t, int32_t) {}
uint32_t CGItem_C::GetEnchantExpirationRemaining(int32_t) const { return 0; }
void CGItem_C::OnEnchantmentChanged() {}
const char* CGItem_C::GetInventoryIcon() const { return ItemGetInventoryIcon(GetDisplayID()); }
bool UseItem(CGItem_C*, bool) { return false; }
void ConfirmBindOnUse() {}
void ItemGetName(char* out, uint32_t outChars, int32_t, int32_t) {
  if (outChars) out[0] = '\0';
}
void ObjectGetName(const CGObject_C*, char* out, uint32_t outChars) {
  if (outChars) out[0] = '\0';
}
const char* ItemGetInventoryIcon(uint32_t) { return "INV_Misc_QuestionMark"; }
uint32_t ClientDBMaterialFlagBit0(uint32_t) { return 0; }
void ItemInitialize() {}
void ItemShutdown() {}
