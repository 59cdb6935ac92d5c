// The game UI tests' fixture: an installation and settings folder of their own,
// the console, a fresh interpreter with the game-event table and an event
// recorder, and a recording world: target, party and names are test values, and
// every call into a module that is not built and every sent message is recorded.
// The account data is the real store over the settings folder (UiTestAccountData). The objects themselves, the active
// player among them, their update fields and the field watches are a real object manager's, which a test fills itself
// (UiTestCreatePlayer, UiTestCreateObject, UiTestSetUnitFields).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "FrameScriptObject.h"
#include "Os/OsFile.h"
#include "TestConsole.h"
#include "UpdateBuilder.h"

struct FakeWorld {
  uint64_t target = 0;
  uint64_t npc = 0;
  uint64_t mouseover = 0;
  uint64_t party[4] = {};
  std::map<uint64_t, std::string> names;
  std::vector<std::string> steps;
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::string> sounds;
};

extern FakeWorld g_world;

// Records every named event: "NAME" or "NAME:arg1" (more arguments joined by ',').
class EventRecorder : public FrameScript_Object {
public:
  int FindScriptMethod(lua_State* L, const char* name) override { return 0; }
  void Start();
  void Stop();
};

class UiTest : public ConsoleTestBase {
protected:
  void SetUp() override;
  void TearDown() override;
  // Events since the last call, joined by ';'.
  std::string Events();
  bool Run(const std::string& code);
  std::string Global(const char* name);
  std::string Errors();
  // Writes a game file of the installation (backslashes allowed).
  void WriteGameFile(const std::string& name, const std::string& text);
  // Writes a file in the settings folder (KTF\...).
  void WriteSettingsFile(const std::string& name, const std::string& text);
  std::string ReadSettingsFile(const std::string& name);

  EventRecorder m_recorder;
};

// The objects of the object manager: the test's own when it entered the world
// itself, else one the fixture enters on the first call and leaves at TearDown. The
// active player is the player the server creates as the client's own; the server
// destroys an object removed (the active player stays named, with no object).
void UiTestCreatePlayer(uint64_t guid, testupdate::Fields fields = {});
void UiTestCreateObject(uint64_t guid, uint8_t typeId, testupdate::Fields fields = {});
void UiTestRemoveObject(uint64_t guid);
// Words of a unit's unit block (word within the block -> value), changed by the
// server's update as the object mirror takes it.
void UiTestSetUnitFields(uint64_t guid, const testupdate::Fields& words);
// The same for the words of an object's level (0 object, 3 unit, 4 player, 7 corpse ...).
void UiTestSetLevelFields(uint64_t guid, uint32_t level, const testupdate::Fields& words);
// Words of an item's item block (ITEM_WORD_*): UiTestSetLevelFields at the item level.
void UiTestSetItemFields(uint64_t guid, const testupdate::Fields& words);
// A unit's position: another unit moved there by the server's movement update (only
// units move), the active player, whom the client moves itself, put there as its own
// movement leaves it.
void UiTestSetPosition(uint64_t guid, float x, float y, float z);
// Names as the caches hold them once the server has answered: a player's record in
// the name cache, a creature's record in the creature cache (the unit's entry changed
// to it by the server's update). The records leave the caches at TearDown.
void UiTestSetPlayerName(uint64_t guid, const char* name);
void UiTestSetCreatureName(uint64_t guid, const char* name);

// The account-data store's file of a slot (0..4) as the store keeps it for the
// fixture's account and character, whose server holds no copies: its text ("" when
// there is none), and the file written (null removes it).
std::string UiTestAccountData(uint32_t slot);
void UiTestSetAccountData(uint32_t slot, const char* text);

// The message body (after the 32-bit opcode) of sent message n, and its opcode.
uint32_t SentOpcode(size_t n);
std::vector<uint8_t> SentBody(size_t n);

// The opcodes of the messages sent on the world connections past the game UI's own
// table (g_world.sent holds those): the object mirror's and the client services',
// recorded in order while the object lives.
class UiTestWorldSends {
public:
  UiTestWorldSends();
  ~UiTestWorldSends();
  UiTestWorldSends(const UiTestWorldSends&) = delete;
  UiTestWorldSends& operator=(const UiTestWorldSends&) = delete;
  const std::vector<uint32_t>& Opcodes() const;
};

// The Spell table of the interface tests (a table loads once per program, so every
// test that needs spells shares these rows): 10 and 11 two ranks of "Bolt", 12 an
// ability, 13 the attack ability, 14 a spell never in a book, 15 a recipe, 16 a craft
// window's spell; 500 and 501 plain spells without names.
void UiTestLoadSpells();

// The friend list ignoring these players (in its first slots), as the server's
// list leaves it; the list, and the client services it registers with when none
// run, end with the object.
class UiTestIgnoreList {
public:
  explicit UiTestIgnoreList(std::initializer_list<uint64_t> guids);
  ~UiTestIgnoreList();
  UiTestIgnoreList(const UiTestIgnoreList&) = delete;
  UiTestIgnoreList& operator=(const UiTestIgnoreList&) = delete;

private:
  bool m_services;
};
