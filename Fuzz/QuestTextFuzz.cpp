// libFuzzer harness of the text unit: the subject tokens, a spell description's
// tokens, the chat target tokens and drunk speech over arbitrary text into buffers of
// 1 to 2,048 bytes. The first two bytes give the buffer size, the third picks the
// parser (and the subject, the restore flag or the slur's strength), the rest is the
// text. The output is an exact-size buffer: a write past it shows up as an overflow,
// and an unterminated result ends the run. The interface's templates include ones an
// add-on might write (asking for strings where numbers come).
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ClientDBRead.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FuzzOsFiles.h"
#include "GameUIServices.h"
#include "KdbcWriter.h"
#include "ObjectFields.h"
#include "ObjectFuzzMirror.h"
#include "QuestTextParser.h"
#include "UpdateBuilder.h"

namespace {

const uint64_t kNamed = 0x0000000000000101ull;
const uint64_t kTarget = 5;
const int32_t kBoarEntry = 300;
uint32_t s_random = 0;

template <class Rec>
void LoadOneRow(KelClientDB<Rec>& db, size_t nameColumn, const char* name) {
  KdbcWriter w(Rec::kColumnKinds);
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    if (w.Kinds()[c] == 's')
      w.Str(c == nameColumn ? name : "");
    else
      w.I32(c == 0 ? 1 : 0);
  }
  KdbcWriter::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  db.LoadFrom(&file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStartOsFiles("QuestTextFuzz");
  FrameScript_Initialize();
  FrameScript_ExecuteText(
      "TARGET_TOKEN_NOT_FOUND = '<no target>' SPELL_POINTS_SPREAD_TEMPLATE = '%s to %n' "
      "SPELL_DURATION_MIN = '%.2f min' SPELL_DURATION_SEC = '%d sec %s' "
      "SPELL_DURATION_UNTIL_CANCELLED = 'until cancelled' HOME_INN = 'home' "
      "function GetPluralIndex(n) if n == 1 then return 1 end return 2 end",
      "QuestTextFuzz");
  LoadOneRow(g_chrClassesDB, 5, "Warrior");
  LoadOneRow(g_chrRacesDB, 17, "Human");
  NameCache record;
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  std::strcpy(record.m_name, "Ardan");
  record.m_guid = kNamed;
  record.m_race = record.m_class = 1;
  g_nameCache.AddRecord(&record, kNamed);
  // The target: a creature of the object mirror whose record's name has tokens of its own.
  static char s_boar[] = "Boar%t$N";
  CreatureStats_C creature;
  std::memset(static_cast<void*>(&creature), 0, sizeof(creature));
  creature.m_name[0] = s_boar;
  g_creatureCache.AddRecord(&creature, kBoarEntry);
  objfuzz::StartMirror();
  const testupdate::Bytes boar =
      testupdate::Create(kTarget, 3, testupdate::Move(), {{OBJECT_FIELD_ENTRY, uint32_t(kBoarEntry)}});
  const testupdate::Bytes message = testupdate::Message(169, testupdate::Update({boar}, false));
  objfuzz::Dispatch(169, message.b.data() + 2, message.b.size() - 2);
  atexit(objfuzz::StopMirror);
  static GAMEUIWORLDHOOKS world = {};
  world.targetGuid = [] { return s_random & 1 ? kTarget : uint64_t(0); };
  GameUIWorldSetHooks(&world);
  QuestTextSetRandomSource([] { return s_random = s_random * 1664525u + 1013904223u; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 8192) return 0;
  const uint32_t bufferSize = 1 + ((uint32_t(data[0]) | uint32_t(data[1]) << 8) % 2048);
  const uint8_t choice = data[2];
  std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  text = text.c_str();  // up to the first zero
  std::vector<char> out(bufferSize);
  switch (choice % 4) {
    case 0:
      ParseQuestText(text.c_str(), out.data(), bufferSize, (choice & 4) ? kNamed : 0x77, (choice & 8) != 0);
      break;
    case 1: {
      SpellRec spell;
      std::memset(static_cast<void*>(&spell), 0, sizeof(spell));
      for (const char*& column : spell.m_col129) column = text.c_str();
      for (const char*& column : spell.m_col138) column = "";
      spell.m_col62[0] = choice;
      spell.m_col59[0] = 2;
      spell.m_col86[1] = -int32_t(choice);
      ParseSpellDescription(&spell, out.data(), bufferSize, (choice & 4) != 0, choice >> 4, (choice & 8) != 0,
                            choice & 3, false);
      break;
    }
    case 2: ParseChatTargetTokens(text.c_str(), out.data(), bufferSize); break;
    default: SlurDrunkText(text.c_str(), out.data(), bufferSize, float(choice >> 2) / 63.0f); break;
  }
  if (!memchr(out.data(), 0, bufferSize)) abort();
  return 0;
}
