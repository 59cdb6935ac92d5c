// Floating combat texts, interaction icons and the NPC flag reactions of units: the
// texts, types and colours a combat event gives, the icon a quest-giver status picks
// and where it sits, the status queries to the server and the windows closed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ConsoleVar.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestScript.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "UnitClient.h"
#include "UnitClientHooks.h"
#include "UnitInteractIcons.h"
#include "UnitOverlayHooks.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kUnit = 0xF130000000000100ull;

// Texts, log lines, server messages and window closings share this one list, so the tests also
// check their order against each other.
std::vector<std::string> s_calls;
int32_t s_nameMode;
uint64_t s_windowUnit;

void Setting(const char* name, const char* value) { CVar_Set(CVar_Lookup(name), value, true, false, false); }

// Alpha comes first, then red, green and blue, so the spell yellow reads FFFFDE00. A dash means
// the caller passed no colour at all, which differs from passing white.
std::string Color(const NQuorrel::CImVector* c) {
  if (!c) return "-";
  char text[16];
  snprintf(text, sizeof(text), "%02X%02X%02X%02X", c->a, c->r, c->g, c->b);
  return text;
}

UNITOVERLAYHOOKS Recorder() {
  UNITOVERLAYHOOKS h = {};
  // Any non-null handle will do, as the hooks here do not read through it. It only lets the unit
  // count as having a record.
  h.nameRecordCreate = [](CGUnit_C*) { return reinterpret_cast<void*>(uintptr_t(0x10)); };
  h.nameRecordRelease = [](void*) { s_calls.push_back("release record"); };
  // The record itself is ignored, so a line tells the type, text and colour but not over which
  // unit the text appeared.
  h.nameRecordAddWorldText = [](void*, uint32_t type, const char* text, const NQuorrel::CImVector* color) {
    s_calls.push_back(std::to_string(type) + " " + text + " " + Color(color));
  };
  h.nameRenderMode = [] { return s_nameMode; };
  // Every window reports the same unit, so a test opens or closes all of them for a unit with one
  // assignment.
  h.npcWindowUnit = [](UNITNPCWINDOW) { return s_windowUnit; };
  h.npcWindowClose = [](UNITNPCWINDOW window) { s_calls.push_back("close " + std::to_string(window)); };
  h.combatLogExperience = [](uint64_t, uint32_t amount, uint32_t baseAmount) {
    s_calls.push_back("log xp " + std::to_string(amount) + " " + std::to_string(baseAmount));
  };
  return h;
}

// A message starts with a 4 byte opcode, followed here by an 8 byte guid. It is copied out because
// the guid sits at offset 4, where a direct 64 bit read may be misaligned. A message too short for
// a guid leaves 0 and is listed as "other".
void Sent(const CDataStore* msg) {
  uint32_t opcode = 0;
  uint64_t guid = 0;
  if (msg->m_size >= 4) memcpy(&opcode, msg->m_data, 4);
  if (msg->m_size >= 12) memcpy(&guid, msg->m_data + 4, 8);
  s_calls.push_back("send " + std::to_string(opcode) + (guid == kUnit ? " unit" : " other"));
}

class UnitWorldTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    UnitTestLoadFactions();
    m_models = &recmodel::Install();
    // The interface's words of the texts shown: their keys in lower case.
    m_script.Start(nullptr);
    // Each word is its own key in lower case, so DODGE_CAPS shows as "dodge_caps" and the expected
    // lists reveal which key the code looked up.
    for (const char* key : {"EVADE_CAPS", "DODGE_CAPS", "PARRY_CAPS", "BLOCK_CAPS", "DEFLECTED_CAPS", "IMMUNE_CAPS",
                            "MISS_CAPS", "RESIST_CAPS", "ABSORB_CAPS", "XP"}) {
      std::string text = key;
      for (char& c : text) c = char(tolower(c));
      objtest::ScriptEvents::SetGlobalString(key, text.c_str());
    }
    objtest::EnterWorld(&m_client);
    static const UNITOVERLAYHOOKS hooks = Recorder();
    UnitOverlaySetHooks(&hooks);
    UNITCLIENTHOOKS unitHooks = {};
    unitHooks.scriptEventsWatchUnit = [](uint64_t, bool on) { s_calls.push_back(on ? "watch" : "unwatch"); };
    unitHooks.signalUnitEvent = [](uint32_t id, uint64_t) { s_calls.push_back("unit event " + std::to_string(id)); };
    UnitClientSetHooks(&unitHooks);
    NETCLIENTDOUBLE net = {};
    net.send = Sent;
    NetClientDoubleSet(&net);
    // Must run before the two settings below, which look the variables up by name and pass the
    // result straight on.
    UnitRegisterPetCVars();
    Setting("PetMeleeDamage", "1");
    Setting("PetSpellDamage", "1");
    s_nameMode = 3;
    s_windowUnit = 0;
    Make(kPlayer, 4, {{UNIT_FIELD_FACTIONTEMPLATE, 1}}, 0x1);
    s_calls.clear();
  }
  void TearDown() override {
    // The console variables are not part of the fixture, and the damage test leaves both at 0, so
    // they are put back for whatever runs next.
    Setting("PetMeleeDamage", "1");
    Setting("PetSpellDamage", "1");
    // The units go first, while the script, icons, hooks and models they may use are still there.
    objtest::LeaveWorld();
    m_script.Stop();
    // Runs after every test, including those that did not initialize the icons, so it has to cope
    // with that.
    UnitInteractIconsShutdown();
    NetClientDoubleSet(nullptr);
    UnitOverlaySetHooks(nullptr);
    UnitClientSetHooks(nullptr);
    recmodel::Uninstall();
  }
  CGUnit_C* Make(uint64_t guid, uint8_t type, Fields fields, uint32_t createFlags = 0) {
    // Defaults apply only to fields the caller left out. Unlike health and display, the faction
    // template has no default here, so a test that depends on it must pass one.
    fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
    fields.emplace(UNIT_FIELD_HEALTH, 10);
    objtest::DispatchUpdate(&m_client, {Create(guid, type, Move(), fields, createFlags)});
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
  }
  // A unit with a model and a name record, nothing recorded yet.
  CGUnit_C* Creature(Fields fields = {}) {
    CGUnit_C* unit = Make(kUnit, 3, fields);
    if (!unit->m_model) unit->m_model = m_models->Create("creature.mdx", 0, 0);
    unit->CreateNameRecord();
    s_calls.clear();
    // The model recorder has its own list. Both are emptied so that creating the unit cannot
    // satisfy a later check.
    m_models->calls.clear();
    return unit;
  }
  recmodel::Recorder* m_models = nullptr;
  NetClient m_client;
  objtest::ScriptEvents m_script;
};

}  // namespace

TEST_F(UnitWorldTextTest, DamageTextsGateAndColourByTheirSource) {
  struct Case {
    bool critical, fromPlayer, melee;
    int32_t amount;
    const char* text;  // empty: nothing shown
  };
  // The expected line is type, amount and colour: type 0 for a normal hit, 2 for a critical one.
  // The player's melee passes no colour, spells are FFFFDE00 from either source, and the pet's
  // melee is FFFF8400.
  const Case cases[] = {
      {false, true, true, 0, ""},  // no damage, no text
      {false, true, true, 12345, "0 12345 -"},
      {true, true, true, 77, "2 77 -"},
      {false, true, false, 5, "0 5 FFFFDE00"},    // the player's spell
      {false, false, true, 5, "0 5 FFFF8400"},    // the pet's melee
      {true, false, false, 9, "2 9 FFFFDE00"},    // the pet's spell
      {false, false, true, -3, "0 -3 FFFF8400"},  // any non-zero amount shows
  };
  CGUnit_C* unit = Creature();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    s_calls.clear();
    if (c.critical)
      unit->ShowCriticalDamageText(c.fromPlayer, c.amount, c.melee);
    else
      unit->ShowDamageText(c.fromPlayer, c.amount, c.melee);
    // An empty text means an empty list, not a list holding one empty string.
    EXPECT_EQ(s_calls, *c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
  }
  // PetMeleeDamage 0 hides the pet's melee damage, not the player's own.
  Setting("PetMeleeDamage", "0");
  s_calls.clear();
  // Hidden, while 41 is the player's own and 42 is a spell, which the other setting governs and
  // which is still on.
  unit->ShowDamageText(false, 40, true);
  unit->ShowDamageText(true, 41, true);
  unit->ShowDamageText(false, 42, false);
  Setting("PetSpellDamage", "0");
  // Misses obey the same settings as damage: with spell damage off, the pet's missed spell adds no
  // line.
  unit->ShowMissText(false, 7, false);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"0 41 -", "0 42 FFFFDE00"}));
  // Without a record nothing shows.
  unit->ReleaseNameRecord();
  s_calls.clear();
  unit->ShowDamageText(true, 5, true);
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(UnitWorldTextTest, MissWordsAndSpellMissCodes) {
  CGUnit_C* unit = Creature();
  unit->ShowMissText(true, 0, true);
  // Kind 9, absorb, is shown as type 1, while the other words here use type 4.
  unit->ShowMissText(true, 9, true);
  unit->ShowMissText(true, 10, true);  // no such kind
  // Codes 1..9: miss, resist, immune, evade, dodge, parry, block, immune, deflect.
  for (uint32_t code = 0; code <= 10; ++code) unit->ShowSpellMissText(true, code, true);
  // Two lines come from the kinds 0 and 9 and nine from the codes 1 to 9. Codes 0 and 10 add
  // nothing, and codes 3 and 8 both read immune.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"4 evade_caps -", "1 absorb_caps -", "4 miss_caps -", "4 resist_caps -",
                                               "4 immune_caps -", "4 evade_caps -", "4 dodge_caps -", "4 parry_caps -",
                                               "4 block_caps -", "4 immune_caps -", "4 deflected_caps -"}));
  // A word the interface lacks shows nothing.
  objtest::ScriptEvents::SetGlobalString("MISS_CAPS", nullptr);
  s_calls.clear();
  unit->ShowSpellMissText(true, 1, true);
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(UnitWorldTextTest, ExperienceWaitsForTheDeathAnimation) {
  CGUnit_C* player = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kPlayer));
  // Both the player and the victim get a name record, so the experience text has one to appear on.
  // The recorded lines do not tell which of the two it used.
  player->CreateNameRecord();
  CGUnit_C* victim = Creature();
  // The first number is the amount gained, the second the base amount. Both go to the combat log,
  // but the floating text shows only the first.
  victim->SetPendingExperience(120, 100);
  EXPECT_TRUE(victim->m_unitFlags & UNITFLAG_PENDING_EXPERIENCE);
  EXPECT_TRUE(s_calls.empty());
  // A second gain shows the first; once the death animation played it shows at once.
  victim->SetPendingExperience(30, 20);
  victim->m_unitStateFlags |= UNITSTATE_DEATH_ANIM_PLAYED;
  victim->SetPendingExperience(7, 5);
  // The 120 waits until 30 arrives and takes its place. With the animation played, the 7 first
  // brings out the waiting 30 and then itself, so no gain is lost or shown out of order.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"log xp 120 100", "5 xp: 120 -", "log xp 30 20", "5 xp: 30 -",
                                               "log xp 7 5", "5 xp: 7 -"}));
  EXPECT_EQ(victim->m_pendingExperience, 0u);
}

TEST_F(UnitWorldTextTest, ScriptWatchesAreCountedAndHealthIsSignalled) {
  CGUnit_C* unit = Creature();
  // Only the first watch and the last release reach the script hook, so four balanced calls leave
  // one "watch" and one "unwatch".
  unit->AddScriptWatch();
  unit->AddScriptWatch();
  unit->ReleaseScriptWatch();
  unit->ReleaseScriptWatch();
  unit->ReleaseScriptWatch();  // one too many changes nothing
  unit->m_obj[UNIT_FIELD_HEALTH] = 6;
  // Reports the health field just written and remembers it in m_lastHealth.
  unit->SignalHealthEvent();
  EXPECT_EQ(s_calls, (std::vector<std::string>{"watch", "unwatch", "unit event 14"}));
  EXPECT_EQ(unit->m_lastHealth, 6);
}

TEST_F(UnitWorldTextTest, QuestGiverStatusPicksTheIcon) {
  // The icon models have to be loaded before a status can show one. The out parameter is optional.
  ASSERT_TRUE(UnitInteractIconsInitialize(nullptr));
  CGUnit_C* unit = Creature();
  // 2 maps to no icon like 0: nothing changes.
  unit->SetQuestGiverStatus(2);
  EXPECT_EQ(unit->m_interactIcon, nullptr);
  // The status is stored even when it brings no icon.
  EXPECT_EQ(unit->m_questGiverStatus, 2u);
  unit->SetQuestGiverStatus(0);
  unit->SetQuestGiverStatus(5);
  ASSERT_NE(unit->m_interactIcon, nullptr);
  EXPECT_EQ(m_models->Of(unit->m_interactIcon)->file, "Interface\\Buttons\\TalkToMeQuestionMark.mdx");
  std::string icon = recmodel::detail::Name(unit->m_interactIcon);
  std::string body = recmodel::detail::Name(unit->m_model);
  // Shown (mode 3, no plate): animation 1, at the head's point 18.
  EXPECT_TRUE(m_models->Has("setAnimation " + icon + " 1 0"));
  EXPECT_TRUE(m_models->Has("attach " + body + " 18 " + icon + " 1"));
  unit->SetQuestGiverStatus(6);  // out of range: refused
  // A refused status leaves the stored one as it was.
  EXPECT_EQ(unit->m_questGiverStatus, 5u);
  // Riding, the rider's model wears it, at point 29 when it has one; hidden in mode 0.
  s_nameMode = 0;
  unit->m_unitFlags |= UNITFLAG_RIDING;
  unit->m_tempCharModel = m_models->Create("rider.mdx", 0, 0);
  body = recmodel::detail::Name(unit->m_tempCharModel);
  // The icon is replaced by another model, so its name is read again below. Hidden means animation
  // 0: the icon is still attached, not left out.
  unit->ShowInteractIcon(4);
  icon = recmodel::detail::Name(unit->m_interactIcon);
  EXPECT_TRUE(m_models->Has("setAnimation " + icon + " 0 0"));
  EXPECT_TRUE(m_models->Has("attach " + body + " 29 " + icon + " 1"));
  // Kept because removing the icon clears the member, and the count of the released model is
  // checked afterwards.
  HMODEL shown = unit->m_interactIcon;
  unit->RemoveInteractIcon();
  EXPECT_EQ(unit->m_interactIcon, nullptr);
  EXPECT_EQ(m_models->Of(shown)->refs, 0);
  // Removal empties both points, 18 and 29, on the model that wears the icon, without needing to
  // know which one was used.
  EXPECT_TRUE(m_models->Has("detachAllAt " + body + " 18"));
  EXPECT_TRUE(m_models->Has("detachAllAt " + body + " 29"));
}

TEST_F(UnitWorldTextTest, AMissingIconModelShowsNothing) {
  // Has to be set before the icons are initialized, since that is when the models are created.
  m_models->byFile["Interface\\Buttons\\TalkToMeGreen.mdx"].created = false;
  uint32_t missing = 0;
  EXPECT_FALSE(UnitInteractIconsInitialize(&missing));
  // Names the icon that failed, the same number ShowInteractIcon takes below.
  EXPECT_EQ(missing, 4u);
  CGUnit_C* unit = Creature();
  unit->ShowInteractIcon(4);
  EXPECT_EQ(unit->m_interactIcon, nullptr);
  unit->ShowInteractIcon(7);
  EXPECT_EQ(unit->m_interactIcon, nullptr);
}

TEST_F(UnitWorldTextTest, EnteringViewAsksForTheIconsStatus) {
  // Quest giver and flight master; a hostile flight master (of the player's enemies'
  // template) is not asked, a neutral one is.
  for (uint32_t factionTemplate : {3u, 2u}) {
    s_calls.clear();
    Make(kUnit, 3, {{UNIT_NPC_FLAGS, 0x2 | 0x8}, {UNIT_FIELD_FACTIONTEMPLATE, factionTemplate}});
    // Flag 0x2 brings message 384 for both templates. Flag 0x8 brings 424 only for template 3, the
    // neutral one.
    std::vector<std::string> expected = {"send 384 unit"};
    if (factionTemplate == 3) expected.push_back("send 424 unit");
    EXPECT_EQ(s_calls, expected);
    // Removes the unit so that the next round can create the same guid afresh and have it enter
    // view again.
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));  // destroyed
  }
}

TEST_F(UnitWorldTextTest, LosingNpcFlagsClosesTheirWindows) {
  CGUnit_C* unit = Creature({{UNIT_NPC_FLAGS, 0x1 | 0x2 | 0x8 | 0x10 | 0x80}});
  s_windowUnit = kUnit;
  unit->m_questGiverStatus = 5;
  unit->m_obj[UNIT_NPC_FLAGS] = 0;
  // The argument holds the old flags, and the new ones are read from the field, which must
  // therefore be written first. 0x9B is the sum of the five flags the unit was created with, so
  // all five count as lost.
  unit->OnNpcFlagsChanged(0x9B);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"close 0", "close 1", "close 2", "close 3", "close 4"}));
  EXPECT_EQ(unit->m_questGiverStatus, 0u);
  // Windows with another unit stay; gaining the flags asks the server.
  s_windowUnit = kUnit + 1;
  s_calls.clear();
  // The same loss again, but the windows now belong to another guid, so no close line may appear.
  unit->OnNpcFlagsChanged(0x9B);
  unit->m_obj[UNIT_NPC_FLAGS] = 0x2 | 0x8;
  unit->OnNpcFlagsChanged(0);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"send 384 unit", "send 424 unit"}));
}
