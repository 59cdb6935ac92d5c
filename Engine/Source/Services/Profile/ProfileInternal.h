// The profile's objects, for the profile's own source files.
#pragma once

#include "BTPLArray.h"
#include "BTPLHash.h"
#include "BTPLList.h"
#include "Base/Handle.h"

namespace ProfileInternal {

struct STRINGBLOCK {
  TSLink<STRINGBLOCK> link;
  uint32_t useCount;
  uint32_t capacity;
  uint32_t used;
  char chars[1];  // capacity bytes
};

class KEYVALUE : public TSHashObject<KEYVALUE, HASHKEY_CONSTSTRI> {
public:
  TSGrowableArray<const char*> values;
};

class SECTION : public TSHashObject<SECTION, HASHKEY_CONSTSTRI> {
public:
  // A hash table's own destructor only unlinks its entries.
  ~SECTION() { keys.Clear(); }
  TSHashTable<KEYVALUE, HASHKEY_CONSTSTRI> keys;
};

class PROFILE : public CHandleObject {
public:
  ~PROFILE() override;
  // A pointer to string inside one of this profile's blocks: shared when share is set
  // and it already lies in one, else copied in.
  const char* InternString(const char* string, bool share);
  void ReleaseString(const char* string);
  void AddValue(const char* section, const char* key, const char* value, bool clear, bool share);
  // Splits a value text at commas (double quotes group) and adds each item.
  void AddValueList(const char* section, const char* key, char* text);
  KEYVALUE* FindKey(const char* section, const char* key) const;
  // Links a block holding text (length bytes, terminated) whose strings are shared.
  char* AdoptText(const char* text, uint32_t length);

  TSHashTable<SECTION, HASHKEY_CONSTSTRI> sections;
  TSExplicitList<STRINGBLOCK, offsetof(STRINGBLOCK, link)> blocks;

private:
  STRINGBLOCK* BlockOf(const char* string) const;
  STRINGBLOCK* NewBlock(uint32_t capacity, bool atHead);
};

}  // namespace ProfileInternal
