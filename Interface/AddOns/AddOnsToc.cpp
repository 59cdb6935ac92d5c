// The text formats: the "##" lines of a table of contents and the disabled list.
#include "AddOnsInternal.h"
#include "CurrentLocale.h"
#include "SStr.h"

namespace {

const char* const kLocaleCodes[NUM_LOCALES] = {"enUS", "koKR", "frFR", "deDE", "zhCN", "zhTW", "xxYY", "xxYY"};

// The text as a terminated copy: the readers below stop at the first 0, and a
// file's bytes need not end in one.
struct TEXTCOPY {
  TEXTCOPY(const char* text, uint32_t size) {
    m_text = static_cast<char*>(SMemAlloc(size + 1, __FILE__, __LINE__, 0));
    for (uint32_t i = 0; i < size; ++i) m_text[i] = text[i];
    m_text[size] = '\0';
  }
  ~TEXTCOPY() { SMemFree(m_text, __FILE__, __LINE__, 0); }
  TEXTCOPY(const TEXTCOPY&) = delete;
  TEXTCOPY& operator=(const TEXTCOPY&) = delete;
  char* m_text;
};

bool KeyIs(const char* text, const char* key) { return SStrCmpI(text, key, SStrLen(key)) == 0; }

char* Dup(const char* text) { return SStrDup(text, __FILE__, __LINE__); }

void Replace(char** field, const char* value) {
  char* copy = Dup(value);
  if (*field) SMemFree(*field, __FILE__, __LINE__, 0);
  *field = copy;
}

// The text of a line after its "##" and the spaces after them; null for any
// other line.
const char* Directive(const char* line) {
  if (line[0] != '#' || line[1] != '#') return nullptr;
  line += 2;
  while (*line == ' ') ++line;
  return line;
}

uint32_t InterfaceNumber(const char* key) {
  const char* p = SStrChr(key, ' ');
  while (p && *p == ' ') ++p;
  return p ? SStrToUnsigned(p) : 0;
}

// The value of a Title or Notes line, or null when the line does not apply: a
// locale suffix other than the current locale's, or no ':'.
const char* LocalisedValue(const char* key, uint32_t keyChars) {
  const char* p = key + keyChars;
  if (*p == '-') {
    if (SStrCmpI(p + 1, AddOnsLocaleCode(), 4) != 0) return nullptr;
    p += 5;
  }
  const char* colon = SStrChr(p, ':');
  return colon ? colon + 1 : nullptr;
}

void AddDependencies(UIADDON* addOn, const char* key) {
  const char* colon = SStrChr(key, ':');
  if (!colon) return;
  const char* cursor = colon + 1;
  char name[ADDON_NAME_CHARS];
  for (;;) {
    SStrTokenize(&cursor, name, sizeof(name), " ,");
    if (!name[0]) break;
    *addOn->m_dependencies.New() = Dup(name);
  }
}

void ReadLine(UIADDON* addOn, const char* line) {
  const char* key = Directive(line);
  if (!key) return;
  if (KeyIs(key, "Interface: ")) {
    addOn->m_interface = InterfaceNumber(key);
  } else if (KeyIs(key, "Title")) {
    if (const char* value = LocalisedValue(key, 5)) Replace(&addOn->m_title, value);
  } else if (KeyIs(key, "Notes")) {
    if (const char* value = LocalisedValue(key, 5)) Replace(&addOn->m_notes, value);
  } else if (KeyIs(key, "Dep")) {
    AddDependencies(addOn, key);
  }
}

}  // namespace

const char* AddOnsLocaleCode() {
  return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? kLocaleCodes[g_currentLocale] : kLocaleCodes[6];
}

void AddOnReadToc(UIADDON* addOn, const char* text, uint32_t size) {
  TEXTCOPY copy(text, size);
  const char* cursor = copy.m_text;
  char line[ADDON_LINE_CHARS];
  while (*cursor) {
    SStrTokenize(&cursor, line, sizeof(line), "\r\n");
    if (line[0]) ReadLine(addOn, line);
  }
}

uint32_t AddOnTocInterfaceVersion(const char* text, uint32_t size) {
  TEXTCOPY copy(text, size);
  const char* cursor = copy.m_text;
  char line[ADDON_LINE_CHARS];
  while (*cursor) {
    SStrTokenize(&cursor, line, sizeof(line), "\r\n");
    const char* key = Directive(line);
    if (key && KeyIs(key, "Interface: ")) return InterfaceNumber(key);
  }
  return 0;
}

void AddOnsReadDisabledNames(const char* text, uint32_t size, void (*found)(const char* name, void* parameter),
                             void* parameter) {
  TEXTCOPY copy(text, size);
  const char* cursor = copy.m_text;
  char name[ADDON_LINE_CHARS];
  while (*cursor) {
    SStrTokenize(&cursor, name, sizeof(name), " \r\n\"");
    if (name[0]) found(name, parameter);
  }
}
