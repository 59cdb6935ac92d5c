/*
 * Turns the server's gossip messages into the state the scripts read. A gossip message is read
 * whole into s_incoming, copied into g_gossip, and then GossipShowText picks and stores the
 * greeting and signals the window to show. When the text record is not cached yet, that last step
 * stops early and OnTextArrived runs it again. Opening and closing both go through GossipSetNpc,
 * which keeps g_gossip.npc in step with the NPC interaction. The message handlers work between
 * GossipInfoInitialize and GossipInfoShutdown.
 */
#include "GossipInfo.h"

#include "Base/CDataStoreReader.h"
#include "ChatFrame.h"
#include "ConsoleOutput.h"
#include "DBCacheInstances.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GossipInfoInternal.h"
#include "MinimapPOI.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "QuestTextParser.h"
#include "SStr.h"

GOSSIPSTATE g_gossip;

namespace {

enum : uint32_t {
  GOSSIP_EVENT_SHOW = 268,
  GOSSIP_EVENT_CLOSED = 269,
};

#define GOSSIP_POI_NAME_CHARS 64u
#define GOSSIP_POI_INDEX 1u
#define GOSSIP_MAX_EMOTES 3u

// The message being read lands here first: a cut message leaves the window as it was.
GOSSIPSTATE s_incoming;

// Resets the two lists and nothing else: npc, textId and the greeting stay. An empty option is
// marked by id -1, an empty quest by id 0.
void ClearLists(GOSSIPSTATE* state) {
  for (GOSSIPOPTION& option : state->options) {
    option.id = -1;
    option.icon = 0;
    option.text[0] = 0;
  }
  for (GOSSIPQUEST& quest : state->quests) quest = GOSSIPQUEST{};
}

// Returns false when the message ends early. The counts come back as the server sent them, not
// limited to the tables, so the caller can tell that a list was cut.
bool ReadMessage(CDataStore* msg, GOSSIPSTATE* out, uint32_t* optionCount, uint32_t* questCount) {
  CDataStoreReader in(msg);
  ClearLists(out);
  out->npc = in.U64();
  out->textId = in.U32();
  *optionCount = in.U32();
  // Options past the table are read and left out.
  char spare[GOSSIP_TEXT_BYTES];
  // With 20 options the first 16 are stored and 4 go to the spare buffer; they must still be read,
  // or the quest count would be taken from the middle of an option. The Ok test ends the loop on a
  // failed read, whatever the count claims.
  for (uint32_t i = 0; i < *optionCount && in.Ok(); ++i) {
    GOSSIPOPTION* option = i < GOSSIP_MAX_OPTIONS ? &out->options[i] : nullptr;
    const uint32_t id = in.U32();
    const uint32_t icon = in.U32();
    in.Text(option ? option->text : spare, GOSSIP_TEXT_BYTES);
    if (option && in.Ok()) {
      option->id = int32_t(id);
      option->icon = icon;
    }
  }
  *questCount = in.U32();
  char spareTitle[GOSSIP_TITLE_BYTES];
  // Slots 0 to 6 can be filled. Slot 7 keeps id 0, which is where the readers of the list stop.
  for (uint32_t i = 0; i < *questCount && in.Ok(); ++i) {
    GOSSIPQUEST* quest = i < GOSSIP_MAX_QUESTS ? &out->quests[i] : nullptr;
    const uint32_t id = in.U32();
    const uint32_t status = in.U32();
    const uint32_t level = in.U32();
    in.Text(spareTitle, GOSSIP_TITLE_BYTES);
    // The message carries status before level, while the struct holds level before status, so the
    // values change places here.
    if (quest && in.Ok()) {
      *quest = GOSSIPQUEST{id, level, status, {}};
      SStrCopy(quest->title, spareTitle, sizeof(quest->title));
    }
  }
  return in.Ok();
}

int32_t OnGossipMessage(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint32_t options = 0, quests = 0;
  if (!ReadMessage(msg, &s_incoming, &options, &quests)) {
    ObjectClientLogProtocol("Message ID %d: cut gossip message dropped", int(msgId));
    return 1;
  }
  if (options > GOSSIP_MAX_OPTIONS || quests > GOSSIP_MAX_QUESTS)
    ObjectClientLogProtocol("Message ID %d: gossip lists cut to %u options and %u quests", int(msgId),
                            GOSSIP_MAX_OPTIONS, GOSSIP_MAX_QUESTS);
  // The NPC is set before the text is looked up, because GossipShowText and OnTextArrived both
  // work from g_gossip.npc.
  GossipSetNpc(s_incoming.npc);
  ClearLists(&g_gossip);
  g_gossip.textId = s_incoming.textId;
  for (uint32_t i = 0; i < GOSSIP_MAX_OPTIONS; ++i) g_gossip.options[i] = s_incoming.options[i];
  for (uint32_t i = 0; i < GOSSIP_QUEST_SLOTS; ++i) g_gossip.quests[i] = s_incoming.quests[i];
  // Comes last: with a cached text the show event fires inside this call, and the scripts may read
  // the lists at once.
  GossipShowText();
  return 1;
}

int32_t OnGossipComplete(void*, NETMESSAGE, uint32_t, CDataStore*) {
  GossipSetNpc(0);
  return 1;
}

// Puts a named point on the minimap. It is independent of the conversation and leaves g_gossip
// alone.
int32_t OnGossipPOI(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  CDataStoreReader in(msg);
  const uint32_t flags = in.U32();
  const float x = in.F32();
  const float y = in.F32();
  const uint32_t icon = in.U32();
  const uint32_t data = in.U32();
  char name[GOSSIP_POI_NAME_CHARS];
  in.Text(name, sizeof(name));
  if (!in.Ok()) {
    ObjectClientLogProtocol("Message ID %d: cut gossip point dropped", int(msgId));
    return 1;
  }
  MinimapSetPOI(GOSSIP_POI_INDEX, int32_t(flags), x, y, int32_t(icon), int32_t(data), name);
  return 1;
}

int32_t OnTextArrived(uint32_t, const uint64_t* guid, uintptr_t, int32_t found) {
  // An answer for a conversation that has ended or moved on changes nothing.
  if (!guid || *guid != g_gossip.npc || !g_gossip.npc) return 0;
  // The second GossipShowText call looks up the current textId again. A text that cannot be had
  // closes the conversation.
  if (found)
    GossipShowText();
  else
    GossipSetNpc(0);
  return 0;
}

}  // namespace

void GossipShowText() {
  const uint64_t npcGuid = g_gossip.npc;
  const NPCText* record = g_npcTextCache.GetRecord(int32_t(g_gossip.textId), &npcGuid, OnTextArrived, 0);
  // Not cached yet: nothing is shown now, and OnTextArrived carries on when the answer comes.
  if (!record) return;
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  CGObject_C* npc = npcGuid ? ClntObjMgrObjectPtr(npcGuid, __FILE__, __LINE__) : nullptr;
  if (!player || !npc) return;
  CGUnit_C* unit = npc->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(npc) : nullptr;
  // The sex is the third byte of the field: 0x00010203 gives 1, female, and any value but 1 counts
  // as male. An object that is not a unit has no such field, so it uses the male column if the
  // first alternative has a text there, else the female one.
  uint32_t sex = 0;
  if (unit)
    sex = ((unit->m_obj[UNIT_FIELD_BYTES_0] >> 16) & 0xFF) == 1 ? 1 : 0;
  else
    sex = record->m_text[0][0] ? 0 : 1;
  const int32_t chosen = GossipChooseText(record, sex, QuestTextRandomOneToTwo());
  if (chosen < 0) {
    ConsoleWrite("Missing gossip text!", ERROR_COLOR);
    GossipSetNpc(0);
    return;
  }
  if (unit) {
    uint32_t emotes[GOSSIP_MAX_EMOTES][2];
    uint32_t count = 0;
    // The emote list ends at the first id of 0 or after three entries. Each pair handed on is
    // delay first, then emote id.
    while (count < GOSSIP_MAX_EMOTES && record->m_emoteId[chosen][count]) {
      emotes[count][0] = record->m_emoteDelay[chosen][count];
      emotes[count][1] = record->m_emoteId[chosen][count];
      ++count;
    }
    if (count) unit->PlayTalkAnims(emotes, count);
  }
  char work[GOSSIP_TEXT_BYTES];
  // Tokens are replaced before the garbling, so that the text put in for them is garbled along
  // with the rest.
  ParseQuestText(record->m_text[chosen][sex], work, sizeof(work), player->m_guid, false);
  int32_t skill = 0;
  const uint32_t language = record->m_language[chosen];
  if (!player->GetKnownLanguage(language, &skill)) skill = 0;
  ChatGarbleText(language, skill, work, g_gossip.text, sizeof(g_gossip.text), false);
  // Signalled after the text is stored, since GetGossipText returns whatever g_gossip.text holds.
  FrameScript_SignalEvent(GOSSIP_EVENT_SHOW);
}

// Adds up the weights of the alternatives that have a text for this sex, then walks them again
// until the running sum reaches the drawn share. With weights 1 and 3 a draw of 1.75 gives r =
// 0.25, and 0.25 * 4 = 1 is reached by the first; a draw of 1.25 gives 3, reached by the second.
int32_t GossipChooseText(const NPCText* record, uint32_t sex, float oneToTwo) {
  float total = 0.0f;
  for (uint32_t i = 0; i < NUM_NPCTEXT_OPTIONS; ++i)
    if (record->m_text[i][sex]) total += record->m_weight[i];
  // Turns [1, 2) into (0, 1]. At r = 1 the target is the full total, which the last alternative
  // reaches.
  const float r = 2.0f - oneToTwo;
  float sum = 0.0f;
  for (uint32_t i = 0; i < NUM_NPCTEXT_OPTIONS; ++i) {
    if (!record->m_text[i][sex]) continue;
    sum += record->m_weight[i];
    // The test for a positive sum matters when all weights are 0: 0 <= 0 would hold, yet nothing
    // may be picked.
    if (r * total <= sum && sum > 0.0f) return int32_t(i);
  }
  return -1;
}

// The icon number is the table index, so the order of the names is fixed: 1 is vendor, 10 is
// auctioneer, 11 and above fall back.
const char* GossipOptionTypeName(uint32_t icon) {
  static const char* const kNames[] = {"gossip", "vendor",   "taxi",   "trainer",      "healer",    "binder",
                                       "banker", "petition", "tabard", "battlemaster", "auctioneer"};
  // Icons the table does not name show as plain talk.
  return icon < sizeof(kNames) / sizeof(kNames[0]) ? kNames[icon] : kNames[0];
}

void GossipSetNpc(uint64_t npc) {
  if (npc) {
    // Runs before the new GUID is stored, because ending a running interaction can close this
    // window and set npc to 0.
    NpcInteractionSet(npc, NPC_INTERACTION_DISTANCE_SQ);
    g_gossip.npc = npc;
    return;
  }
  // The GUID goes first: ending the interaction asks the windows to close again.
  const uint64_t old = g_gossip.npc;
  g_gossip.npc = 0;
  FrameScript_SignalEvent(GOSSIP_EVENT_CLOSED);
  // A nested close finds npc already 0, so it signals the event but does not end the interaction
  // again, and the recursion stops.
  if (old) NpcInteractionEndIfGuid(old);
}

uint64_t GossipGetNpc() { return g_gossip.npc; }

void GossipInfoInitialize() {
  GameUISetMessageHandler(SMSG_GOSSIP_MESSAGE, OnGossipMessage, nullptr);
  GameUISetMessageHandler(SMSG_GOSSIP_COMPLETE, OnGossipComplete, nullptr);
  GameUISetMessageHandler(SMSG_GOSSIP_POI, OnGossipPOI, nullptr);
}

void GossipInfoShutdown() {
  GameUIClearMessageHandler(SMSG_GOSSIP_MESSAGE);
  GameUIClearMessageHandler(SMSG_GOSSIP_COMPLETE);
  GameUIClearMessageHandler(SMSG_GOSSIP_POI);
}

void GossipInfoEnterWorld() {}

void GossipInfoLeaveWorld() {
  // Closes first, so the closed event fires while the lists are still filled; they are emptied
  // afterwards.
  GossipSetNpc(0);
  ClearLists(&g_gossip);
  g_gossip.text[0] = 0;
  g_gossip.textId = 0;
}
