// Profile objects: interned strings, sections, keys and values, and the accessors.
#include "Services/Profile/Profile.h"

#include <cstdio>
#include <cstring>

#include "Base/CUnreal.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"
#include "Services/Profile/ProfileInternal.h"

using namespace ProfileInternal;

// The sections go first, as their values point into the blocks. Blocks are raw memory with a
// constructed header, hence SMemFree and not delete.
PROFILE::~PROFILE() {
  sections.Clear();
  while (STRINGBLOCK* block = blocks.Head()) {
    blocks.UnlinkNode(block);
    SMemFree(block, __FILE__, __LINE__, 0);
  }
}

// The characters follow the header in the same allocation, and capacity counts only them. Blocks
// linked at the tail leave the current head in place for small strings.
STRINGBLOCK* PROFILE::NewBlock(uint32_t capacity, bool atHead) {
  void* memory = SMemAlloc(uint32_t(offsetof(STRINGBLOCK, chars) + capacity), __FILE__, __LINE__, SMEM_FLAG_ZERO);
  STRINGBLOCK* block = new (memory) STRINGBLOCK{};
  block->capacity = capacity;
  blocks.LinkNode(block, atHead ? BTPL_LINK_AFTER : BTPL_LINK_BEFORE);
  return block;
}

// Finds the owner by address range, walking all blocks; null means the string lives outside this
// profile.
STRINGBLOCK* PROFILE::BlockOf(const char* string) const {
  for (STRINGBLOCK* b = blocks.Head(); b; b = blocks.Next(b))
    if (string >= b->chars && string < b->chars + b->capacity) return b;
  return nullptr;
}

// With share, a string already inside one of the blocks is only counted and keeps its address;
// anything else is copied. Each call adds one use, to be matched by one ReleaseString.
const char* PROFILE::InternString(const char* string, bool share) {
  if (share) {
    if (STRINGBLOCK* block = BlockOf(string)) {
      ++block->useCount;
      return string;
    }
  }
  uint32_t size = SStrLen(string) + 1;
  STRINGBLOCK* block = blocks.Head();
  // Only the head block is tried. With 4090 of 4096 used, "volume" needs 7 bytes and opens a new
  // block; a string above 4096 bytes gets a block of exactly its size.
  if (!block || block->capacity - block->used < size) block = NewBlock(size > 4096 ? size : 4096, true);
  char* copy = block->chars + block->used;
  memcpy(copy, string, size);
  block->used += size;
  ++block->useCount;
  return copy;
}

void PROFILE::ReleaseString(const char* string) {
  STRINGBLOCK* block = BlockOf(string);
  BRASK_ASSERT(block);  // "stringBlock"
  // The count is per block, not per string, so space comes back only when the last string in the
  // block is released.
  if (--block->useCount) return;
  // Empty: it takes the next strings.
  block->used = 0;
  // InternString looks at the head only, so the emptied block has to move there to be reused.
  blocks.LinkNode(block, BTPL_LINK_AFTER);
}

// Copies the text into a block of its own and returns it writable, so it can be cut into strings
// in place. The block has no uses until InternString shares strings from it.
char* PROFILE::AdoptText(const char* text, uint32_t length) {
  STRINGBLOCK* block = NewBlock(length + 1, false);
  memcpy(block->chars, text, length);
  block->chars[length] = 0;
  block->used = block->capacity;  // full: new strings go elsewhere
  return block->chars;
}

KEYVALUE* PROFILE::FindKey(const char* section, const char* key) const {
  SECTION* s = sections.Ptr(section);
  return s ? s->keys.Ptr(key) : nullptr;
}

// Creates the section and key when missing. Clearing empties the value list but keeps the key, and
// so its place in the order. With share, strings that already lie in a block are not copied.
void PROFILE::AddValue(const char* section, const char* key, const char* value, bool clear, bool share) {
  SECTION* s = sections.Ptr(section);
  if (!s) s = sections.New(InternString(section, share));
  KEYVALUE* k = s->keys.Ptr(key);
  if (!k) k = s->keys.New(InternString(key, share));
  if (clear) {
    for (uint32_t i = k->values.Count(); i-- > 0;) ReleaseString(k->values[i]);
    k->values.SetCount(0);
  }
  *k->values.New() = InternString(value, share);
}

// Splits a comma list in place, writing terminators into text, which must be writable. The text
// a,"b,c",d gives a, then b,c, then d. An empty item between commas is added as an empty value, a
// trailing comma adds nothing, and empty text does not even create the key.
void PROFILE::AddValueList(const char* section, const char* key, char* text) {
  char* p = text;
  while (*p) {
    char* item;
    if (*p == '"') {
      // Up to the closing quote; a doubled quote inside stands for one.
      item = ++p;
      // out never passes p, because a doubled quote shrinks to one; the item can therefore be
      // rewritten where it stands. A missing closing quote takes the rest of the text.
      char* out = p;
      bool closed = false;
      while (*p) {
        if (*p == '"' && p[1] == '"') {
          *out++ = '"';
          p += 2;
        } else if (*p == '"') {
          ++p;
          closed = true;
          break;
        } else {
          *out++ = *p++;
        }
      }
      *out = 0;
      // Text directly after a closing quote, with no comma between, becomes the next item.
      if (closed && *p == ',') ++p;
    } else {
      item = p;
      char* comma = strchr(p, ',');
      if (comma) {
        *comma = 0;
        p = comma + 1;
      } else {
        p += strlen(p);
      }
    }
    AddValue(section, key, item, false, true);
  }
}

HPROFILE ProfileCreate() { return new PROFILE; }

void ProfileDestroy(HPROFILE profile) { delete profile; }

namespace {

PROFILE* Checked(HPROFILE profile) {
  BRASK_ASSERT(profile);  // "profilePtr"
  return profile;
}

// Share is off, so the text is always copied and callers may pass a buffer on their stack.
int32_t Store(HPROFILE profile, const char* section, const char* key, const char* text, bool clear) {
  BRASK_ASSERT(section);
  BRASK_ASSERT(key);
  BRASK_ASSERT(text);  // "value"
  Checked(profile)->AddValue(section, key, text, clear, false);
  return 1;
}

// The value at index, or null; the result pointer is checked first.
const char* Lookup(HPROFILE profile, const char* section, const char* key, const void* result, uint32_t index) {
  BRASK_ASSERT(section);
  BRASK_ASSERT(key);
  BRASK_ASSERT(result);  // "value"
  KEYVALUE* k = Checked(profile)->FindKey(section, key);
  return k && index < k->values.Count() ? k->values[index] : nullptr;
}

}  // namespace

// Generates an Add and a Set for each type, differing only in the clear flag. 256 characters hold
// even the largest float, which prints as 39 digits, a point and 6 decimals.
#define PROFILE_WRITERS(Name, Type, ...)                                                         \
  int32_t ProfileAdd##Name(HPROFILE profile, const char* section, const char* key, Type value) { \
    char text[256];                                                                              \
    SStrPrintf(text, sizeof(text), __VA_ARGS__);                                                 \
    return Store(profile, section, key, text, false);                                            \
  }                                                                                              \
  int32_t ProfileSet##Name(HPROFILE profile, const char* section, const char* key, Type value) { \
    char text[256];                                                                              \
    SStrPrintf(text, sizeof(text), __VA_ARGS__);                                                 \
    return Store(profile, section, key, text, true);                                             \
  }

// Values are kept as text. Any nonzero bool becomes "true", and floats keep six decimals, so
// 0.0000001 reads back as 0.
PROFILE_WRITERS(Bool, uint8_t, "%s", value ? "true" : "false")
PROFILE_WRITERS(Int, int32_t, "%d", value)
PROFILE_WRITERS(Int64, int64_t, "%lld", static_cast<long long>(value))
PROFILE_WRITERS(Float, float, "%f", double(value))
#undef PROFILE_WRITERS

int32_t ProfileAddUnreal(HPROFILE profile, const char* section, const char* key, const CUnreal* value) {
  BRASK_ASSERT(value);
  char text[256];
  return Store(profile, section, key, CUnreal::ToText(*value, text, sizeof(text), 1, -1), false);
}

int32_t ProfileSetUnreal(HPROFILE profile, const char* section, const char* key, const CUnreal* value) {
  BRASK_ASSERT(value);
  char text[256];
  return Store(profile, section, key, CUnreal::ToText(*value, text, sizeof(text), 1, -1), true);
}

int32_t ProfileAddString(HPROFILE profile, const char* section, const char* key, const char* value) {
  return Store(profile, section, key, value, false);
}

int32_t ProfileSetString(HPROFILE profile, const char* section, const char* key, const char* value) {
  return Store(profile, section, key, value, true);
}

int32_t ProfileGetBool(HPROFILE profile, const char* section, const char* key, uint8_t* value, uint32_t index) {
  // Runs before the result is written, as it checks the pointer. The other readers keep this
  // order.
  const char* text = Lookup(profile, section, key, value, index);
  *value = 0;
  // The result tells only whether the value exists: "1" or "yes" return 1 here but store 0, since
  // just "true" in any case counts.
  if (!text) return 0;
  *value = SStrCmpI(text, "true") == 0;
  return 1;
}

// Goes through ProfileParseInt, so packed characters in apostrophes are accepted; the 64-bit
// reader converts numbers only.
int32_t ProfileGetInt(HPROFILE profile, const char* section, const char* key, int32_t* value, uint32_t index) {
  const char* text = Lookup(profile, section, key, value, index);
  *value = 0;
  if (!text) return 0;
  *value = ProfileParseInt(text);
  return 1;
}

int32_t ProfileGetInt64(HPROFILE profile, const char* section, const char* key, int64_t* value, uint32_t index) {
  const char* text = Lookup(profile, section, key, value, index);
  *value = 0;
  if (!text) return 0;
  *value = SStrToInt64(text);
  return 1;
}

int32_t ProfileGetFloat(HPROFILE profile, const char* section, const char* key, float* value, uint32_t index) {
  const char* text = Lookup(profile, section, key, value, index);
  *value = 0.0f;
  if (!text) return 0;
  *value = SStrToFloat(text);
  return 1;
}

int32_t ProfileGetUnreal(HPROFILE profile, const char* section, const char* key, CUnreal* value, uint32_t index) {
  const char* text = Lookup(profile, section, key, value, index);
  *value = CUnreal();
  if (!text) return 0;
  *value = CUnreal::FromText(text);
  return 1;
}

int32_t ProfileGetString(HPROFILE profile, const char* section, const char* key, char* buffer, uint32_t bufferChars,
                         uint32_t index) {
  const char* text = Lookup(profile, section, key, buffer, index);
  // A buffer size of 0 leaves the buffer untouched, though the pointer must still not be null.
  if (bufferChars) buffer[0] = 0;
  if (!text) return 0;
  SStrCopy(buffer, text, bufferChars);
  return 1;
}

const char* ProfileGetStringPtr(HPROFILE profile, const char* section, const char* key, uint32_t index) {
  // There is no result pointer to check, so the address of index satisfies Lookup. The returned
  // string lies in the profile's blocks and lasts only while its value does.
  return Lookup(profile, section, key, &index, index);
}

uint32_t ProfileGetValueCount(HPROFILE profile, const char* section, const char* key) {
  BRASK_ASSERT(section);
  BRASK_ASSERT(key);
  KEYVALUE* k = Checked(profile)->FindKey(section, key);
  return k ? k->values.Count() : 0;
}

int32_t ProfileFindValue(HPROFILE profile, const char* section, const char* key, const char* value) {
  BRASK_ASSERT(section);
  BRASK_ASSERT(key);
  BRASK_ASSERT(value);
  KEYVALUE* k = Checked(profile)->FindKey(section, key);
  // A missing key ends the loop at once and gives -1, like a value that is not found.
  for (uint32_t i = 0; k && i < k->values.Count(); ++i)
    if (SStrCmpI(k->values[i], value) == 0) return int32_t(i);
  return -1;
}

int32_t ProfileHasSection(HPROFILE profile, const char* section) {
  BRASK_ASSERT(section);
  return Checked(profile)->sections.Ptr(section) != nullptr;
}

void ProfileEnumSections(HPROFILE profile, PROFILEENUMSECTIONPROC proc, void* param) {
  PROFILE* p = Checked(profile);
  // The next section is read after proc returns, so proc must not remove the current one.
  for (SECTION* s = p->sections.Head(); s; s = p->sections.Next(s)) proc(s->m_key.GetString(), param);
}

void ProfileEnumKeys(HPROFILE profile, const char* section, PROFILEENUMKEYPROC proc, void* param) {
  SECTION* s = Checked(profile)->sections.Ptr(section);
  BRASK_ASSERT(s);  // "pSection"
  // A key without values passes null as its first value. The last argument is the address of the
  // live value list, not a copy.
  for (KEYVALUE* k = s->keys.Head(); k; k = s->keys.Next(k))
    proc(k->m_key.GetString(), k->values.Count() ? k->values[0] : nullptr, param, &k->values);
}

int32_t ProfileParseInt(const char* text) {
  if (text[0] != '\'') return SStrToInt(text);
  uint32_t result = 0;
  // Stops at the closing apostrophe, the end of the text or the fourth character: 'ab' gives
  // 0x6162 = 24930, and two apostrophes with nothing between give 0.
  for (const char* p = text + 1; *p && *p != '\'' && p < text + 5; ++p) result = result << 8 | uint8_t(*p);
  return int32_t(result);
}
