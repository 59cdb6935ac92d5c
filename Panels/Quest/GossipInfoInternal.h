// The gossip module's state, shared by its message handlers and script functions.
#pragma once

#include <cstdint>

struct NPCText;

#define GOSSIP_TEXT_BYTES 2048u
#define GOSSIP_TITLE_BYTES 64u
#define GOSSIP_MAX_OPTIONS 16u
// The quest table has 8 slots; the last stays empty and ends the list.
#define GOSSIP_MAX_QUESTS 7u
#define GOSSIP_QUEST_SLOTS 8u

struct GOSSIPOPTION {
  char text[GOSSIP_TEXT_BYTES];
  int32_t id;  // -1: an empty slot
  uint32_t icon;
};

struct GOSSIPQUEST {
  uint32_t id;  // 0 ends the list
  uint32_t level;
  uint32_t status;  // 3 and 4: taken by the player
  char title[GOSSIP_TITLE_BYTES];
};

struct GOSSIPSTATE {
  uint64_t npc;
  uint32_t textId;
  char text[GOSSIP_TEXT_BYTES];
  GOSSIPOPTION options[GOSSIP_MAX_OPTIONS];
  GOSSIPQUEST quests[GOSSIP_QUEST_SLOTS];
};

extern GOSSIPSTATE g_gossip;

// Looks the NPC's text up (waiting for it when not cached), picks an alternative,
// fills the text in and fires GOSSIP_SHOW.
void GossipShowText();
// The alternative of the record for the sex (0 male, 1 female) that a draw in [1, 2)
// picks by weight; -1 when none has text and weight.
int32_t GossipChooseText(const NPCText* record, uint32_t sex, float oneToTwo);
// The option type name of an icon ("gossip" for an icon the table lacks).
const char* GossipOptionTypeName(uint32_t icon);
// Whether a quest status puts the quest in the active list.
inline bool GossipQuestIsActive(uint32_t status) { return status == 3 || status == 4; }
