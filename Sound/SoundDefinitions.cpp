/*
 * Turns the loaded SoundEntries and SoundSamplePreferences rows into playable definitions, a UI
 * name index and a reverb table, then answers lookups and file picks from them. Definitions and
 * reverb records sit in vectors parallel to their table's rows, so an id is resolved through the
 * table first and then by row number. File paths are shared in one buffer that the definitions
 * point into. Loading destroys the earlier state first, so pointers handed out before a reload or
 * a destroy must not be kept. Picking a file changes the definition's weights and last index,
 * which later picks of the same definition continue from.
 */
#include "Sound/SoundDefinitions.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "Base/CDataAllocator.h"
#include "DBClient.h"
#include "Os/FSound/fsound.h"
#include "Os/W32/OsSound.h"
#include "Quorrel/CRandom.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"
#include "Sound/SoundInterfaceObject.h"

namespace {

CDataAllocator s_defAllocator(sizeof(SOUNDDEFINITION), 4096);
// Both by the row the table finds for an id, not by id: a few rows at high ids stay small.
std::vector<SOUNDDEFINITION*> s_definitions;
std::vector<FSOUND_REVERB_CHANNELPROPERTIES> s_reverbTable;
std::unordered_map<std::string, int32_t> s_uiSounds;  // upper-cased name -> id
// One block of NUL-terminated paths. The definitions' file names point into it, so it must live as
// long as they do.
char* s_fileNames = nullptr;
uint32_t s_pathCount = 0;

// The largest weight of one file: ten of them still sum within 32 bits.
const uint32_t kMaxFileWeight = 0x0FFFFFFF;

// The entry of the row the table finds for id, or null (no such id, or none built).
template <class T, class E>
E* EntryOf(const KelClientDB<T>& table, std::vector<E>& entries, int32_t id) {
  // The record's distance from the first record is its row. The size check covers a table that is
  // loaded while the vector is still empty or already cleared.
  const T* rec = table.GetRecord(id);
  if (!rec) return nullptr;
  size_t row = static_cast<size_t>(rec - table.GetRecordByIndex(0));
  return row < entries.size() ? &entries[row] : nullptr;
}

// Keys that compare like SStrCmpI: the text upper-cased.
std::string Key(const char* text) {
  // The cast to unsigned char matters: toupper is undefined for negative values, which plain char
  // can give for non-ASCII letters.
  std::string key(text);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// Some columns are declared as integers but hold float bits. They are copied bit for bit; an
// ordinary conversion would give a wrong number.
float AsFloat(int32_t column) {
  float f;
  std::memcpy(&f, &column, sizeof(f));
  return f;
}

int32_t ClampI(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }
// The negated comparison is also true for NaN, which therefore becomes lo.
float ClampF(float v, float lo, float hi) { return !(v >= lo) ? lo : v > hi ? hi : v; }
// Integers stored in float columns, truncated toward zero (NaN and huge values saturate).
int32_t Truncate(float f) {
  // Only NaN differs from itself. The two range checks below come before the cast because
  // converting an out-of-range float to an integer is undefined.
  if (!(f == f)) return 0;
  if (f <= -2147483648.0f) return INT32_MIN;
  if (f >= 2147483647.0f) return INT32_MAX;
  return static_cast<int32_t>(f);
}

// Fills the file list of one definition. Paths already met, in any letter case, reuse the offset
// in index, so paths holds each one once, in the spelling met first.
void AddFiles(SOUNDDEFINITION* def, const SoundEntriesRec* rec, std::string* paths,
              std::unordered_map<std::string, uint32_t>* index) {
  const char* const files[10] = {rec->m_col3, rec->m_col4, rec->m_col5,  rec->m_col6,  rec->m_col7,
                                 rec->m_col8, rec->m_col9, rec->m_col10, rec->m_col11, rec->m_col12};
  const char* folder = rec->m_col23 ? rec->m_col23 : "";
  size_t folderLen = std::strlen(folder);
  // Folder "Sound" and file "Tone.wav" give "Sound\Tone.wav"; an empty folder, or one already
  // ending in a backslash, adds no separator.
  const char* separator = folderLen && folder[folderLen - 1] != '\\' ? "\\" : "";
  def->m_totalFrequency = 0;
  def->m_numFiles = 0;
  // The list ends at the first empty name, so files after a gap are not taken.
  for (int32_t i = 0; i < 10 && files[i] && files[i][0]; ++i) {
    // Capped so that the ten weights sum within 32 bits: the draw counts down from the sum.
    uint32_t weight = rec->m_col13[i] < 1 ? 1u : static_cast<uint32_t>(rec->m_col13[i]);
    if (weight > kMaxFileWeight) weight = kMaxFileWeight;
    char path[260];
    SStrPrintf(path, sizeof(path), "%s%s%s", folder, separator, files[i]);
    std::string key = Key(path);
    auto it = index->find(key);
    uint32_t offset;
    if (it == index->end()) {
      // An offset and not a pointer, since paths may move when it grows. After a first path of 14
      // characters and its NUL, the next one gets offset 15.
      offset = static_cast<uint32_t>(paths->size());
      paths->append(path);
      paths->push_back('\0');
      index->emplace(key, offset);
    } else {
      offset = it->second;
    }
    // Offsets until the buffer exists; turned into pointers after the build.
    def->m_files[i].name = reinterpret_cast<const char*>(static_cast<uintptr_t>(offset));
    def->m_files[i].currentWeight = def->m_files[i].weight = weight;
    def->m_totalFrequency += weight;
    ++def->m_numFiles;
  }
}

void SoundDefinitionsBuild() {
  s_definitions.assign(static_cast<size_t>(g_soundEntriesDB.GetNumRecords()), nullptr);
  std::string paths;
  paths.reserve(static_cast<size_t>(g_soundEntriesDB.GetNumRecords()) * 640);
  std::unordered_map<std::string, uint32_t> index;
  for (int32_t r = 0; r < g_soundEntriesDB.GetNumRecords(); ++r) {
    const SoundEntriesRec* rec = g_soundEntriesDB.GetRecordByIndex(r);
    void* block = s_defAllocator.GetData(0, "SOUNDDEFINITION", -2);
    // Entries of m_files beyond m_numFiles keep this fill, so readers must stop at m_numFiles.
    std::memset(block, 0xEE, sizeof(SOUNDDEFINITION));
    auto* def = static_cast<SOUNDDEFINITION*>(block);
    def->m_volume = AsFloat(rec->m_col24);
    def->m_flags = static_cast<uint32_t>(rec->m_col25);
    def->m_minDistance = AsFloat(rec->m_col26);
    def->m_cutoffDistance = AsFloat(rec->m_col27);
    def->m_reverbId = rec->m_col28;
    // With -1 the first sequential pick lands on file 0.
    def->m_lastIndex = -1;
    AddFiles(def, rec, &paths, &index);
    // A row without files gives its block back and leaves the slot alone: null, or the definition
    // of an earlier row with the same id.
    if (def->m_numFiles == 0) {
      std::memset(block, 0xDD, sizeof(SOUNDDEFINITION));
      s_defAllocator.PutData(block);
      continue;
    }
    // The slot belongs to the row the table finds for this id, which need not be row r. Rows
    // sharing an id therefore meet in one slot.
    SOUNDDEFINITION*& slot = *EntryOf(g_soundEntriesDB, s_definitions, rec->m_ID);
    if (slot) {
      std::memset(static_cast<void*>(slot), 0xDD, sizeof(SOUNDDEFINITION));
      s_defAllocator.PutData(slot);  // a later row with the same id replaces it
    }
    slot = def;
  }
  s_pathCount = static_cast<uint32_t>(index.size());
  // The extra byte keeps the size above zero when no row has a file.
  s_fileNames = static_cast<char*>(SMemAlloc(static_cast<uint32_t>(paths.size()) + 1, "SoundFileNames", -2));
  std::memcpy(s_fileNames, paths.data(), paths.size());
  for (SOUNDDEFINITION* def : s_definitions) {
    if (!def) continue;
    for (uint32_t f = 0; f < def->m_numFiles; ++f) {
      def->m_files[f].name = s_fileNames + reinterpret_cast<uintptr_t>(def->m_files[f].name);
      BRASK_VALIDATE(def->m_files[f].name && def->m_files[f].name[0],
                     "def->m_files[f].name && def->m_files[f].name[0]");
    }
  }
}

void SoundUILookupBuild() {
  for (int32_t r = 0; r < g_soundEntriesDB.GetNumRecords(); ++r) {
    const SoundEntriesRec* rec = g_soundEntriesDB.GetRecordByIndex(r);
    // When two rows share a name, the later id wins. The id is stored even if its row has no
    // files, so SoundDefinitionGet may still return null for it.
    if (rec->m_col1 == 2 && rec->m_col2) s_uiSounds[Key(rec->m_col2)] = rec->m_ID;
  }
}

void SoundReverbTableBuild() {
  s_reverbTable.assign(static_cast<size_t>(g_soundSamplePreferencesDB.GetNumRecords()),
                       FSOUND_REVERB_CHANNELPROPERTIES{});
  for (int32_t r = 0; r < g_soundSamplePreferencesDB.GetNumRecords(); ++r) {
    const SoundSamplePreferencesRec* rec = g_soundSamplePreferencesDB.GetRecordByIndex(r);
    FSOUND_REVERB_CHANNELPROPERTIES& p = s_reverbTable[static_cast<size_t>(r)];
    p.Direct = ClampI(rec->m_col1, -10000, 1000);
    p.DirectHF = ClampI(rec->m_col2, -10000, 0);
    p.Room = ClampI(rec->m_col3, -10000, 1000);
    p.RoomHF = ClampI(rec->m_col4, -10000, 0);
    // These columns hold floats for integer fields: the bits are read as a float, truncated, then
    // clamped, so -1200.7 becomes -1200.
    p.Obstruction = ClampI(Truncate(AsFloat(rec->m_col5)), -10000, 0);
    p.ObstructionLFRatio = ClampF(AsFloat(rec->m_col6), 0.0f, 1.0f);
    p.Occlusion = ClampI(Truncate(AsFloat(rec->m_col7)), -10000, 0);
    p.OcclusionLFRatio = ClampF(AsFloat(rec->m_col8), 0.0f, 1.0f);
    p.OcclusionRoomRatio = ClampF(AsFloat(rec->m_col9), 0.0f, 10.0f);
    // The columns do not follow the field order from here on: column 13 feeds this field and
    // column 12 feeds OutsideVolumeHF.
    p.OcclusionDirectRatio = ClampF(AsFloat(rec->m_col13), 0.0f, 10.0f);
    p.Exclusion = ClampI(Truncate(AsFloat(rec->m_col14)), -10000, 0);
    p.ExclusionLFRatio = ClampF(AsFloat(rec->m_col15), 0.0f, 1.0f);
    p.OutsideVolumeHF = ClampI(rec->m_col12, -10000, 0);
    p.DopplerFactor = ClampF(AsFloat(rec->m_col16), 0.0f, 10.0f);
    p.RolloffFactor = 0.0f;
    p.RoomRolloffFactor = ClampF(AsFloat(rec->m_col10), 0.0f, 10.0f);
    p.AirAbsorptionFactor = ClampF(AsFloat(rec->m_col11), 0.0f, 10.0f);
    p.Flags = 7;
  }
}

}  // namespace

void SoundDefinitionsLoad() {
  SoundDefinitionsDestroy();
  SoundDefinitionsBuild();
  SoundUILookupBuild();
  SoundReverbTableBuild();
  // The object sounds' weapon tables.
  SoundImpactTableBuild();
  SoundSwingTableBuild();
  SoundSheathTableBuild();
}

// Also works on empty state, as on the first load. Blocks are overwritten with 0xDD before they go
// back, so a stale pointer reads an obvious pattern, and the allocator is destroyed last, once it
// holds them all again.
void SoundDefinitionsDestroy() {
  SoundObjectTablesDestroy();
  for (SOUNDDEFINITION*& def : s_definitions) {
    if (!def) continue;
    std::memset(static_cast<void*>(def), 0xDD, sizeof(SOUNDDEFINITION));
    s_defAllocator.PutData(def);
    def = nullptr;
  }
  s_definitions.clear();
  s_definitions.shrink_to_fit();
  s_uiSounds.clear();
  s_reverbTable.clear();
  s_reverbTable.shrink_to_fit();
  if (s_fileNames) SMemFree(s_fileNames, "SoundFileNames", -2, 0);
  s_fileNames = nullptr;
  s_pathCount = 0;
  s_defAllocator.Destroy("SOUNDDEFINITION", -2);
}

SOUNDDEFINITION* SoundDefinitionGet(uint32_t id) {
  // Table ids are signed; a larger value would turn negative in the cast below.
  if (id > uint32_t(INT32_MAX)) return nullptr;
  SOUNDDEFINITION** def = EntryOf(g_soundEntriesDB, s_definitions, int32_t(id));
  return def ? *def : nullptr;
}

int32_t SoundUILookup(const char* name) {
  if (!name || !name[0]) return 0;
  auto it = s_uiSounds.find(Key(name));
  return it == s_uiSounds.end() ? 0 : it->second;
}

bool SoundUITableIsEmpty() { return s_uiSounds.empty(); }

const FSOUND_REVERB_CHANNELPROPERTIES* SoundReverbInfoGet(int32_t id) {
  // Of two rows with one id the table finds the later, whose values the build kept.
  return EntryOf(g_soundSamplePreferencesDB, s_reverbTable, id);
}

bool SoundListenerWithin(const NQuorrel::C3Vector& position, float distance) {
  NQuorrel::C3Vector listener;
  OsSoundGetListenerPosition(&listener);
  NQuorrel::C3Vector d = position - listener;
  // Compares squares, which needs no root. The sign of distance is lost, so callers pass zero or
  // more; zero is never within.
  return d.x * d.x + d.y * d.y + d.z * d.z < distance * distance;
}

uint32_t SoundDefinitionsPathCount() { return s_pathCount; }

const char* SOUNDDEFINITION::PickFile(bool sequential, int32_t* outIndex, int32_t fileIndex) {
  BRASK_VALIDATE(m_numFiles, "m_numFiles");
  if (fileIndex != -1) {
    // With 4 files, both 12 and -3 select index 3. A fixed choice leaves the weights and
    // m_lastIndex as they were.
    uint32_t i = fileIndex < 0 || static_cast<uint32_t>(fileIndex) >= m_numFiles ? m_numFiles - 1
                                                                                 : static_cast<uint32_t>(fileIndex);
    if (outIndex) *outIndex = static_cast<int32_t>(i);
    return m_files[i].name;
  }
  // A single file must not reach the weighted draw: ResetWeights would leave its only weight, and
  // so the total, at 0.
  if (m_numFiles == 1) {
    if (outIndex) *outIndex = 0;
    return m_files[0].name;
  }
  if (sequential) {
    // With 3 files the index runs 0, 1, 2, 0. A weighted draw also sets m_lastIndex, so a
    // sequential pick goes on from there.
    m_lastIndex = static_cast<int32_t>((static_cast<uint32_t>(m_lastIndex + 1)) % m_numFiles);
    if (outIndex) *outIndex = m_lastIndex;
    return m_files[m_lastIndex].name;
  }
  BRASK_VALIDATE(m_totalFrequency, "m_totalFrequency");
  // Weights 1, 3, 2 total 6. A roll of 3 passes the first sum, 1, and stops at the second, 4,
  // picking index 1. A file already drawn adds 0 to the sum and cannot be hit.
  uint32_t r = NQuorrel::CRandom::Roll(m_totalFrequency, NQuorrel::g_random);
  uint32_t sum = 0, i = 0;
  for (; i < m_numFiles; ++i) {
    sum += m_files[i].currentWeight;
    if (sum > r) break;
  }
  BRASK_VALIDATE(i < m_numFiles, "i < m_numFiles");
  BRASK_VALIDATE(m_totalFrequency >= m_files[i].currentWeight, "m_totalFrequency >= m_files[i].currentWeight");
  // The total must stay the sum of the current weights, or the loop above could run past the last
  // file.
  m_totalFrequency -= m_files[i].currentWeight;
  m_files[i].currentWeight = 0;
  if (m_totalFrequency == 0) ResetWeights(i);
  m_lastIndex = static_cast<int32_t>(i);
  if (outIndex) *outIndex = m_lastIndex;
  BRASK_VALIDATE(m_files[i].name && m_files[i].name[0], "m_files[i].name && m_files[i].name[0]");
  return m_files[i].name;
}

// Starts a new round without the file that ended the last one, so it is not played twice in a row.
// With weights 1, 3, 2 and index 1 picked, the current weights become 1, 0, 2 and the total 3. The
// picked file returns at the next reset.
void SOUNDDEFINITION::ResetWeights(uint32_t picked) {
  m_totalFrequency = 0;
  for (uint32_t f = 0; f < m_numFiles; ++f) {
    m_files[f].currentWeight = f == picked ? 0 : m_files[f].weight;
    m_totalFrequency += m_files[f].currentWeight;
  }
}

float SOUNDDEFINITION::GetVolume(float scale) const {
  float base = m_volume;
  // The offset runs from -0.15 to 0.15 and is drawn anew on each call. It is added before scaling:
  // 0.9 with the highest roll is 1.05, which at scale 1 is cut to 1.
  if (m_flags & SOUNDDEF_RANDOM_VOLUME)
    base += (static_cast<int32_t>(NQuorrel::CRandom::Roll(31, NQuorrel::g_random)) - 15) * 0.01f;
  float v = base * scale;
  return !(v >= 0.0f) ? 0.0f : v > 1.0f ? 1.0f : v;
}

void SOUNDDEFINITION::ApplyVolume(Sound* sound, float scale) const {
  OsSoundSetVolume(sound, GetVolume(scale));
  if (!(m_flags & SOUNDDEF_RANDOM_PITCH)) return;
  // 85..115 % of the file's own rate, so that files of any rate keep their pitch.
  int32_t rate = OsSoundGetDefaultFrequency(sound);
  // Stands in when the sound reports no usable rate.
  if (rate <= 0) rate = 22050;
  int32_t percent = static_cast<int32_t>(NQuorrel::CRandom::Roll(31, NQuorrel::g_random)) + 85;
  // Multiplied in 64 bits so that a high rate cannot overflow. 115 % of 22050 gives 25357.
  OsSoundSetFrequency(sound, static_cast<int32_t>((static_cast<int64_t>(percent) * rate) / 100));
}

bool SOUNDDEFINITION::Apply3D(Sound* sound, const NQuorrel::C3Vector& position) const {
  OsSoundSetPosition(sound, position, nullptr);
  bool inRange = OsSoundSetCutoffDistance(sound, m_cutoffDistance);
  // The minimum distance is set on the stream's sample, so a sound without a stream gets only its
  // position and cutoff.
  if (OsSoundIs3D(sound) && OsSoundGetStream(sound))
    FSOUND_Sample_SetMinMaxDistance(FSOUND_Stream_GetSample(OsSoundGetStream(sound)), m_minDistance, 100000.0f);
  return inRange;
}

void SOUNDDEFINITION::ApplyReverb(Sound* sound) const {
  const FSOUND_REVERB_CHANNELPROPERTIES* props = SoundReverbInfoGet(m_reverbId);
  // The properties belong to a channel, so this does nothing while the sound has none (-1); it has
  // to be called once a channel is assigned.
  if (props && OsSoundIs3D(sound) && OsSoundGetChannel(sound) != -1)
    FSOUND_Reverb_SetChannelProperties(OsSoundGetChannel(sound), props);
}
