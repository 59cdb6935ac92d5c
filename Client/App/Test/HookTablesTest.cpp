// Every function table the program's headers declare is installed by the program's
// start-up with every entry set, or the exceptions file names the entry (or the
// table) and what its null does. The tables come from the headers (hook_tables.py),
// not from a list kept by hand, so a new entry without a provider fails here.
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "ClientHooks.h"
#include "HookTables.h"
#include "Model/Render/ModelRender.h"

namespace {

std::vector<HookTableInstall> s_installs;

struct Exceptions {
  std::map<std::string, std::string> why;  // "TABLE" or "TABLE.entry" -> what its null does
  std::vector<std::string> errors;
};

Exceptions ReadExceptions(const char* path) {
  Exceptions out;
  std::ifstream in(path);
  if (!in) out.errors.push_back(std::string("cannot read ") + path);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name, reason;
    words >> name;
    std::getline(words >> std::ws, reason);
    if (reason.empty())
      out.errors.push_back("line " + std::to_string(number) + ": " + name + " says nothing of what its null does");
    else if (!out.why.emplace(name, reason).second)
      out.errors.push_back("line " + std::to_string(number) + ": " + name + " is named twice");
  }
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

TEST(HookTables, TheScanFindsTheTablesOfTheProgramsHeaders) {
  // A scan that found nothing would pass every check below.
  ASSERT_GT(g_hookTableCount, 40u);
  std::set<std::string> names;
  for (uint32_t i = 0; i < g_hookTableCount; ++i) names.insert(g_hookTables[i].name);
  for (const char* known : {"MOVEMENTHOOKS", "GAMEUIWORLDHOOKS", "GAMEUIMODULEHOOKS", "CLIENTSERVICESHOOKS"})
    EXPECT_EQ(names.count(known), 1u) << known;
}

TEST(HookTables, EveryEntryTheStartUpLeavesNullIsANamedException) {
  HookTableClear();
  ClientHooksInstall();
  s_installs = HookTableInstalls();
  ClientHooksRemove();
  // The start-up starts the model renderer before any object has a model: the
  // defaults are those it gives while it runs.
  ModelInitialize();

  Exceptions exceptions = ReadExceptions(KEL_HOOK_TABLE_EXCEPTIONS);
  std::vector<std::string> errors = exceptions.errors;
  std::set<std::string> used;
  auto excepted = [&](const std::string& name) {
    if (!exceptions.why.count(name)) return false;
    used.insert(name);
    return true;
  };
  for (uint32_t i = 0; i < g_hookTableCount; ++i) {
    const HookTableInfo& table = g_hookTables[i];
    bool installed = false;
    std::set<std::string> nulls;
    for (const HookTableInstall& install : s_installs) {
      if (install.name != table.name) continue;
      installed = true;
      HookTableNulls found;
      table.nulls(install.bytes.data(), &found);
      nulls.insert(found.begin(), found.end());
    }
    if (!installed) {
      if (!excepted(table.name))
        errors.push_back(std::string(table.name) + " (" + table.header + ") is never installed at start-up");
      continue;
    }
    for (const std::string& entry : nulls) {
      const std::string name = std::string(table.name) + "." + entry;
      if (!excepted(name)) errors.push_back(name + " (" + table.header + ") is left null at start-up");
    }
  }
  for (const HookTableOffForm* off = g_hookTablesOffForm; off->name; ++off) {
    if (!excepted(off->name))
      errors.push_back(std::string(off->name) + " (" + off->header +
                       ") is a struct of functions with no setter of the form void Set(const TABLE*)");
  }
  for (const auto& exception : exceptions.why) {
    if (!used.count(exception.first))
      errors.push_back(exception.first + " is named by the exceptions but is set (or is no table): remove its line");
  }
  ModelShutdown();
  EXPECT_TRUE(errors.empty()) << errors.size() << " problems:" << Joined(errors);
}

// The shut-down leaves no table of the program in force: a later start (a test's, a
// second session's) begins from the modules' defaults, not from stale functions.
TEST(HookTables, TheShutDownRemovesEveryTableTheStartUpInstalled) {
  HookTableClear();
  ClientHooksInstall();
  ASSERT_FALSE(HookTableInstalls().empty());
  ClientHooksRemove();
  std::vector<std::string> left;
  for (const HookTableInstall& install : HookTableInstalls())
    left.push_back(install.key == HOOK_TABLE_NO_KEY ? install.name
                                                    : install.name + " (key " + std::to_string(install.key) + ")");
  EXPECT_TRUE(left.empty()) << left.size() << " tables still installed:" << Joined(left);
}

}  // namespace

namespace {

std::vector<HookTableInstall>& Recorded() {
  static std::vector<HookTableInstall> s_recorded;
  return s_recorded;
}

}  // namespace

void HookTableRecord(const char* name, uint32_t key, const void* table, size_t size) {
  std::vector<HookTableInstall>& installs = Recorded();
  for (auto it = installs.begin(); it != installs.end(); ++it) {
    if (it->name == name && it->key == key) {
      installs.erase(it);
      break;
    }
  }
  if (!table) return;
  const unsigned char* bytes = static_cast<const unsigned char*>(table);
  installs.push_back({name, key, std::vector<unsigned char>(bytes, bytes + size)});
}

const std::vector<HookTableInstall>& HookTableInstalls() { return Recorded(); }

void HookTableClear() { Recorded().clear(); }
