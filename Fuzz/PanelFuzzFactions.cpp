// The commerce fuzzer's family "factions": the reputation window's three server
// messages (the faction list, a faction made visible, standing changes) from the
// input's records, then its script functions with the body's numbers. Each input
// is a run of records: a selector byte, a u16 length and the body. The faction
// table holds three rows (one outside the list). Any crash or sanitizer report is a
// fault; the module's state is emptied after each input.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "KdbcWriter.h"
#include "Net/Opcodes.h"
#include "PanelFuzzFamily.h"
#include "ReputationInfo.h"

namespace {

const uint32_t kOpcodes[] = {SMSG_INITIALIZE_FACTIONS, SMSG_SET_FACTION_VISIBLE, SMSG_SET_FACTION_STANDING};

void LoadFactions() {
  KdbcWriter rows(FactionRec::kColumnKinds);
  const int32_t kRows[][2] = {{6101, 0}, {6102, 63}, {6103, 64}};
  for (const auto& r : kRows) {
    rows.Row().I32(r[0]).I32(r[1]);
    for (int i = 0; i < 12; ++i) rows.I32(i % 4 == 0 ? 1 : 0);
    for (int i = 0; i < 8; ++i) rows.Str(r[0] == 6101 ? "Zeta" : "Alpha");
    rows.I32(0);
  }
  KdbcWriter::Bytes bytes = rows.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  g_factionDB.LoadFrom(&file);
}

void SetUp() {
  static bool s_ready = false;
  if (s_ready) return;
  s_ready = true;
  PanelFuzzStartScripts();
  LoadFactions();
  PanelFuzzRecordHandlers();
  ReputationInfoInitialize();
  ReputationInfoRegisterScriptFunctions();
  FrameScript_ExecuteText("FACTION_STANDING_INCREASED = '%s up %d' FACTION_STANDING_DECREASED = '%s %s %d %n'",
                          "PanelFuzzFactions");
}

void Run(const uint8_t* data, size_t size) {
  SetUp();
  for (size_t at = 0; at + 3 <= size;) {
    const uint8_t choice = data[at];
    const size_t length = std::min<size_t>(size_t(data[at + 1]) | size_t(data[at + 2]) << 8, size - at - 3);
    std::vector<uint8_t> body(data + at + 3, data + at + 3 + length);
    at += 3 + length;
    if (choice % 4 < 3) {
      const uint32_t opcode = kOpcodes[choice % 4];
      MESSAGE_HANDLER handler = PanelFuzzHandler(opcode);
      if (!handler) continue;
      // A written store of its own, not a borrowed body.
      CDataStore msg;
      if (!body.empty()) msg.PutData(body.data(), uint32_t(body.size()));
      msg.Finalize();
      handler(nullptr, NETMESSAGE(opcode), 0, &msg);
    } else {
      const std::string n = std::to_string(int32_t(PanelFuzzWord(body.data(), body.size(), 0)));
      const std::string calls = "GetNumFactions() GetFactionInfo(" + n + ") FactionToggleAtWar(" + n +
                                ") GetFactionInfo(1) FactionToggleAtWar(1)";
      FrameScript_ExecuteText(calls.c_str(), "PanelFuzzFactions");
    }
  }
  // Reset: every standing 0, nothing visible.
  ReputationState() = REPUTATIONSTATE{};
  ReputationInfoEnterWorld();
}

const bool s_registered = PanelFuzzRegister("factions", Run);

}  // namespace
