// libFuzzer harness of the game sound's tables: every input is rows of the client
// tables the object sounds, voice macros, error speech and water sounds build from
// (a row count byte per table, then 32-bit columns), loaded as client tables and
// built by their builders, then read by lookups and plays with the input's
// remaining bytes as arguments; the voice lines are read for the object mirror's
// active player, whose race and sex bytes each input sets. The sound device is not
// started, so a play ends at its definition lookup after the tables were read. Any crash, hang, sanitizer
// report or allocation beyond the limit is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ClientDBRead.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "FuzzActivePlayer.h"
#include "FuzzBytes.h"
#include "FuzzOsFiles.h"
#include "KdbcWriter.h"
#include "ObjectFields.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceObject.h"
#include "Sound/SoundInterfaceVoice.h"
#include "Sound/SoundInterfaceWater.h"

namespace {

const uint32_t kMaxRows = 16;
const uint64_t kPlayer = 1;
// Ids past a byte's range reach the tables' caps; larger ones only slow the loader.
const uint32_t kIdMask = 0x3FFF;

class Input : public FuzzBytes {
public:
  using FuzzBytes::FuzzBytes;
};

// Replaces the table with up to kMaxRows rows from the input; texts are empty.
template <class T>
void LoadRows(KelClientDB<T>* table, Input* in) {
  KdbcWriter writer(T::kColumnKinds);
  uint32_t rows = in->Byte() % (kMaxRows + 1);
  for (uint32_t r = 0; r < rows; ++r) {
    writer.Row();
    for (size_t c = 0; c < writer.Kinds().size(); ++c) {
      if (writer.Kinds()[c] == 's')
        writer.Str("");
      else if (writer.Kinds()[c] == 'b')
        writer.U8(in->Byte());
      else
        writer.U32(c == 0 ? in->Word() & kIdMask : in->Word());
    }
  }
  FuzzTableReplace(table, writer);
}

// Weapon subclasses 0..3 (3 the bare hand): a checked table, not outside data here.
void LoadWeapons() {
  KdbcWriter classes(ItemClassRec::kColumnKinds);
  KdbcWriter subclasses(ItemSubClassRec::kColumnKinds);
  for (int32_t sub = -1; sub < 4; ++sub) {
    KdbcWriter& w = sub < 0 ? classes : subclasses;
    w.Row();
    for (size_t c = 0; c < w.Kinds().size(); ++c) {
      if (w.Kinds()[c] == 's')
        w.Str("");
      else if (sub < 0)
        w.I32(c == 0 ? 2 : c == 2 ? 1 : 0);
      else
        w.I32(c == 0 ? 2 : c == 1 ? sub : c == 4 && sub == 3 ? 4 : 0);
    }
  }
  KdbcWriter::Bytes a = classes.Build(), b = subclasses.Build();
  CClientDBFile fa(a.data(), a.size()), fb(b.data(), b.size());
  g_itemClassDB.LoadFrom(&fa);
  g_itemSubClassDB.LoadFrom(&fb);
  ClientDBCheckWeapons(g_itemClassDB, g_itemSubClassDB);
}

// The active player, made while the race table holds its race with a display for
// both sexes (the update builder's look); the inputs' race tables replace it after.
void StartPlayer() {
  objfuzz::StartMirror();
  KdbcWriter races(ChrRacesRec::kColumnKinds);
  races.Row();
  for (size_t c = 0; c < races.Kinds().size(); ++c) {
    if (races.Kinds()[c] == 's')
      races.Str("");
    else if (races.Kinds()[c] == 'b')
      races.U8(0);
    else
      races.U32(c == 0 ? TEST_PLAYER_RACE : c == 4 || c == 5 ? TEST_PLAYER_DISPLAY : 0);
  }
  FuzzTableReplace(&g_chrRacesDB, races);
  objfuzz::CreateActivePlayer(kPlayer);
}

// The server's update of the player's UNIT_FIELD_BYTES_0 (race, sex in bytes 0 and 2).
void SetPlayerBytes(uint32_t bytes) {
  const testupdate::Bytes values = testupdate::Values(kPlayer, {{UNIT_FIELD_BYTES_0, bytes}});
  const testupdate::Bytes message = testupdate::Message(169, testupdate::Update({values}, false));
  objfuzz::Dispatch(169, message.b.data() + 2, message.b.size() - 2);
}

// Everything the start-up and the last input built, so that the leak check at exit
// sees only real leaks.
void Teardown() {
  SoundObjectTablesDestroy();
  SoundInterfaceDestroyFootstepCache();
  objfuzz::StopMirror();
  ConsoleCommandDestroy();
}

void Start() {
  // The settings are saved at the teardown: into a private home.
  FuzzStartOsFiles("SoundTableFuzz");
  ConsoleCommandInitialize();
  SoundInterfaceRegisterCVars();
  CVar_Register("EnableErrorSpeech", "error speech", 0, "1", nullptr, 7, false, 0);
  LoadWeapons();
  StartPlayer();
  atexit(Teardown);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  SetPlayerBytes(in.Word());
  LoadRows(&g_materialDB, &in);
  LoadRows(&g_weaponImpactSoundsDB, &in);
  LoadRows(&g_weaponSwingSounds2DB, &in);
  LoadRows(&g_sheatheSoundLookupsDB, &in);
  LoadRows(&g_terrainTypeSoundsDB, &in);
  LoadRows(&g_terrainTypeDB, &in);
  LoadRows(&g_footstepTerrainLookupDB, &in);
  LoadRows(&g_chrRacesDB, &in);
  LoadRows(&g_soundCharacterMacroLinesDB, &in);
  LoadRows(&g_vocalUISoundsDB, &in);
  SoundImpactTableBuild();
  SoundSwingTableBuild();
  SoundSheathTableBuild();
  SoundInterfaceBuildFootstepCache();
  VoiceMacrosBuildTable();
  SoundInterfaceLoadVocalErrorSounds(in.Word(), in.Word());
  // The water sounds by liquid type and speed.
  LoadRows(&g_soundWaterTypeDB, &in);
  SoundWaterLoadRecords();
  const NQuorrel::C3Vector here(0, 0, 0);
  while (in.More()) {
    uint8_t info[3] = {in.Byte(), in.Byte(), in.Byte()};
    uint8_t other[3] = {in.Byte(), in.Byte(), in.Byte()};
    bool flag = in.Byte() & 1;
    uint32_t value = in.Word();
    switch (in.Byte() % 9) {
      case 0: SoundInterfacePlayWeaponImpactSound(flag ? nullptr : info, value, flag, here); break;
      case 1: SoundInterfacePlayParrySound(info, other, flag, here); break;
      case 2: SoundInterfacePlaySwingSound(value, flag, here, flag); break;
      case 3: SoundInterfacePlaySheathSound(info, flag, here); break;
      case 4: SoundInterfacePlayFootstepSound(int32_t(value), here, int32_t(in.Word()), flag, flag); break;
      case 5: SoundInterfacePlaySoundEntryAt(int32_t(value), here); break;
      case 6: VoiceMacrosPickFile(value); break;
      case 7: VoiceMacrosPlay(kPlayer, value, int32_t(in.Word())); break;
      default: SoundInterfacePlayErrorSpeech(value & 0x3, in.Word()); break;
    }
  }
  return 0;
}
