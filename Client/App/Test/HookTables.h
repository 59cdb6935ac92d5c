// The program's function tables as the generated scan (hook_tables.py) names them, and
// the record of what the program installs in them: every setter is wrapped at link
// time, so the record holds a copy of the last table each setter installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<std::string> HookTableNulls;

struct HookTableInfo {
  const char* name;
  const char* header;
  bool keyed;
  uint32_t entries;
  // Appends the names of the table's null function entries.
  void (*nulls)(const void* table, HookTableNulls* nulls);
};

struct HookTableOffForm {
  const char* name;
  const char* header;
};

constexpr uint32_t HOOK_TABLE_NO_KEY = 0xFFFFFFFFu;

extern const HookTableInfo g_hookTables[];
extern const uint32_t g_hookTableCount;
// Structs of function pointers with no setter of the one form; ends with a null name.
extern const HookTableOffForm g_hookTablesOffForm[];

// Called by the wrappers: a null table removes the record of that table and key.
void HookTableRecord(const char* name, uint32_t key, const void* table, size_t size);
// The tables installed since the last clear, by name and key (a copy of each).
struct HookTableInstall {
  std::string name;
  uint32_t key;
  std::vector<unsigned char> bytes;
};
const std::vector<HookTableInstall>& HookTableInstalls();
void HookTableClear();
