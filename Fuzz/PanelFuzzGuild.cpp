// The panels' fuzzer families "guild" (the roster through its handler, the petition
// window's entry points fed signer lists of any length) and "battle" (the duel and
// battlefield messages through their handlers); after each input the windows'
// script functions read what was kept.
#include <cstdint>
#include <vector>

#include "BattlePanelsInstall.h"
#include "FrameScript.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GuildPanelsInstall.h"
#include "GuildPanelsTestJoins.h"
#include "Net/Opcodes.h"
#include "PanelFuzzFamily.h"
#include "PetitionInfo.h"

namespace {

const GAMEUIMODULE kModules[] = {GAMEUIMODULE_GUILD, GAMEUIMODULE_PETITIONS, GAMEUIMODULE_DUELS,
                                 GAMEUIMODULE_BATTLEFIELD};
const GAMEUISCRIPTMODULE kScripts[] = {GAMEUISCRIPT_GUILD, GAMEUISCRIPT_PETITIONS, GAMEUISCRIPT_DUELS,
                                       GAMEUISCRIPT_BATTLEFIELDS};
// The first input byte modulo 8 indexes this table, so 13 gives 5, SMSG_BATTLEFIELD_LIST.
// Reordering the entries changes what saved inputs mean.
const uint32_t kBattleMessages[] = {SMSG_DUEL_REQUESTED,  SMSG_DUEL_OUTOFBOUNDS, SMSG_DUEL_INBOUNDS,
                                    SMSG_DUEL_COMPLETE,   SMSG_DUEL_WINNER,      SMSG_BATTLEFIELD_LIST,
                                    SMSG_BATTLEFIELD_WIN, SMSG_BATTLEFIELD_LOSE};

// The loops run from 0 to the count plus one, so with three members the indices 0 to 4 are read,
// one beyond the list at either end.
const char kGuildReads[] =
    "SetGuildRosterShowOffline(1) SortGuildRoster('zone') SortGuildRoster('online') "
    "for i = 0, GetNumGuildMembers() + 1 do GetGuildRosterInfo(i) GetGuildRosterLastOnline(i) end "
    "GuildControlSetRank(12) GuildControlGetRankFlags() GuildControlGetRankName(11) GetGuildRosterMOTD() "
    "GetPetitionInfo() for i = 0, GetNumPetitionNames() + 1 do GetPetitionNameInfo(i) end CanSignPetition()";
const char kBattleReads[] =
    "for i = 0, GetNumBattlefields() + 1 do GetBattlefieldInfo(i) SetSelectedBattlefield(i) end "
    "GetSelectedBattlefield() JoinBattlefield(1) AcceptDuel()";

// Runs once per process. The recording hooks go in before any module's initialize or enterWorld,
// so that handlers set there land in the table PanelFuzzDeliver searches.
void SetUp() {
  static bool s_ready = false;
  if (s_ready) return;
  s_ready = true;
  PanelFuzzStartScripts();
  PanelFuzzRecordHandlers();
  GuildPanelsTestInstall();
  BattlePanelsInstall();
  // A module may leave an entry point null, here as in EnterWorld and LeaveWorld; such a module is
  // skipped.
  for (GAMEUIMODULE module : kModules)
    if (GameUIModule(module).initialize) GameUIModule(module).initialize();
  for (GAMEUISCRIPTMODULE script : kScripts) GameUIScriptModule(script).registerFunctions();
}

void EnterWorld() {
  for (GAMEUIMODULE module : kModules)
    if (GameUIModule(module).enterWorld) GameUIModule(module).enterWorld();
}

void LeaveWorld() {
  for (GAMEUIMODULE module : kModules)
    if (GameUIModule(module).leaveWorld) GameUIModule(module).leaveWorld();
}

// The low bit of the first byte chooses the path: odd sends the rest as a roster message, even
// reads it as petition signers.
void RunGuild(const uint8_t* data, size_t size) {
  SetUp();
  if (size == 0) return;
  EnterWorld();
  std::vector<uint8_t> body(data + 1, data + size);
  if (data[0] & 1) {
    PanelFuzzDeliver(SMSG_GUILD_ROSTER, body.data(), body.size());
  } else {
    // Signers as many as the data holds, the count as the data claims.
    std::vector<uint64_t> signers;
    std::vector<uint32_t> values;
    // Each signer takes eight little-endian bytes and a shorter tail is dropped: a 20-byte body
    // gives two signers. The list stops at 400.
    for (size_t at = 0; at + 8 <= body.size() && signers.size() < 400; at += 8) {
      uint64_t guid = 0;
      for (size_t i = 0; i < 8; ++i) guid |= uint64_t(body[at + i]) << (8 * i);
      signers.push_back(guid);
      // Keeps the guid's low 32 bits.
      values.push_back(uint32_t(guid));
    }
    // The first byte is even on this path and is passed whatever the list holds: 200 with a
    // 16-byte body goes in beside two signers.
    PetitionSetup(0x4000000000000001ull, data[0]);
    PetitionSetSigners(uint32_t(signers.size()), signers.data(), values.data());
    // Adds a signer already in the list, to exercise a duplicate; an empty list has no first
    // element to read.
    if (!signers.empty()) PetitionAddSigner(0x4000000000000001ull, signers[0]);
  }
  // The reads come before LeaveWorld, while the modules still hold what this input gave them.
  FrameScript_ExecuteText(kGuildReads, "PanelFuzzGuild");
  LeaveWorld();
}

// A one-byte input delivers an empty body. The delivery's result is ignored, so the script reads
// run even when no handler is recorded.
void RunBattle(const uint8_t* data, size_t size) {
  SetUp();
  if (size == 0) return;
  EnterWorld();
  PanelFuzzDeliver(kBattleMessages[data[0] % (sizeof(kBattleMessages) / sizeof(kBattleMessages[0]))], data + 1,
                   size - 1);
  FrameScript_ExecuteText(kBattleReads, "PanelFuzzBattle");
  LeaveWorld();
}

// Families are picked by their place in name order, so renaming one can change which family an
// input's first byte selects.
const bool s_guild = PanelFuzzRegister("guild", RunGuild);
const bool s_battle = PanelFuzzRegister("battle", RunBattle);

}  // namespace
