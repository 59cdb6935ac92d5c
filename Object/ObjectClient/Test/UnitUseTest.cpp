// A right click on a unit (the pet's attack, loot, skinning, interaction, attack)
// and the unit's weapon trails and projectile model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "UnitClientHooks.h"
#include "UnitOverlayHooks.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kPet = 0xF140000000000200ull;
const uint64_t kUnit = 0xF130000000000100ull;

// The hooks append one line per call, in order, and the tests compare the whole list, so an extra,
// missing or reordered call fails them. It is a static because the hooks are lambdas without
// captures.
std::vector<std::string> s_calls;
uint64_t s_controlled;
uint32_t s_skinning;
int32_t s_skill;

std::string N(uint64_t v) { return std::to_string(v); }

UNITOVERLAYHOOKS Recorder() {
  UNITOVERLAYHOOKS h = {};
  h.controlledUnit = [] { return s_controlled; };
  h.petAction = [](uint32_t action, uint64_t target) { s_calls.push_back("pet " + N(action) + " " + N(target)); };
  h.startAttack = [](uint64_t target) { s_calls.push_back("attack " + N(target)); };
  h.displayGameErrorArgs = [](uint32_t error, const char* text, int32_t a, int32_t b) {
    s_calls.push_back("error " + N(error) + " " + text + " " + std::to_string(a) + " " + std::to_string(b));
  };
  h.skinningSpell = [] { return s_skinning; };
  // Just effect type 95 answers with the test's skill. Code asking for another type gets 0 and
  // fails the cases that need 50 or 100.
  h.spellEffectPointsMin = [](uint32_t, uint32_t type) { return type == 95 ? s_skill : 0; };
  h.weaponTrailCreate = [](HMODEL weapon) {
    s_calls.push_back("trail " + recmodel::detail::Name(weapon));
    // The trail's handle is the weapon model's number cast to a pointer, so the later start, stop
    // and destroy lines show which weapon they belong to. It must not be dereferenced.
    return reinterpret_cast<void*>(recmodel::Recorder::Number(weapon));
  };
  h.weaponTrailDestroy = [](void* trail) { s_calls.push_back("destroy " + N(uintptr_t(trail))); };
  h.weaponTrailStart = [](void* trail, const NQuorrel::CImVector* c, int32_t length, uint32_t ms) {
    // Of the colour only red is recorded: 0xFF112233 gives 0x11, written as 17.
    s_calls.push_back("start " + N(uintptr_t(trail)) + " " + N(c->r) + " " + std::to_string(length) + " " + N(ms));
  };
  h.weaponTrailStop = [](void* trail) { s_calls.push_back("stop " + N(uintptr_t(trail))); };
  return h;
}

class UnitUseTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    UnitTestLoadFactions();
    m_models = &recmodel::Install();
    objtest::EnterWorld(&m_client);
    // The table is built once, by the first SetUp, and serves the later tests too. That works
    // because its lambdas read the statics at each call, so the resets below reach them.
    static const UNITOVERLAYHOOKS hooks = Recorder();
    UnitOverlaySetHooks(&hooks);
    UNITCLIENTHOOKS unitHooks = {};
    unitHooks.displayGameError = [](uint32_t error) { s_calls.push_back("error " + N(error)); };
    unitHooks.lootUnit = [](uint64_t guid) { s_calls.push_back("loot " + N(guid)); };
    unitHooks.spellCastSpell = [](uint32_t spell, uint64_t target, uint64_t) {
      s_calls.push_back("cast " + N(spell) + " " + N(target));
    };
    UnitClientSetHooks(&unitHooks);
    s_controlled = 0;
    s_skinning = 0;
    s_skill = 0;
    m_player = Make(kPlayer, 4, {{UNIT_FIELD_FACTIONTEMPLATE, 1}}, 0x1);
    // Creating the player runs with the hooks in place, so whatever it recorded is dropped here
    // and each test starts from an empty list.
    s_calls.clear();
  }
  void TearDown() override {
    // Leaving the world comes first, while the hooks and the model recorder are still installed,
    // so whatever the units call or release on their way out still finds them.
    objtest::LeaveWorld();
    UnitOverlaySetHooks(nullptr);
    UnitClientSetHooks(nullptr);
    recmodel::Uninstall();
  }
  // Units are of the player's enemies' faction template unless told otherwise.
  CGUnit_C* Make(uint64_t guid, uint8_t type, Fields fields, uint32_t createFlags = 0) {
    // emplace adds a field only when its key is missing, so the caller's values win: the player
    // and the pet keep template 1. Plain assignment would turn them into enemies.
    fields.emplace(UNIT_FIELD_FACTIONTEMPLATE, 2);
    fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
    fields.emplace(UNIT_FIELD_HEALTH, 10);
    objtest::DispatchUpdate(&m_client, {Create(guid, type, Move(), fields, createFlags)});
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
  }
  recmodel::Recorder* m_models = nullptr;
  CGUnit_C* m_player = nullptr;
  NetClient m_client;
};

}  // namespace

TEST_F(UnitUseTest, AttackingNeedsThePlayerStanding) {
  CGUnit_C* unit = Make(kUnit, 3, {});
  m_player->m_obj[UNIT_FIELD_BYTES_1] = 1;  // seated
  unit->Use();
  m_player->m_obj[UNIT_FIELD_BYTES_1] = 0;
  unit->Use();
  m_player->m_unitFlags |= UNITFLAG_RIDING;  // mounted: no attack
  unit->Use();
  // Clears every unit flag, so the next click tests the neutral faction alone and not the mount.
  m_player->m_unitFlags = 0;
  unit->m_obj[UNIT_FIELD_FACTIONTEMPLATE] = 3;  // neutral: neither interaction nor attack
  unit->Use();
  // Four clicks leave two lines: seated gives the error, standing the attack, mounted and neutral
  // nothing.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"error 223", "attack " + N(kUnit)}));
  // A dead player does nothing.
  unit->m_obj[UNIT_FIELD_FACTIONTEMPLATE] = 2;
  s_calls.clear();
  // The target is hostile again and the player stands unmounted, so zero health is the one reason
  // left for silence.
  m_player->m_obj[UNIT_FIELD_HEALTH] = 0;
  unit->Use();
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(UnitUseTest, AControlledUnitAttacksInsteadOfThePlayer) {
  CGUnit_C* pet = Make(kPet, 3, {{UNIT_FIELD_FACTIONTEMPLATE, 1}});
  CGUnit_C* unit = Make(kUnit, 3, {});
  s_controlled = kPet;
  unit->Use();
  pet->m_obj[UNIT_FIELD_HEALTH] = 0;  // a dead pet does nothing, nor does the player
  unit->Use();
  // One line for two clicks. The action is printed in decimal, 0x7000002 as 117440514, and the
  // missing attack line shows that the player does not step in for a dead pet.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"pet " + N(0x7000002) + " " + N(kUnit)}));
}

TEST_F(UnitUseTest, TheDeadAreLootedOrSkinned) {
  CGUnit_C* unit = Make(kUnit, 3, {{UNIT_FIELD_HEALTH, 0}, {UNIT_DYNAMIC_FLAGS, 1}});
  // Checked first, since without loot the clicks below would take another branch and fail for a
  // misleading reason.
  ASSERT_TRUE(unit->IsLootable(objtest::g_now));
  m_player->m_obj[UNIT_FIELD_BYTES_1] = 1;
  unit->Use();
  m_player->m_obj[UNIT_FIELD_BYTES_1] = 0;
  unit->Use();
  // The seated error here is 123, while attacking from a seat gives 223.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"error 123", "loot " + N(kUnit)}));

  // Not lootable and skinnable: the skill needed by level.
  unit->m_obj[UNIT_DYNAMIC_FLAGS] = 0;
  unit->m_obj[UNIT_FIELD_FLAGS] = 0x4000000;
  s_skinning = TEST_SPELL;
  const char* name = g_spellDB.GetRecord(int32_t(TEST_SPELL))->m_col111[0];
  struct Case {
    int32_t level, skill;
    bool casts;
    int32_t required;
  };
  // The skill needed is not one factor of the level: 15 needs 50, though 20 needs 100 and 30 needs
  // 150, five per level. The pairs 49 and 50 at level 15 pin the limit itself, which is enough to
  // cast.
  const Case cases[] = {
      {8, 1, true, 1}, {15, 49, false, 50}, {15, 50, true, 50}, {30, 149, false, 150}, {20, 100, true, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    s_calls.clear();
    unit->m_obj[UNIT_FIELD_LEVEL] = uint32_t(c.level);
    s_skill = c.skill;
    unit->Use();
    // The error carries the spell's name, then the skill needed, then the level: level 15 with
    // skill 49 ends in "50 15".
    std::string expected =
        c.casts ? "cast " + N(TEST_SPELL) + " " + N(kUnit)
                : "error 217 " + std::string(name) + " " + std::to_string(c.required) + " " + std::to_string(c.level);
    EXPECT_EQ(s_calls, std::vector<std::string>{expected});
  }
  // A skinning spell without its record casts nothing.
  s_skinning = 999999;
  s_calls.clear();
  unit->Use();
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(UnitUseTest, WeaponTrailsFollowTheHandsWeapons) {
  CGUnit_C* unit = Make(kUnit, 3, {});
  if (!unit->m_model) unit->m_model = m_models->Create("creature.mdx", 0, 0);
  HMODEL sword = m_models->Create("sword.mdx", 0, 0);
  // The sword is put at point 1 directly in the recorder's list, which adds no reference. That is
  // why the count must still be 1 at the end.
  m_models->Of(unit->m_model)->attached.push_back({1, sword});
  unit->CreateMissingWeaponTrails();  // main hand only: the off hand holds nothing
  size_t n = recmodel::Recorder::Number(sword);
  unit->StartWeaponTrails(0xFF112233u, 4, 0);  // no duration: nothing
  unit->StartWeaponTrails(0xFF112233u, 4, 300);
  unit->StopWeaponTrails();
  unit->CreateWeaponTrail(unit->m_model, 2);  // no third hand
  unit->DestroyWeaponTrails();
  // The second call adds no line, so the first one must have forgotten the handles it destroyed.
  unit->DestroyWeaponTrails();
  // One start for two StartWeaponTrails calls, and a single trail although both hands were tried
  // and index 2 was asked for.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"trail " + recmodel::detail::Name(sword), "start " + N(n) + " 17 4 300",
                                               "stop " + N(n), "destroy " + N(n)}));
  EXPECT_EQ(m_models->Of(sword)->refs, 1);  // the trail's lookup gave its reference back
}

TEST_F(UnitUseTest, TheSameProjectileDisplayBuildsOneModel) {
  CGUnit_C* unit = Make(kUnit, 3, {});
  unit->SetAmmoDisplay(5, 24);
  HMODEL first = unit->m_projectileModel;
  ASSERT_NE(first, nullptr);
  unit->SetAmmoDisplay(5, 24);
  EXPECT_EQ(unit->m_projectileModel, first);
  EXPECT_EQ(m_models->Of(first)->refs, 1);
  // Models are numbered from 1 in the order they are built. If this one is number 3, the list must
  // still hold 3 after the second call.
  EXPECT_EQ(m_models->models.size(), recmodel::Recorder::Number(first));  // nothing built after it
  unit->SetAmmoDisplay(0, 0);
  EXPECT_EQ(unit->m_projectileModel, nullptr);
  // Display 0 drops the unit's one reference. The recorder keeps its entry for the model, so the
  // count can still be read.
  EXPECT_EQ(m_models->Of(first)->refs, 0);
}
