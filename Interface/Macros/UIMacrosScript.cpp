// The macros' script functions. Indexes are 1-based positions in the name order.
#include "CursorContents.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameXMLValues.h"
#include "SStr.h"
#include "UIMacros.h"

namespace {

const char kIconFolder[] = "Interface\\Icons\\";

// The 0-based position a 1-based script index names; false below 1.
bool Position(lua_State* L, int index, uint32_t* position) {
  // Index 1 gives position 0. Zero and negative numbers are refused before the unsigned
  // conversion, which would turn them into huge positions; *position is then left unwritten.
  int32_t n = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index));
  if (n < 1) return false;
  *position = uint32_t(n - 1);
  return true;
}

// Null both for an index below 1 and for one beyond the last macro, so callers need a single
// check.
MACRONODE* MacroAt(lua_State* L, int index) {
  uint32_t position = 0;
  return Position(L, index, &position) ? UIMacrosGetByIndex(position) : nullptr;
}

// A number is the flag itself (truncated), a string a boolean word; anything else 0.
int32_t LocalArgument(lua_State* L, int index) {
  // The exact type decides, so the string "1" is read as a boolean word and not as a number. A
  // missing argument ends up as 0, a synchronised macro.
  FRAMESCRIPTTYPE type = FrameScriptApi_Type(L, index);
  if (type == FRAMESCRIPT_TYPE_NUMBER) return FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index));
  if (type == FRAMESCRIPT_TYPE_STRING) return FrameXML_StringToBool(FrameScriptApi_ToString(L, index)) ? 1 : 0;
  return 0;
}

// The icon list's name at a 1-based script index, or null outside it.
const char* IconArgument(lua_State* L, int index) {
  // Building here lets an index be resolved even if no script has asked for the icon count yet.
  // The returned name still belongs to the icon list and must not be freed by the caller.
  UIMacrosBuildIconList();
  uint32_t position = 0;
  return Position(L, index, &position) ? UIMacrosIconName(position) : nullptr;
}

// Null stands for "not given", which UIMacrosEdit takes as "keep this field".
const char* OptionalString(lua_State* L, int index) {
  return FrameScriptApi_IsString(L, index) ? FrameScriptApi_ToString(L, index) : nullptr;
}

int Script_CreateMacro(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsNumber(L, 2))
    FrameScript_RaiseError("Usage: CreateMacro(name, icon, body, local)");
  UIMacrosCreate(FrameScriptApi_ToString(L, 1), IconArgument(L, 2), OptionalString(L, 3), LocalArgument(L, 4));
  return 0;
}

int Script_SaveMacros(lua_State*) {
  UIMacrosSave();
  return 0;
}

int Script_GetNumMacros(lua_State* L) {
  FrameScriptApi_PushNumber(L, UIMacrosCount());
  return 1;
}

// Returns name, icon path, body and local flag. The count is four in both branches, with four nils
// when the index names no macro, so a script can unpack the result the same way.
int Script_GetMacroInfo(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScript_RaiseError("Usage: GetMacroInfo(index)");
  const MACRONODE* macro = MacroAt(L, 1);
  if (!macro) {
    for (int i = 0; i < 4; ++i) FrameScriptApi_PushNil(L);
    return 4;
  }
  FrameScriptApi_PushString(L, macro->m_name);
  if (macro->m_icon[0]) {
    // sizeof(kIconFolder) counts the folder's 16 characters and its terminator, so the longest
    // icon name (255 characters) still fits uncut.
    char texture[sizeof(kIconFolder) + MACRO_ICON_SIZE];
    SStrPrintf(texture, sizeof(texture), "%s%s", kIconFolder, macro->m_icon);
    FrameScriptApi_PushString(L, texture);
  } else {
    FrameScriptApi_PushNil(L);
  }
  FrameScriptApi_PushString(L, macro->m_body);
  FrameScriptApi_PushFlag(L, macro->m_local);
  return 4;
}

int Script_DeleteMacro(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScript_RaiseError("Usage: DeleteMacro(index)");
  // The index is only a place in the name order, so the macro is resolved first and its lasting id
  // is passed on.
  if (const MACRONODE* macro = MacroAt(L, 1)) UIMacrosDelete(macro->m_id);
  return 0;
}

int Script_EditMacro(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScript_RaiseError("Usage: EditMacro(index, name, icon, body, local)");
  const MACRONODE* macro = MacroAt(L, 1);
  if (!macro) return 0;
  // A missing icon argument and an index outside the icon list both give null and so keep the
  // present icon. The local flag has no such "keep" value: leaving it out passes 0.
  const char* icon = FrameScriptApi_IsNumber(L, 3) ? IconArgument(L, 3) : nullptr;
  UIMacrosEdit(macro->m_id, OptionalString(L, 2), icon, OptionalString(L, 4), LocalArgument(L, 5));
  return 0;
}

int Script_GetNumMacroIcons(lua_State* L) {
  UIMacrosBuildIconList();
  FrameScriptApi_PushNumber(L, UIMacrosIconCount());
  return 1;
}

// Reads the icon list as it stands and does not build it, so GetNumMacroIcons has to be called
// first; on an unbuilt list every index gives an empty string.
int Script_GetMacroIconInfo(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScript_RaiseError("Usage: GetMacroIconInfo(index)");
  uint32_t position = 0;
  const char* name = Position(L, 1, &position) ? UIMacrosIconName(position) : nullptr;
  // Starts empty so that an index without a name pushes "" and not nil, unlike the icon of
  // GetMacroInfo.
  char texture[sizeof(kIconFolder) + MACRO_ICON_SIZE] = "";
  if (name && *name) SStrPrintf(texture, sizeof(texture), "%s%s", kIconFolder, name);
  FrameScriptApi_PushString(L, texture);
  return 1;
}

int Script_PickupMacro(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScript_RaiseError("Usage: PickupMacro(index)");
  // The cursor receives the id, which stays right even if the name order changes while the macro
  // is being carried.
  if (const MACRONODE* macro = MacroAt(L, 1)) CursorPickupMacro(uint32_t(macro->m_id));
  return 0;
}

int Script_GetMacroIndexByName(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScript_RaiseError("Usage: GetMacroIndexByName(name)");
  // Adding 1 turns position 0 into index 1, and the -1 of an unknown name into 0, which is no
  // valid index.
  FrameScriptApi_PushNumber(L, UIMacrosGetIndexByName(FrameScriptApi_ToString(L, 1)) + 1);
  return 1;
}

// Registering and unregistering both walk this table, so a function added here is covered by both.
const FrameScript_Method s_functions[] = {
    {"CreateMacro", Script_CreateMacro},           {"SaveMacros", Script_SaveMacros},
    {"GetNumMacros", Script_GetNumMacros},         {"GetMacroInfo", Script_GetMacroInfo},
    {"DeleteMacro", Script_DeleteMacro},           {"EditMacro", Script_EditMacro},
    {"GetNumMacroIcons", Script_GetNumMacroIcons}, {"GetMacroIconInfo", Script_GetMacroIconInfo},
    {"PickupMacro", Script_PickupMacro},           {"GetMacroIndexByName", Script_GetMacroIndexByName},
};

}  // namespace

void UIMacrosRegisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_RegisterFunction(f.name, f.method);
}

void UIMacrosUnregisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_UnregisterFunction(f.name);
}
