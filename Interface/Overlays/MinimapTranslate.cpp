// The minimap's name table: logical tile names to the texture files that hold them.
#include <cstring>

#include "BTPLHash.h"
#include "DBClient.h"
#include "MinimapInternal.h"
#include "SFile.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"

namespace {

constexpr const char* kMinimapFolder = "Textures\\Minimap";
constexpr uint32_t kLineChars = 260;
constexpr uint32_t kValueChars = 40;

class MINIMAPMD5NAME : public TSHashObject<MINIMAPMD5NAME, HASHKEY_STRI> {
public:
  char value[kValueChars];
};

TSHashTable<MINIMAPMD5NAME, HASHKEY_STRI> s_names;

// "%s\%s" of the folder and the table's value for key; empty without an entry.
void TranslatedPath(const char* key, char* buffer, uint32_t size) {
  buffer[0] = '\0';
  const char* value = MinimapTranslate(key);
  if (!value) {
    SysMsgPrintf(2, 2, "No minimap texture: \"%s\"", key);
    return;
  }
  SStrPrintf(buffer, size, "%s\\%s", kMinimapFolder, value);
}

}  // namespace

void MinimapParseTranslations(const char* text) {
  if (!text) return;
  const char* p = text;
  char line[kLineChars];
  for (;;) {
    SStrTokenize(&p, line, kLineChars, "\r\n");
    // The tokenizer stops past the first line-end character: a last line without
    // one is never taken.
    if (!line[0] || !*p) break;
    if (SStrCmp(line, "dir:", 4) == 0) continue;
    char* tab = SStrChr(line, '\t');
    if (!tab) continue;
    *tab = '\0';
    MINIMAPMD5NAME* entry = s_names.Ptr(line);
    if (!entry) entry = s_names.New(line);
    SStrCopy(entry->value, tab + 1, kValueChars);
  }
}

void MinimapLoadTranslations() {
  char path[kLineChars];
  SStrPrintf(path, sizeof(path), "%s\\md5translate.txt", kMinimapFolder);
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFile(path, &buffer, &size, 1, nullptr)) return;
  MinimapParseTranslations(static_cast<const char*>(buffer));
  SFileUnloadFile(buffer);
}

const char* MinimapTranslate(const char* logicalName) {
  const MINIMAPMD5NAME* entry = logicalName ? s_names.Ptr(logicalName) : nullptr;
  return entry ? entry->value : nullptr;
}

void MinimapClearTranslations() { s_names.Clear(); }

void MinimapGetAreaTextureName(const int32_t area[2], char* buffer, uint32_t size) {
  BRASK_VALIDATE(buffer, "buffer");
  BRASK_VALIDATE(size, "size");
  buffer[0] = '\0';
  const MapRec* map = g_mapDB.GetRecord(g_minimap.continent);
  const char* folder = map ? map->m_col1 : nullptr;
  if (!folder || !folder[0]) {
    SysMsgPrintf(2, 2, "NOCONTINENTNAME|%d", g_minimap.continent);
    return;
  }
  char key[kLineChars];
  SStrPrintf(key, sizeof(key), "%s\\map%d_%d.qep", folder, area[0], area[1]);
  TranslatedPath(key, buffer, size);
}

// The texture file of an indoor quad of the current map object.
void MinimapGetQuadTextureName(int32_t group, int32_t x, int32_t y, char* buffer, uint32_t size) {
  char key[kLineChars];
  SStrPrintf(key, sizeof(key), "%s_%03d_%02d_%02d.qep", g_minimap.shortName, group, x, y);
  TranslatedPath(key, buffer, size);
}
