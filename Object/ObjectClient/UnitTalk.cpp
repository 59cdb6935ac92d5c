// Speaking units: the chat line's talk animation, an NPC text's queue of up to four
// timed emotes, and the emote state the server sets.
#include "UnitTalk.h"
#include "DBClient.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "SErr.h"
#include "UnitAnimationCalls.h"

namespace {

// Stored as the emote of entry 0, this marks the whole queue as idle. An emote of 0 marks a single
// entry as played or empty.
const uint32_t kIdle = 0xFFFFFFFFu;
const EmotesRec* s_talkEmotes[UNIT_TALK_ANIMS];

}  // namespace

void UnitTalkAnimsInitialize() {
  // Walked from the last row to the first: a row walked later replaces an earlier one.
  static const uint32_t kFlags[UNIT_TALK_ANIMS] = {0x8, 0x10, 0x20, 0x40, 0x100};
  for (const EmotesRec*& rec : s_talkEmotes) rec = nullptr;
  for (int32_t i = g_emotesDB.GetNumRecords() - 1; i >= 0; --i) {
    const EmotesRec* rec = g_emotesDB.GetRecordByIndex(i);
    for (uint32_t index = 0; index < UNIT_TALK_ANIMS; ++index) {
      // A row serves at most one talk animation, that of the lowest index whose flag it has: a row
      // with 0x8 and 0x10 is taken for index 0 and not for 1.
      if (!(uint32_t(rec->m_col2) & kFlags[index])) continue;
      s_talkEmotes[index] = rec;
      break;
    }
  }
}

const EmotesRec* UnitTalkAnimEmote(uint32_t index) { return index < UNIT_TALK_ANIMS ? s_talkEmotes[index] : nullptr; }

void CGUnit_C::PlayTalkAnim(uint32_t index) {
  BRASK_VALIDATE(index < UNIT_TALK_ANIMS, "talkAnim < TALKANIM_NUMTALKANIMS");
  const EmotesRec* rec = s_talkEmotes[index];
  if (!rec || (m_move.m_flags & MOVEFLAG_SWIMMING) || GetStandState() == 3) return;
  UnitAnimPlay(*this, uint32_t(rec->m_col1));
}

void CGUnit_C::PlayTalkAnims(const uint32_t (*delayAndEmote)[2], uint32_t count) {
  m_talkQueue[0][0] = kIdle;
  uint32_t copied = 0;
  for (uint32_t i = 0; i < count && copied < 4; ++i) {
    const EmotesRec* rec = g_emotesDB.GetRecord(int32_t(delayAndEmote[i][1]));
    // Unknown emotes and those with a nonzero column 3 take no queue entry, so later ones move up.
    if (!rec || rec->m_col3 != 0) continue;
    m_talkQueue[copied][0] = delayAndEmote[i][1];
    // The input pairs are delay then emote, while the queue holds emote then time.
    m_talkQueue[copied][1] = delayAndEmote[i][0];
    ++copied;
  }
  if (copied < 4) m_talkQueue[copied][0] = 0;
  // The first entry alone gets an absolute time. Later ones keep their relative delays until
  // UpdateTalkQueue plays the entry before them.
  m_talkQueue[0][1] += MovementNow();
}

int32_t CGUnit_C::GetCurrentTalkEntry() const {
  if (m_talkQueue[0][0] == kIdle) return -1;
  for (int32_t i = 0; i < 4; ++i)
    if (m_talkQueue[i][0]) return i;
  return -1;
}

void CGUnit_C::UpdateTalkQueue() {
  if (m_talkQueue[0][0] == kIdle) return;
  int32_t entry = GetCurrentTalkEntry();
  if (entry < 0) {
    m_talkQueue[0][0] = kIdle;
    return;
  }
  uint32_t now = MovementNow();
  // The signed difference keeps the comparison right when the millisecond clock wraps.
  if (int32_t(m_talkQueue[entry][1] - now) > 0) return;
  const EmotesRec* rec = g_emotesDB.GetRecord(int32_t(m_talkQueue[entry][0]));
  uint32_t animation = rec ? uint32_t(rec->m_col1) : 0;
  if (rec) UnitAnimPlay(*this, animation);
  m_talkQueue[entry][0] = 0;
  // The next delay counts from the end of this animation plus half a second. Played at 10000 with
  // a duration of 2000, a following delay of 1000 becomes 13500. Without a record the duration
  // counts as 0.
  if (entry < 3 && m_talkQueue[entry + 1][0])
    m_talkQueue[entry + 1][1] += now + (rec ? UnitAnimDuration(*this, animation) : 0) + 500;
  else
    m_talkQueue[0][0] = kIdle;
}

void CGUnit_C::OnEmoteStateChanged(uint32_t oldEmote) {
  m_timedEmote = 0;
  if (const EmotesRec* rec = g_emotesDB.GetRecord(int32_t(oldEmote))) UnitAnimStop(*this, uint32_t(rec->m_col1));
  UnitAnimUpdateBase(*this);
}

void CGUnit_C::PlayEmoteState() {
  if (const EmotesRec* rec = g_emotesDB.GetRecord(int32_t(m_obj[UNIT_NPC_EMOTESTATE]))) {
    // The server's emote state wins and cancels the timed emote, which therefore does not come
    // back when the state ends.
    m_timedEmote = 0;
    UnitAnimPlay(*this, uint32_t(rec->m_col1));
  } else if (m_timedEmote && int32_t(m_timedEmote - MovementNow()) > 0 && m_timedEmoteAnim < 170) {
    UnitAnimPlay(*this, m_timedEmoteAnim);
  } else {
    UnitAnimPlay(*this, 0);
  }
}
