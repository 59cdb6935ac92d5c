// The script methods that describe the mail window's items: the one attached to the
// letter being written, and the one a letter of the inbox carries.
#include "CGItem_C.h"
#include "FrameScriptApi.h"
#include "MailInfo.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "TooltipScriptInternal.h"

// SetSendMailItem() -> 1 or nil.
int TooltipScript_SetSendMailItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  const uint64_t guid = MailInboxSendItem();
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  if (!object || !object->IsA(TYPEMASK_ITEM)) {
    FrameScriptApi_PushNil(L);
    return 1;
  }
  const CGItem_C* item = static_cast<CGItem_C*>(object);
  FrameScriptApi_PushFlag(L, tooltip->BuildItem(int32_t(item->GetEntryID()), guid, guid, false, false, false, false));
  return 1;
}

// SetInboxItem(index) -> 1 or nil.
int TooltipScript_SetInboxItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "Usage: SetInboxItem(index)");
  const int64_t index = int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2))) - 1;
  MAILINBOXITEM letter;
  if (index < 0 || !MailInboxLetter(uint32_t(index), &letter)) {
    FrameScriptApi_PushNil(L);
    return 1;
  }
  tooltip->ClearItemDetails();
  tooltip->m_itemEnchants[0] = letter.enchantment;
  tooltip->m_itemCharges = letter.charges;
  tooltip->m_itemPropertySeed = letter.propertySeed;
  tooltip->m_itemRandomProperty = letter.randomProperty;
  FrameScriptApi_PushFlag(L, tooltip->BuildItem(letter.itemId, 0, 0, false, false, true, false));
  return 1;
}
