// Inventory icons: the icon name of an item display, kept by display id while the
// world is entered (".TGA" names are kept in their ".QEP" form).
#include <cstdio>

#include "BTPLHash.h"
#include "CGItem_C.h"
#include "DBClient.h"
#include "SMem.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"

namespace {

const char kQuestionMark[] = "INV_Misc_QuestionMark";

struct INVENTORYART : TSHashObject<INVENTORYART, HASHKEY_NONE> {
  char* m_name;
};

// The table lives for the whole process; its entries only while in the world.
TSHashTable<INVENTORYART, HASHKEY_NONE> s_inventoryArt;
bool s_inventoryTexturesShutdown = true;

void FreeName(INVENTORYART* art) {
  if (art->m_name) SMemFree(art->m_name, __FILE__, __LINE__);
  art->m_name = nullptr;
}

const char* Store(uint32_t displayId, const char* name) {
  INVENTORYART* art = s_inventoryArt.Ptr(displayId);
  if (!art) art = s_inventoryArt.New(displayId);
  FreeName(art);
  if (name[0]) art->m_name = SSTR_DUP(name);
  return art->m_name;
}

}  // namespace

const char* ItemGetInventoryIcon(uint32_t displayId) {
  // Scripts may ask outside the world: they get the question mark, nothing cached.
  if (s_inventoryTexturesShutdown) return kQuestionMark;
  if (const INVENTORYART* art = s_inventoryArt.Ptr(displayId))
    if (art->m_name) return art->m_name;
  const ItemDisplayInfoRec* display = g_itemDisplayInfoDB.GetRecord(int32_t(displayId));
  const char* icon = display ? display->m_col5 : nullptr;
  if (icon && icon[0]) {
    char other[260];
    if (TextureFileKind(icon) == 1) {
      TextureOtherFileName(icon, 1, other, sizeof(other));
      icon = other;
    }
    if (const char* stored = Store(displayId, icon)) return stored;
  }
  SysMsgPrintf(SYSMSG_ERROR, SYSMSG_CAT_WORLD, "NOINVENTORYICON|%d", int32_t(displayId));
  return kQuestionMark;
}

void ItemIconsEnterWorld() { s_inventoryTexturesShutdown = false; }

void ItemIconsLeaveWorld() {
  s_inventoryTexturesShutdown = true;
  while (INVENTORYART* art = s_inventoryArt.Head()) {
    FreeName(art);
    s_inventoryArt.Delete(art);
  }
}
