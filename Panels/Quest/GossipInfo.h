// The NPC conversation: the greeting text chosen from the NPC's texts, its options
// (services) and the quests it offers or awaits, filled by the server's gossip
// messages and answered to the scripts by the gossip functions. Main thread only.
#pragma once

#include <cstdint>

// Life-cycle hooks: the three gossip messages' handlers; leaving the world closes
// the conversation and empties its lists.
void GossipInfoInitialize();
void GossipInfoShutdown();
void GossipInfoEnterWorld();
void GossipInfoLeaveWorld();
void GossipInfoRegisterScriptFunctions();
void GossipInfoUnregisterScriptFunctions();

// Opens the conversation with npc (the NPC interaction begins, nothing fires), or
// with 0 closes it: GOSSIP_CLOSED fires on every close, also when none was open.
void GossipSetNpc(uint64_t npc);
// The NPC of the open conversation (0 for none).
uint64_t GossipGetNpc();
