// GM tickets, bug reports and suggestions, and portraits from picture files.
#include "Base/CDataStore.h"
#include "ChatFrame.h"
#include "ClientServices/SupportInfo.h"
#include "DBClient.h"
#include "FrameScriptApi.h"
#include "GameErrors.h"
#include "GameUIScriptRows.h"
#include "GameUIServices.h"
#include "ObjectMgrClient.h"
#include "Portrait.h"
#include "SStr.h"
#include "ScriptActions.h"
#include "SimpleFrameRegistry.h"

using namespace scriptaction;

namespace {

const uint32_t kErrTicketNoText = 327;
const uint32_t kChatSystem = 9;
// Counts the terminating zero, hence 511 characters of text.
const uint32_t kTicketTextSize = 512;

// The ticket's category and text (cut to 511 characters); false when nothing is to
// be sent (no active player, or an empty text).
bool TicketArguments(lua_State* L, SCRIPTUSAGE usage, uint8_t* category, char text[kTicketTextSize]) {
  // The arguments are checked before the player, so a wrong call raises its usage error even when
  // there is no player to send for.
  if (!FrameScriptApi_IsNumber(L, 1) || !FrameScriptApi_IsString(L, 2)) ScriptUsageError(L, usage);
  if (!ClntObjMgrGetActivePlayerIfPresent()) return false;
  *category = uint8_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)) - 1);
  SStrCopy(text, FrameScriptApi_ToString(L, 2), kTicketTextSize);
  // An empty text tells the player why nothing was sent; a missing player ends the call without a
  // message.
  if (!*text) {
    DisplayGameError(kErrTicketNoText);
    return false;
  }
  return true;
}

// Shared by the bug, suggestion and note reports, which differ in kind (0, 1, 2) and in the two
// messages. The outcome goes to the chat, and the script gets no value back.
int Report(lua_State* L, uint32_t kind, const char* done, const char* failed) {
  // An argument that is not a string is handed on as null, which keeps it distinct from an empty
  // text.
  const char* text = FrameScriptApi_IsString(L, 1) ? FrameScriptApi_ToString(L, 1) : nullptr;
  const char* extra = FrameScriptApi_IsString(L, 2) ? FrameScriptApi_ToString(L, 2) : nullptr;
  bool sent = ClientServices_BuildSupportInfo(kind, text, extra);
  AddChatMessage(sent ? done : failed, kChatSystem, nullptr, 0, nullptr, nullptr, nullptr);
  return 0;
}

}  // namespace

int Script_GetGMTicket(lua_State*) {
  if (ClntObjMgrGetActivePlayerIfPresent()) Send(CMSG_GMTICKET_GETTICKET);
  return 0;
}

int Script_NewGMTicket(lua_State* L) {
  uint8_t category = 0;
  char text[kTicketTextSize];
  if (!TicketArguments(L, SCRIPTUSAGE_NEWGMTICKET, &category, text)) return 0;
  // Starts as zeros because the answer of Position is not tested here; the ticket is sent either
  // way.
  float xyz[3] = {};
  Position(ClntObjMgrGetActivePlayerIfPresent(), xyz);
  CDataStore msg;
  // The order of the Put calls is the message layout: opcode, category, x, y, z, the text, then a
  // fixed string. The category is one below the script's number, so type 1 goes out as 0.
  msg.Put32(uint32_t(CMSG_GMTICKET_CREATE)).Put8(category).PutFloat(xyz[0]).PutFloat(xyz[1]).PutFloat(xyz[2]);
  msg.PutString(text).PutString("Reserved for future use");
  // Comes after the last Put and before the send.
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

// Takes the same arguments as a new ticket but sends only the category and text, with no position
// and no fixed string.
int Script_UpdateGMTicket(lua_State* L) {
  uint8_t category = 0;
  char text[kTicketTextSize];
  if (!TicketArguments(L, SCRIPTUSAGE_UPDATEGMTICKET, &category, text)) return 0;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_GMTICKET_UPDATETEXT)).Put8(category).PutString(text);
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

int Script_DeleteGMTicket(lua_State*) {
  if (ClntObjMgrGetActivePlayerIfPresent()) Send(CMSG_GMTICKET_DELETETICKET);
  return 0;
}

// Needs no active player, unlike fetching or deleting a ticket.
int Script_GetGMStatus(lua_State*) {
  Send(CMSG_GMTICKET_SYSTEMSTATUS);
  return 0;
}

int Script_GetGMTicketCategories(lua_State* L) {
  int32_t count = g_gMTicketCategoryDB.GetNumRecords();
  // The number of results follows the table's size, so stack room is asked for before the first
  // push.
  if (!FrameScriptApi_CheckStack(L, count)) return 0;
  for (int32_t i = 0; i < count; ++i) {
    const char* name = g_gMTicketCategoryDB.GetRecordByIndex(i)->m_col1[Locale()];
    // A record without a name still pushes an empty string; skipping it would shift the later
    // names and make the returned count wrong.
    FrameScriptApi_PushString(L, name ? name : "");
  }
  return count;
}

int Script_ReportBug(lua_State* L) { return Report(L, 0, "Bug submitted", "Bug submission failed"); }

int Script_ReportSuggestion(lua_State* L) {
  return Report(L, 1, "Suggestion submitted", "Suggestion submission failed");
}

int Script_ReportNote(lua_State* L) { return Report(L, 2, "Note submitted", "Note submission failed"); }

// Wrong arguments are ignored here rather than raising a usage error, and so is a texture name the
// registry does not find.
int Script_SetPortraitToTexture(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsString(L, 2)) return 0;
  CSimpleTexture* texture = SimpleFrameRegistry_FindTexture(FrameScriptApi_ToString(L, 1), 0);
  if (texture) PortraitSetFromFile(texture, FrameScriptApi_ToString(L, 2));
  return 0;
}
