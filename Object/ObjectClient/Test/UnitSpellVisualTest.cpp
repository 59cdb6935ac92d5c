// Aura visuals, attachment slots and decays, spell procedures and kit colours on a
// unit, with tables written here and the recording model.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "TableRows.h"
#include "TestClientDB.h"
#include "UnitClientHooks.h"
#include "UnitSpellHooks.h"
#include "WorldDouble.h"
#include "WorldFrameHooks.h"

using namespace testupdate;

namespace {

const uint64_t kUnit = 0xF130000000000100ull;

// Spells: visual id, visual priority.
enum : int32_t {
  SPELL_HEAD_LOW = 200,   // head effect 500, priority 5
  SPELL_HEAD_HIGH = 201,  // head effect 501, priority 9, kit animation 60
  SPELL_HEAD_SAME = 202,  // head effect 502, priority 5
  SPELL_NO_VISUAL = 203,  // visual 399 has no record
  SPELL_NO_DECAY = 205,   // head effect 505, a model without a decay animation
  // The two emissive spells carry no head effect. Their visuals 306 and 307 lead to kits 406 and
  // 407, whose one procedure each adds green 200 and green 100.
  SPELL_EMISSIVE_A = 206,
  SPELL_EMISSIVE_B = 207,
};
// Names both the file in effect row 505 and the recorder's answers for that file in SetUp. The two
// must stay the same string, or the model would be given a decay animation after all.
const char* const kNoDecayFile = "Spells\\NoDecay.mdx";
// The sound of kit 400 (the low head spell's state kit).
const int32_t kKitSound = 77;

using tablerows::FloatBits;
using tablerows::Load;
using tablerows::Row;

// Procedure columns of a kit: type of procedure i at 15 + i, parameter k at 19 + 4k + i.
struct Proc {
  int32_t type;
  float p[4];
};
// Builds the column map of one kit row. Parameters are stored transposed: for procedure 1, the
// type is in column 16, parameter 0 in column 20 and parameter 1 in column 24. At most four
// procedures fit, since a fifth type would land on column 19, the first parameter of procedure 0.
// Parameters go in as float bits because the row writer takes integers.
std::map<size_t, int32_t> KitColumns(int32_t id, std::vector<Proc> procs, std::map<size_t, int32_t> more = {}) {
  // Column 2 is the kit's animation, and 170 stands for none.
  std::map<size_t, int32_t> columns = {{0, id}, {2, 170}};
  for (size_t i = 0; i < procs.size(); ++i) {
    columns[15 + i] = procs[i].type;
    for (size_t k = 0; k < 4; ++k) columns[19 + 4 * k + i] = FloatBits(procs[i].p[k]);
  }
  // Written last so that a caller can override the defaults: kit 401 replaces the animation 170
  // with 60 this way.
  for (auto& c : more) columns[c.first] = c.second;
  return columns;
}

// The procedure kits: spell 210 + i shows kit 410 + i through visual 310 + i.
const std::vector<std::vector<Proc>> kProcKits = {
    {{SPELL_PROCEDURE_SCALE, {2, 0, 0, 0}},
     {SPELL_PROCEDURE_SCALE, {2, 0, 0, 0}},
     {SPELL_PROCEDURE_SCALE, {2, 0, 0, 0}}},
    {{SPELL_PROCEDURE_SCALE, {0.5f, 0, 0, 0}}, {SPELL_PROCEDURE_SCALE, {0.5f, 0, 0, 0}}},
    {{SPELL_PROCEDURE_SCALE, {1.5f, 0, 0, 0}}},
    {{SPELL_PROCEDURE_COLOR, {float(0x0000FF), 0, 0, 0}}},
    {{SPELL_PROCEDURE_COLOR, {float(0x0000FF), 1, 0, 0}}},
};
// Indexes into kProcKits, so the order here must follow the order of the list above.
// KIT_COLOR_STEADY is 3 and gives spell 213, visual 313 and kit 413.
enum { KIT_SCALE_3X2, KIT_SCALE_2XHALF, KIT_SCALE_1_5, KIT_COLOR_STEADY, KIT_COLOR_PULSE };
uint32_t ProcSpell(uint32_t kit) { return 210 + kit; }

// Once per process: a table loads only once.
void LoadTables() {
  // SetUp calls this for each test, so the flag turns later calls into nothing. It is set before
  // the loading starts, so a load that fails is not tried again.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  // In a spell row, column 107 names the visual and column 110 holds the visual priority that
  // decides between auras wanting the same attachment.
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  for (auto s : std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>>{{SPELL_HEAD_LOW, {300, 5}},
                                                                             {SPELL_HEAD_HIGH, {301, 9}},
                                                                             {SPELL_HEAD_SAME, {302, 5}},
                                                                             {SPELL_NO_VISUAL, {399, 5}},
                                                                             {SPELL_NO_DECAY, {305, 5}},
                                                                             {SPELL_EMISSIVE_A, {306, 0}},
                                                                             {SPELL_EMISSIVE_B, {307, 0}}})
    Row(spells, {{0, s.first}, {107, s.second.first}, {110, s.second.second}});
  // The procedure spells leave the priority column out, as none of them competes for an
  // attachment.
  for (uint32_t i = 0; i < kProcKits.size(); ++i) Row(spells, {{0, int32_t(210 + i)}, {107, int32_t(310 + i)}});
  Load(&g_spellDB, spells);
  dbtest::KdbcWriter visuals(SpellVisualRec::kColumnKinds);
  // Each visual names its state kit in column 4, numbered 100 above itself: visual 300 shows kit
  // 400. There is deliberately no row 399, the one SPELL_NO_VISUAL asks for.
  for (int32_t v : {300, 301, 302, 305, 306, 307}) Row(visuals, {{0, v}, {4, v + 100}});
  for (uint32_t i = 0; i < kProcKits.size(); ++i) Row(visuals, {{0, int32_t(310 + i)}, {4, int32_t(410 + i)}});
  Load(&g_spellVisualDB, visuals);
  dbtest::KdbcWriter kits(SpellVisualKitRec::kColumnKinds);
  // Column 3 of a kit is the head effect and column 13 its sound. This is the one kit here with a
  // sound, which the kit sound test relies on.
  Row(kits, KitColumns(400, {}, {{3, 500}, {13, kKitSound}}));
  Row(kits, KitColumns(401, {}, {{3, 501}, {2, 60}}));
  Row(kits, KitColumns(402, {}, {{3, 502}}));
  Row(kits, KitColumns(405, {}, {{3, 505}}));
  // The colour travels as a float holding the integer 0xRRGGBB. 200 << 8 is 0x00C800, green 200,
  // and a float holds integers of 24 bits exactly, so no channel is lost.
  Row(kits, KitColumns(406, {{SPELL_PROCEDURE_EMISSIVE, {float(200 << 8), 0, 0, 0}}}));
  Row(kits, KitColumns(407, {{SPELL_PROCEDURE_EMISSIVE, {float(100 << 8), 0, 0, 0}}}));
  for (uint32_t i = 0; i < kProcKits.size(); ++i) Row(kits, KitColumns(int32_t(410 + i), kProcKits[i]));
  Load(&g_spellVisualKitDB, kits);
  dbtest::KdbcWriter effects(SpellVisualEffectNameRec::kColumnKinds);
  for (int32_t e : {500, 501, 502}) Row(effects, {{0, e}}, {{2, "Spells\\Effect" + std::to_string(e) + ".mdx"}});
  Row(effects, {{0, 505}}, {{2, kNoDecayFile}});
  Load(&g_spellVisualEffectNameDB, effects);
}

// Puts one living unit with a recorded body model into a fresh world for each test. Tests change
// auras through Aura() and then read the result from the unit's own fields or from the recorder,
// which notes attachments, animations, colours and references. The world owns m_unit, so the
// pointer is good only until TearDown leaves the world.
class UnitSpellVisualTest : public ::testing::Test {
protected:
  void SetUp() override {
    LoadTables();
    // The recorder has to stand before the unit is created, so that the body model is a recorded
    // one that Rec().Of() can find.
    recmodel::Install();
    recmodel::Rec().byFile[kNoDecayFile].allAnimations = false;
    // Starts with all spell hooks empty. A test that watches a hook installs its own set, and
    // TearDown clears it again.
    UNITSPELLHOOKS hooks = {};
    UnitSpellSetHooks(&hooks);
    objtest::EnterWorld(&m_client);
    Move m;
    m.z = 1;
    objtest::DispatchUpdate(&m_client, {Create(kUnit, 3, m, {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_MAXHEALTH, 10}})});
    m_unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kUnit));
    ASSERT_TRUE(m_unit);
    // The create block gives no display id, so the unit may arrive without a model. The tests look
    // up m_body in the recorder without a null check and need one.
    if (!m_unit->m_model) m_unit->SetModel(ObjectModelCreate("Creature\\Unit.mdx", nullptr));
    m_body = m_unit->m_model;
    m_unit->m_alpha = 255;
    // Drops the messages of the setup, since the missing rows test compares the whole list.
    objtest::g_sysMsgs.clear();
  }
  void TearDown() override {
    // The world is left while the hooks and the recorder still stand. The count below can be zero
    // only after the units are gone, as one test ends with a decay still running.
    objtest::LeaveWorld();
    // A destroyed unit's decays go with it.
    EXPECT_EQ(UnitAuraDecayCount(), 0u);
    UnitSpellSetHooks(nullptr);
    recmodel::Uninstall();
  }
  // Changes one aura slot the way a field update does; spell 0 empties it. The new spell is handed
  // over through the field alone and the old one as the argument, so the field must be read before
  // and written before the call.
  void Aura(uint32_t slot, uint32_t spell) {
    uint32_t old = m_unit->m_obj[UNIT_FIELD_AURA + slot];
    m_unit->m_obj[UNIT_FIELD_AURA + slot] = spell;
    m_unit->ChangeAuraVisual(slot, old);
  }
  // The file of the model held at a kind, "" for none.
  std::string Held(uint32_t kind) {
    const recmodel::Model* m = recmodel::Rec().Of(m_unit->m_attachments[kind].hModel);
    return m ? m->file : "";
  }
  // The children attached to the unit's model at a link point.
  size_t AttachedAt(uint32_t point) {
    // Counts instead of answering yes or no, because a decaying effect and its successor can hang
    // at the same point together.
    size_t n = 0;
    for (auto& a : recmodel::Rec().Of(m_body)->attached) n += a.first == point;
    return n;
  }
  NetClient m_client;
  CGUnit_C* m_unit = nullptr;
  HMODEL m_body = nullptr;
};

// Priority 9 beats 5 whichever aura comes first. With 5 against 5 the slot decides, so slot 2 wins
// over slot 5 although it was filled second.
TEST_F(UnitSpellVisualTest, TheHigherVisualPriorityHoldsAnAttachmentKind) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, int32_t>> auras;  // slot, spell in order
    const char* head;
  } cases[] = {
      {"higher priority in a later slot", {{0, SPELL_HEAD_LOW}, {3, SPELL_HEAD_HIGH}}, "Spells\\Effect501.mdx"},
      {"higher priority first", {{3, SPELL_HEAD_HIGH}, {0, SPELL_HEAD_LOW}}, "Spells\\Effect501.mdx"},
      {"equal priority: the lower slot", {{5, SPELL_HEAD_SAME}, {2, SPELL_HEAD_LOW}}, "Spells\\Effect500.mdx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& a : c.auras) Aura(a.first, uint32_t(a.second));
    EXPECT_EQ(Held(UNITEFFECT_ATTACHHEAD), c.head);
    // A replaced effect decays; once done the head's link point holds one.
    m_unit->FinishAuraDecays();
    EXPECT_EQ(AttachedAt(20), 1u);
    // The cases share one unit, so each must empty its slots and finish the decays. A leftover
    // model would raise the next case's count at the link point.
    for (auto& a : c.auras) Aura(a.first, 0);
    m_unit->FinishAuraDecays();
  }
  EXPECT_EQ(Held(UNITEFFECT_ATTACHHEAD), "");
  // Every effect model went: only the unit's body remains.
  EXPECT_EQ(recmodel::Rec().Live(), 1u);
}

// The world-placed kind is a world object of the effect's file where the unit stands,
// released with the unit's effects.
TEST_F(UnitSpellVisualTest, AWorldPlacedEffectIsAWorldObjectAtTheUnit) {
  // Hooks are plain function pointers, so their lambdas cannot capture and reach these through
  // static storage. That outlives the test, hence the clear. The address of placement serves as
  // the world object's handle; its value is never read.
  static std::vector<std::string> world;
  static int placement;
  world.clear();
  OBJECTWORLDDOUBLE hooks = {};
  hooks.worldAddObject = [](const char* name, const NQuorrel::C3Vector& p, float, const char* const*, uint32_t,
                            uint64_t) -> void* {
    world.push_back(std::string("add ") + name + " at z " + std::to_string(int(p.z)));
    return &placement;
  };
  hooks.worldReleaseObject = [](void* object) { world.push_back(object == &placement ? "release" : "release other"); };
  ObjectWorldDoubleInstall(&hooks);
  // Called directly with effect 500, as none of the kits written above uses this kind.
  m_unit->SetAttachmentEffect(UNITEFFECT_ATTACHNONE, 500, SPELL_HEAD_LOW, 0);
  EXPECT_EQ(m_unit->m_attachments[UNITEFFECT_ATTACHNONE].worldObj, &placement);
  m_unit->FreeAttachments();
  // Taken out before TearDown, so that leaving the world no longer reaches the lambdas.
  ObjectWorldDoubleInstall(nullptr);
  // The height 1 is the z given to the unit in SetUp. A release with another pointer would show as
  // "release other", and a second release as an extra line.
  EXPECT_EQ(world, (std::vector<std::string>{"add Spells\\Effect500.mdx at z 1", "release"}));
}

// Runs through the ways a removed effect can end: its decay plays out, it is cut short, it is
// replaced, it has no decay, or the unit goes away. The blocks share link point 20 and the decay
// count, so each of them clears up before the next.
TEST_F(UnitSpellVisualTest, RemovedEffectsPlayTheirDecayFirstUnlessTheUnitIsDisabled) {
  Aura(0, SPELL_HEAD_LOW);
  HMODEL effect = m_unit->m_attachments[UNITEFFECT_ATTACHHEAD].hModel;
  ASSERT_TRUE(effect);
  // The effect starts in animation 0; removal switches it to the decay below.
  EXPECT_TRUE(recmodel::Rec().Has("setAnimation " + recmodel::detail::Name(effect) + " 0 0"));
  Aura(0, 0);
  // The decay (animation 2) plays while the model stays attached.
  EXPECT_EQ(UnitAuraDecayCount(), 1u);
  EXPECT_EQ(AttachedAt(20), 1u);
  EXPECT_EQ(recmodel::Rec().Of(effect)->animation, 2u);
  // Reports the end of the running animation. That report, not the passing of time, is what
  // finishes the decay, so the clock stays still here.
  recmodel::Rec().EndSequence(effect);
  EXPECT_EQ(UnitAuraDecayCount(), 0u);
  EXPECT_EQ(AttachedAt(20), 0u);
  // The recorder still answers for a model that has lost its last reference, so the old handle can
  // be looked up to see that none is left.
  EXPECT_EQ(recmodel::Rec().Of(effect)->refs, 0);

  // Disabled while decaying: removed at once.
  Aura(1, SPELL_HEAD_LOW);
  Aura(1, 0);
  ASSERT_EQ(UnitAuraDecayCount(), 1u);
  m_unit->FinishAuraDecays();
  EXPECT_EQ(UnitAuraDecayCount(), 0u);
  EXPECT_EQ(AttachedAt(20), 0u);

  // A replaced effect's decay ending leaves its successor attached.
  Aura(3, SPELL_HEAD_LOW);
  HMODEL replaced = m_unit->m_attachments[UNITEFFECT_ATTACHHEAD].hModel;
  Aura(4, SPELL_HEAD_HIGH);
  // The decaying effect 500 and the new effect 501 hang at the point together.
  EXPECT_EQ(AttachedAt(20), 2u);
  // The detaching must go by model. Clearing the whole link point would take effect 501 along with
  // the one that ended.
  recmodel::Rec().EndSequence(replaced);
  EXPECT_EQ(AttachedAt(20), 1u);
  EXPECT_EQ(Held(UNITEFFECT_ATTACHHEAD), "Spells\\Effect501.mdx");
  Aura(3, 0);
  Aura(4, 0);
  m_unit->FinishAuraDecays();

  // A model without a decay animation is detached at once.
  Aura(2, SPELL_NO_DECAY);
  EXPECT_EQ(Held(UNITEFFECT_ATTACHHEAD), kNoDecayFile);
  Aura(2, 0);
  EXPECT_EQ(UnitAuraDecayCount(), 0u);
  EXPECT_EQ(AttachedAt(20), 0u);
  // Just the body is left, so the blocks above have released their effect models too.
  EXPECT_EQ(recmodel::Rec().Live(), 1u);

  // Left decaying: the unit's destruction frees the decay (checked on leaving).
  Aura(5, SPELL_HEAD_LOW);
  Aura(5, 0);
  EXPECT_EQ(UnitAuraDecayCount(), 1u);
}

// The lookup goes from spell to visual, and the message names the id that failed: 999 is the spell
// itself, while spell 203 is found and its visual 399 is not. In both cases the slot is left
// without a kit.
TEST_F(UnitSpellVisualTest, MissingTableRowsSkipTheVisualWithAMessage) {
  Aura(0, 999);
  Aura(1, SPELL_NO_VISUAL);
  EXPECT_EQ(objtest::g_sysMsgs, (std::vector<std::string>{"NOSPELLIDFOUND|999", "SPELLVISUALIDNOTFOUND|399"}));
  EXPECT_EQ(m_unit->m_auraKits[0], nullptr);
  EXPECT_EQ(m_unit->m_auraKits[1], nullptr);
  // Emptying a slot whose visual never started has to work without a kit to stop.
  Aura(0, 0);
  Aura(1, 0);
  EXPECT_EQ(recmodel::Rec().Live(), 1u);
}

TEST_F(UnitSpellVisualTest, TheActivePlayerLosingAnAuraTheTablesLackLogsIt) {
  Move m;
  m.z = 1;
  const uint64_t kPlayer = 0x7;
  // The create flag 0x1 makes this the active player, which the assertion below makes sure of
  // before the log is looked at.
  objtest::DispatchUpdate(&m_client,
                          {Create(kPlayer, 4, m, {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_MAXHEALTH, 10}}, 0x1)});
  auto* player = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kPlayer));
  ASSERT_TRUE(player && player->IsActivePlayer());
  // Entering the world may write to the log too, so the check is on the difference.
  size_t lines = objtest::ConnectionLog().size();
  // The slot's field is empty and the old spell 999 has no row, so this is a pure loss of an
  // unknown aura.
  player->ChangeAuraVisual(0, 999);
  EXPECT_EQ(objtest::ConnectionLog().size(), lines + 1);
}

// The field holds the aura slot whose kit supplies the animation, not the animation's id, and -1
// when no slot does. That is why slot 4 is used: the expected 4 cannot be mistaken for the kit's
// 60.
TEST_F(UnitSpellVisualTest, OnlyAKitWithAnAnimationBelow170TakesTheAuraAnimation) {
  Aura(0, SPELL_HEAD_LOW);  // kit animation 170: none
  EXPECT_EQ(m_unit->m_auraKitAnimSlot, -1);
  Aura(4, SPELL_HEAD_HIGH);  // kit animation 60
  EXPECT_EQ(m_unit->m_auraKitAnimSlot, 4);
  Aura(4, 0);
  EXPECT_EQ(m_unit->m_auraKitAnimSlot, -1);
}

// The procedures multiply and the product is then held between 0.75 and 2. Three of 2.0 make 8 and
// end at 2.0, two of 0.5 make 0.25 and end at 0.75, and 1.5 passes unchanged. The result
// multiplies the unit's own scale.
TEST_F(UnitSpellVisualTest, ScaleProceduresMultiplyWithinTheClamp) {
  struct Case {
    const char* name;
    uint32_t kit;
    float scale;
  } cases[] = {
      {"three of 2.0", KIT_SCALE_3X2, 2.0f},
      {"two of 0.5", KIT_SCALE_2XHALF, 0.75f},
      {"one of 1.5", KIT_SCALE_1_5, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Aura(0, ProcSpell(c.kit));
    objtest::g_now += 300;  // past the 200 ms ramp
    m_unit->UpdateKitProcedures(2);
    EXPECT_FLOAT_EQ(m_unit->GetRenderScale(), c.scale * m_unit->GetScale());
    // Removing the aura only starts the fade. The records go at an update after it has run out, so
    // the clock must pass 400 ms before the count is zero and the next case starts from scale one.
    Aura(0, 0);
    objtest::g_now += 500;  // past the 400 ms fade
    m_unit->UpdateKitProcedures(3);
    EXPECT_FLOAT_EQ(m_unit->GetRenderScale(), m_unit->GetScale());
    EXPECT_EQ(m_unit->m_procedures[SPELL_PROCEDURE_SCALE].Count(), 0u);
  }
}

// Works on a bare descriptor, as the scale depends on nothing but its fields and the time asked
// for.
TEST_F(UnitSpellVisualTest, ScaleRampsFromOneAndFadesBackToOne) {
  SPELLEFFECTDESC d = {};
  d.target = 2.0f;
  d.rampStart = 1000;
  d.rampEnd = 1200;
  EXPECT_FLOAT_EQ(SpellEffectDescScale(d, 1000), 1.0f);
  EXPECT_GT(SpellEffectDescScale(d, 1150), 2.0f);  // overshoots on the way
  EXPECT_FLOAT_EQ(SpellEffectDescScale(d, 1300), 2.0f);
  // Until here the fade times were zero, which means no fade, and the ramp alone gave the scale.
  // From now on it falls from 2 at 2000 to 1 at 2400.
  d.fadeStart = 2000;
  d.fadeEnd = 2400;
  EXPECT_NEAR(SpellEffectDescScale(d, 2001), 2.0f, 0.01f);
  EXPECT_FLOAT_EQ(SpellEffectDescScale(d, 2400), 1.0f);
}

// Both kits give blue 0x0000FF and differ in the second parameter, the frequency. With 0 the
// colour stays; with 1 the period is 2000 ms, so after 1000 ms the model is back at white.
TEST_F(UnitSpellVisualTest, AColourProcedurePulsesOnlyWithAFrequency) {
  struct Case {
    uint32_t kit;
    uint32_t afterHalfPeriod;  // the model colour 1000 ms after the start
  } cases[] = {{KIT_COLOR_STEADY, 0xFF0000FFu}, {KIT_COLOR_PULSE, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kit);
    // Forgets the colour remembered from the case before, so that both cases start alike.
    m_unit->m_lastColor = 0;
    Aura(0, ProcSpell(c.kit));
    objtest::g_now += 1000;
    m_unit->UpdateColor(objtest::g_now);
    EXPECT_EQ(recmodel::Rec().Of(m_body)->color, c.afterHalfPeriod);
    Aura(0, 0);
    // Ten milliseconds are enough here: unlike a scale, a colour has no fade and its record goes
    // at the next update.
    objtest::g_now += 10;
    m_unit->UpdateKitProcedures(3);
    EXPECT_EQ(m_unit->m_procedures[SPELL_PROCEDURE_COLOR].Count(), 0u);
  }
}

// The frame's update visits the types that hold records: one type's last record going
// leaves the others visited.
TEST_F(UnitSpellVisualTest, ATypeStillHoldingRecordsIsUpdatedAfterAnotherEmpties) {
  // The scale is started first and the colour comes and goes while it still ramps. If the colour's
  // last record stopped the visits to other types, the scale would freeze partway through its
  // ramp.
  Aura(1, ProcSpell(KIT_SCALE_1_5));
  Aura(0, ProcSpell(KIT_COLOR_STEADY));
  Aura(0, 0);
  objtest::g_now += 10;
  m_unit->UpdateKitProcedures(3);
  ASSERT_EQ(m_unit->m_procedures[SPELL_PROCEDURE_COLOR].Count(), 0u);
  EXPECT_NE(m_unit->GetRenderScale(), 1.5f * m_unit->GetScale());  // still ramping
  // 310 ms have now passed since the scale began, well beyond its 200 ms ramp.
  objtest::g_now += 300;
  m_unit->UpdateKitProcedures(2);
  EXPECT_FLOAT_EQ(m_unit->GetRenderScale(), 1.5f * m_unit->GetScale());
  Aura(1, 0);
  objtest::g_now += 500;
  m_unit->UpdateKitProcedures(3);
  EXPECT_EQ(m_unit->m_procedures[SPELL_PROCEDURE_SCALE].Count(), 0u);
  EXPECT_FLOAT_EQ(m_unit->GetRenderScale(), m_unit->GetScale());
}

// Green 200 and 100 add up to 300 and show as 255. Taking 200 away must leave 100 (0x64) and not
// 55, so the clamp may touch only the colour shown, never the sum that is subtracted from. The
// colour changes with the aura itself, without an update in between.
TEST_F(UnitSpellVisualTest, EmissiveKitsAddUpClampedAndSubtractOnRemoval) {
  Aura(0, SPELL_EMISSIVE_A);
  EXPECT_EQ(recmodel::Rec().Of(m_body)->color, 0xFF00C800u);
  Aura(1, SPELL_EMISSIVE_B);
  EXPECT_EQ(recmodel::Rec().Of(m_body)->color, 0xFF00FF00u);
  Aura(0, 0);
  EXPECT_EQ(recmodel::Rec().Of(m_body)->color, 0xFF006400u);
  Aura(1, 0);
  // With emissive gone the colour is an opaque black, not the white of an untinted model.
  EXPECT_EQ(recmodel::Rec().Of(m_body)->color, 0xFF000000u);
  EXPECT_EQ(m_unit->m_procedures[SPELL_PROCEDURE_EMISSIVE].Count(), 0u);
}

// With a duration of 2000 ms the colour holds until 2000 and then runs to white by 4000. At 3000
// it is halfway, so green and blue have risen from 0 to 0x81, about half of 255, while red is full
// throughout.
TEST_F(UnitSpellVisualTest, AColourFadeHoldsForItsDurationThenFadesOverTheSame) {
  m_unit->StartColorFade(0xFFFF0000u, 2000);
  uint32_t start = objtest::g_now;
  struct Step {
    uint32_t at;
    uint32_t color;
  } steps[] = {{0, 0xFFFF0000u}, {1999, 0xFFFF0000u}, {3000, 0xFFFF8181u}, {4001, 0xFFFFFFFFu}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    m_unit->UpdateColor(start + s.at);
    EXPECT_EQ(recmodel::Rec().Of(m_body)->color, s.color);
  }
  // Zero marks that no fade is running; the step past 4000 has to clear it.
  EXPECT_EQ(m_unit->m_colorFadeStart, 0u);
}

TEST_F(UnitSpellVisualTest, EachDrawnFrameTintsTheModelOpaquelyWhileTheUnitFades) {
  // Half transparent. If the tint multiplied this in again, the unit would be drawn at about a
  // quarter, 128/255 squared.
  m_unit->m_alpha = 128;
  m_unit->StartColorFade(0xFFFF0000u, 2000);
  m_unit->UpdateFrame();
  // The fade is the model alpha's alone: the tint must not carry it a second time.
  EXPECT_EQ(recmodel::Rec().Of(m_body)->color, 0xFFFF0000u);
}

// What the cast hooks saw. These are globals because the hook lambdas cannot capture.
std::vector<MISSILESTRUCT> g_launched;
std::vector<void*> g_endedCastVisuals;
std::vector<uint64_t> g_combatVisualsEnded;

// Empties the records and installs the recording hooks. The spell hooks start from the current
// set, so others stay as they are, while the client hooks are replaced as a whole. TearDown resets
// just the spell hooks, so each caller must end with UnitClientSetHooks(nullptr).
void InstallCastRecorders() {
  g_launched.clear();
  g_endedCastVisuals.clear();
  g_combatVisualsEnded.clear();
  UNITSPELLHOOKS hooks = UnitSpellHooks();
  hooks.missileLaunch = [](const MISSILESTRUCT* m, HMODEL) { g_launched.push_back(*m); };
  hooks.castVisualEnd = [](void* visual) { g_endedCastVisuals.push_back(visual); };
  UnitSpellSetHooks(&hooks);
  UNITCLIENTHOOKS units = {};
  units.unitCombatEndVisuals = [](uint64_t guid) { g_combatVisualsEnded.push_back(guid); };
  UnitClientSetHooks(&units);
}

// A given position wins even when the model has a launch point, and it is used as it stands. A
// launch point is relative to the camera, so (1, 2, 3) becomes (11, 22, 33) with the camera at
// (10, 20, 30). Without either, the start is three quarters up the scaled model, above the unit's
// own z of 1, with no camera added.
TEST_F(UnitSpellVisualTest, MissilesLaunchNewestFirstFromTheLaunchPointOrHighOnTheBody) {
  InstallCastRecorders();
  // A reference into the recorder's answers for the body's file, so changing it below changes what
  // the existing model reports.
  recmodel::Answers& answers = recmodel::Rec().byFile[recmodel::Rec().Of(m_body)->file];
  struct Case {
    const char* name;
    bool launchPoint;
    bool given;
    bool cameraAway;  // the model's points are relative to a camera at (10, 20, 30)
    NQuorrel::C3Vector expected;
  } cases[] = {
      {"given", true, true, true, NQuorrel::C3Vector(7, 8, 9)},
      {"launch point", true, false, false, NQuorrel::C3Vector(1, 2, 3)},
      {"launch point, camera away", true, false, true, NQuorrel::C3Vector(11, 22, 33)},
      {"body", false, false, true,
       NQuorrel::C3Vector(0, 0, 1 + 0.75f * m_unit->m_modelHeight * m_unit->GetRenderScale())},
  };
  // Static so that the lambda below can return its address without a capture.
  static const NQuorrel::C3Vector kCamera(10, 20, 30);
  static const WORLDFRAMEHOOKS kCameraAway = {[] { return &kCamera; }, nullptr, nullptr, nullptr, nullptr, nullptr};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldFrameSetHooks(c.cameraAway ? &kCameraAway : nullptr);
    g_launched.clear();
    answers.hasEventPosition = c.launchPoint;
    answers.eventPosition = NQuorrel::C3Vector(1, 2, 3);
    MISSILESTRUCT m = {};
    for (uint32_t spell : {1u, 2u}) {
      m.spell = spell;
      m_unit->AddMissile(m);
    }
    NQuorrel::C3Vector at(7, 8, 9);
    m_unit->LaunchMissiles(c.given ? &at : nullptr);
    // Stops here on a wrong count, as the next lines index both entries.
    ASSERT_EQ(g_launched.size(), 2u);
    EXPECT_EQ(g_launched[0].spell, 2u);
    EXPECT_EQ(g_launched[1].spell, 1u);
    for (const MISSILESTRUCT& l : g_launched) {
      // The missile was added zeroed apart from its spell, so the caster and the start were filled
      // in by the unit.
      EXPECT_EQ(l.caster, kUnit);
      EXPECT_FLOAT_EQ(l.start.x, c.expected.x);
      EXPECT_FLOAT_EQ(l.start.y, c.expected.y);
      EXPECT_FLOAT_EQ(l.start.z, c.expected.z);
    }
    EXPECT_EQ(m_unit->m_missiles.Count(), 0u);
  }
  WorldFrameSetHooks(nullptr);
  answers.hasEventPosition = true;
  // The end of the cast visuals launches what is still collected.
  g_launched.clear();
  m_unit->AddMissile(MISSILESTRUCT{});
  m_unit->EndCastVisuals();
  EXPECT_EQ(g_launched.size(), 1u);
  UnitClientSetHooks(nullptr);
}

// Putting b in place of a reports nothing for a. Clearing then ends b, the one held at that
// moment, and clearing again with none held ends nothing. The integers serve as two distinct
// addresses.
TEST_F(UnitSpellVisualTest, OnlyClearingTheCastVisualEndsThePreviousOne) {
  InstallCastRecorders();
  int a = 0, b = 0;
  m_unit->SetCastVisual(&a);
  m_unit->SetCastVisual(&b);
  EXPECT_TRUE(g_endedCastVisuals.empty());
  m_unit->SetCastVisual(nullptr);
  EXPECT_EQ(g_endedCastVisuals, std::vector<void*>{&b});
  m_unit->SetCastVisual(nullptr);
  EXPECT_EQ(g_endedCastVisuals.size(), 1u);
  UnitClientSetHooks(nullptr);
}

// The hook gets the guid of the unit taking the record, not the victim's. Victim and pending hold
// unusual values so that the copy can be told from a default.
TEST_F(UnitSpellVisualTest, AHandedOverCombatRecordEndsTheCombatVisualsAndMarksTheUnit) {
  InstallCastRecorders();
  COMBATRECORD record;
  record.victim = 0x42;
  record.pending = 3;
  m_unit->TakeCombatRecord(record);
  EXPECT_EQ(g_combatVisualsEnded, std::vector<uint64_t>{kUnit});
  EXPECT_EQ(m_unit->m_combat.victim, 0x42u);
  EXPECT_EQ(m_unit->m_combat.pending, 3u);
  EXPECT_TRUE(m_unit->m_unitFlags & UNITFLAG_COMBAT_RECORD);
  UnitClientSetHooks(nullptr);
}

// The sound layer loops a kit's looping sound only when told the kit goes on: an
// aura's and a looping kit's do, a one-shot kit's and an impact's do not.
TEST_F(UnitSpellVisualTest, AKitSoundNamesItsSpellAndWhetherTheKitGoesOn) {
  static std::vector<std::string> sounds;
  sounds.clear();
  UNITSPELLHOOKS hooks = {};
  hooks.playKitSound = [](uint64_t guid, uint32_t sound, uint32_t spell, bool continuous) {
    EXPECT_EQ(guid, kUnit);
    sounds.push_back(std::to_string(sound) + " " + std::to_string(spell) + (continuous ? " on" : " once"));
  };
  UnitSpellSetHooks(&hooks);
  // All four calls use this one kit with different spells, so a difference in the lines can come
  // only from the way the kit was started.
  const SpellVisualKitRec* kit = g_spellVisualKitDB.GetRecord(400);
  ASSERT_TRUE(kit);
  Aura(0, SPELL_HEAD_LOW);
  m_unit->PlayKit(SPELL_HEAD_HIGH, kit, true);
  m_unit->PlayKit(SPELL_HEAD_SAME, kit, false);
  m_unit->ApplyImpactKit(SPELL_NO_DECAY, kit, false);
  EXPECT_EQ(sounds, (std::vector<std::string>{"77 200 on", "77 201 on", "77 202 once", "77 205 once"}));
}

// The combat log hears each aura gained in its slot, and a lost one only when the
// slot is left empty (a replaced aura's loss is the new one's gain).
TEST_F(UnitSpellVisualTest, AurasGainedAndLostAreNoticedWithTheirSlot) {
  static std::vector<std::string> notices;
  notices.clear();
  UNITSPELLHOOKS hooks = {};
  hooks.auraNotice = [](uint64_t guid, uint32_t spell, bool gained, uint32_t slot) {
    EXPECT_EQ(guid, kUnit);
    notices.push_back(std::to_string(spell) + (gained ? " gained in " : " lost from ") + std::to_string(slot));
  };
  UnitSpellSetHooks(&hooks);
  // 201 replaces 200 in the same slot, so no line for losing 200 may appear between the two gains.
  Aura(33, SPELL_HEAD_LOW);
  Aura(33, SPELL_HEAD_HIGH);
  Aura(33, 0);
  EXPECT_EQ(notices, (std::vector<std::string>{"200 gained in 33", "201 gained in 33", "201 lost from 33"}));
}

// Slot 56 is the first past the aura slots 0 to 55. Both calls must return before indexing with
// it; slot 0 holds a kit so that a stray change would show.
TEST_F(UnitSpellVisualTest, StoppingAnAuraSlotBeyondTheFieldsDoesNothing) {
  Aura(0, SPELL_HEAD_LOW);
  const SpellVisualKitRec* kit = m_unit->m_auraKits[0];
  m_unit->StopKitProcedures(56);
  m_unit->StartAuraVisual(56);
  EXPECT_EQ(m_unit->m_auraKits[0], kit);
}

}  // namespace

namespace {

TEST_F(UnitSpellVisualTest, AModelForTheInterfaceLosesItsEffectsColourAndLooks) {
  Aura(0, SPELL_HEAD_LOW);
  // Colour and alpha are moved away from the values expected after the reset, which could
  // otherwise hold without any reset.
  m_unit->AddEmissive(0, 50, 0);
  recmodel::Rec().Of(m_body)->alpha = 80;
  UnitResetModelForDisplay(m_body);
  EXPECT_EQ(AttachedAt(20), 0u);
  EXPECT_EQ(recmodel::Rec().Of(m_body)->color, 0xFFFFFFFFu);
  EXPECT_EQ(recmodel::Rec().Of(m_body)->alpha, 255u);
  // The head (5), SpineLow (4) and ShoulderR (3) looks.
  for (const char* object : {" 5 0", " 4 0", " 3 0"})
    EXPECT_TRUE(recmodel::Rec().Has("resetObjectAnimation " + recmodel::detail::Name(m_body) + object)) << object;
}

// Either 0x4 or 0x400 in column 5 is enough, and a missing record answers no. 0x40 lies between
// the two and shows that neighbouring bits do not count.
TEST_F(UnitSpellVisualTest, SpellFlags404AskForTheRecordAndEitherBit) {
  SpellRec spell;
  memset(&spell, 0, sizeof(spell));
  EXPECT_FALSE(SpellRecHasFlags404(nullptr));
  EXPECT_FALSE(SpellRecHasFlags404(&spell));
  for (int32_t bits : {0x4, 0x400, 0x404}) {
    spell.m_col5 = bits;
    EXPECT_TRUE(SpellRecHasFlags404(&spell)) << bits;
  }
  spell.m_col5 = 0x40;
  EXPECT_FALSE(SpellRecHasFlags404(&spell));
}

}  // namespace
