// libFuzzer harness of the panels' server messages and files: quests, gossip, the quest log, the party,
// loot, buffs, pings and the maps. Its families are the
// panel libraries' files of this fuzzer (PanelFuzzFamily.h); the frame is PanelFuzzFrame.cpp.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include "PanelFuzzFamily.h"

const char* PanelFuzzName() { return "PanelMessagesFuzz"; }
