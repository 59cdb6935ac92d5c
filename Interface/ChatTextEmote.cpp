// Text emotes (SMSG_TEXT_EMOTE): the line of an EmotesText variant chosen by who
// sent it, at whom and the sender's sex, held back like chat until the sender's
// name is known and the world is entered.
#include "BTPLArray.h"
#include "Base/CDataStore.h"
#include "ChatFrame.h"
#include "ChatFrameInternal.h"
#include "ConsoleOutput.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "GameUIFormat.h"
#include "GameUINames.h"
#include "ObjectMgrClient.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// Shows incoming text emotes, or keeps them until they can be shown. ChatOnTextEmote reads the
// message and either calls DisplayTextEmote or queues an entry whose held flag says what it waits
// for: 0 for the sender's name, 1 for the world to be entered. ChatTextEmoteNameArrived and
// ChatTextEmoteEnterWorld walk the shared list in order of arrival, display what is ready and
// discard it.
struct PENDINGTEXTEMOTE {
  uint64_t sender;
  uint32_t emote;
  // Owned copy, freed by Discard.
  char* target;
  int32_t held;
};

// Variant bits of an EmotesText row.
const uint32_t kTargetIsPlayer = 1;
const uint32_t kSenderIsPlayer = 2;
const uint32_t kNoTarget = 4;
const uint32_t kSenderFemale = 8;

TSGrowableArray<PENDINGTEXTEMOTE*> s_pendingTextEmotes;

void Discard(uint32_t index);

void Queue(uint64_t sender, uint32_t emote, const char* target, int32_t held) {
  if (s_pendingTextEmotes.Count() >= CHAT_MOST_PENDING) {
    ConsoleWriteFormat("Too many text emotes held back: the oldest dropped");
    // Makes room before adding, so the list never grows past CHAT_MOST_PENDING. Index 0 is the
    // oldest entry.
    Discard(0);
  }
  PENDINGTEXTEMOTE* p = new PENDINGTEXTEMOTE{sender, emote, SStrDup(target, __FILE__, __LINE__), held};
  *s_pendingTextEmotes.New() = p;
}

void Discard(uint32_t index) {
  SMemFree(s_pendingTextEmotes[index]->target, __FILE__, __LINE__, 0);
  delete s_pendingTextEmotes[index];
  // Closes the gap by shifting, which keeps the order of arrival.
  for (uint32_t i = index + 1; i < s_pendingTextEmotes.Count(); ++i)
    s_pendingTextEmotes[i - 1] = s_pendingTextEmotes[i];
  s_pendingTextEmotes.SetCount(s_pendingTextEmotes.Count() - 1);
}

const char* VariantText(const EmotesTextRec* rec, uint32_t variant) {
  // The mask keeps the index within the 16 combinations of the four variant bits.
  const EmotesTextDataRec* data = g_emotesTextDataDB.GetRecord(rec->m_col3[variant & 15]);
  if (!data) return nullptr;
  const char* text = data->m_col1[g_currentLocale >= 0 && g_currentLocale < 8 ? g_currentLocale : 0];
  // An empty text counts as missing, so the caller goes on to its next candidate.
  return text && *text ? text : nullptr;
}

}  // namespace

void DisplayTextEmote(uint64_t sender, uint32_t emote, const char* target) {
  BRASK_ASSERT(target);
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  const char* senderName = ChatFrameNameOf(sender);
  const EmotesTextRec* rec = g_emotesTextDB.GetRecord(int32_t(emote));
  if (!player || !senderName || !rec) return;
  const char* playerName = ChatFrameNameOf(player);
  uint32_t variant = 0;
  if (sender == player)
    variant |= kSenderIsPlayer;
  else if (playerName && !SStrCmp(target, playerName))
    variant |= kTargetIsPlayer;
  if (!*target) variant |= kNoTarget;
  uint32_t race = 0, sex = 0;
  // If the lookup fails, the bit stays clear and the text for other senders is used.
  if (GameUINameRaceSex(sender, nullptr, &race, &sex) && sex == 1) variant |= kSenderFemale;
  // A female sender aiming at the player has variant 9 (8 + 1). The candidates are then 9, 1, 12
  // and 4: first the exact text, then without the sex, then the same pair as if there were no
  // target.
  uint32_t fallback = (variant & ~kTargetIsPlayer) | kNoTarget;
  const uint32_t candidates[] = {variant, variant & ~kSenderFemale, fallback, fallback & ~kSenderFemale};
  const char* text = nullptr;
  for (uint32_t c : candidates) {
    if ((text = VariantText(rec, c))) break;
  }
  if (!text) return;
  // Texts come from the installation's tables: used as formats only when they fit.
  char line[CHAT_TEXT_SIZE];
  if (sender == player)
    GameUIFormat(line, sizeof(line), text, "S", target);
  else if (variant & kTargetIsPlayer)
    GameUIFormat(line, sizeof(line), text, "S", senderName);
  else
    GameUIFormat(line, sizeof(line), text, "SS", senderName, target);
  ChatFrameSignalChatEvent(line, CHAT_TEXT_EMOTE, senderName, 0, nullptr, nullptr, nullptr);
}

int32_t ChatOnTextEmote(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  uint64_t sender = 0;
  uint32_t emote = 0;
  char target[128];
  msg->Get64(sender).Get32(emote);
  ChatFrameReadCutString(msg, target, sizeof(target));
  if (!msg->IsRead()) {
    ConsoleWriteFormat("Bad SMSG_TEXT_EMOTE: dropped");
    msg->Reset();
    return 1;
  }
  // A known name with the world not yet entered is queued as held, because
  // ChatTextEmoteNameArrived passes over held entries.
  bool known = ChatFrameNameOf(sender) != nullptr;
  if (known && !ChatFrameIsHolding())
    DisplayTextEmote(sender, emote, target);
  else
    Queue(sender, emote, target, known ? 1 : 0);
  return 1;
}

void ChatTextEmoteNameArrived(uint64_t guid) {
  for (uint32_t i = 0; i < s_pendingTextEmotes.Count();) {
    PENDINGTEXTEMOTE* p = s_pendingTextEmotes[i];
    if (p->held || p->sender != guid) {
      ++i;
    } else if (!ChatFrameNameOf(guid)) {
      // The answer brought no name, so there is nothing left to wait for. Discard moves the next
      // entry to i, hence no increment.
      Discard(i);
    } else if (ChatFrameIsHolding()) {
      // From now on the entry waits for ChatTextEmoteEnterWorld.
      p->held = 1;
      ++i;
    } else {
      DisplayTextEmote(p->sender, p->emote, p->target);
      Discard(i);
    }
  }
}

void ChatTextEmoteEnterWorld() {
  for (uint32_t i = 0; i < s_pendingTextEmotes.Count();) {
    PENDINGTEXTEMOTE* p = s_pendingTextEmotes[i];
    if (!p->held) {
      ++i;
      continue;
    }
    // Cleared before the name check, so an entry whose name is missing goes back to waiting for
    // ChatTextEmoteNameArrived.
    p->held = 0;
    if (!ChatFrameNameOf(p->sender)) {
      ++i;
      continue;
    }
    DisplayTextEmote(p->sender, p->emote, p->target);
    Discard(i);
  }
}

// Removes from the end, so no entry has to be shifted.
void ChatTextEmoteShutdown() {
  while (s_pendingTextEmotes.Count()) Discard(s_pendingTextEmotes.Count() - 1);
}

uint32_t ChatTextEmotePendingCount() { return s_pendingTextEmotes.Count(); }
