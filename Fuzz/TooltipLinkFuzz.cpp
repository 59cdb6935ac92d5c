// libFuzzer harness of the game tooltip's outside inputs: the first byte of an input
// chooses the reader, the rest is its data. Item records (every field, the names
// and description) with an item object's words, built by the item builder; units
// with any fields by the unit builder (the objects' words arrive as the server's
// updates of objects in the object mirror); item links of any name and numbers; and the
// scripts' SetHyperlink and AddLine with any arguments. Global strings the builders
// format are taken from the input too, as add-ons may overwrite them. Any crash or
// sanitizer report is a fault: outside data is shown or dropped, never trusted.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Status.h"
#include "CSimpleTop.h"
#include "ClientDBRead.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FrameWidgets.h"
#include "FrameXML.h"
#include "FuzzInterface.h"
#include "Gx/Font/GxuFont.h"
#include "KdbcWriter.h"
#include "ObjectFields.h"
#include "ObjectFuzzMirror.h"
#include "ScriptEvents.h"
#include "SimpleFrameRegistry.h"
#include "Tooltip.h"
#include "UpdateBuilder.h"

namespace {

constexpr int32_t kItemId = 77;
constexpr uint64_t kPlayer = 1, kItem = 2, kUnit = 3;

// The keys whose texts an input may replace (one text each, in this order).
const char* const kKeys[] = {"DAMAGE_TEMPLATE",      "DPS_TEMPLATE",
                             "ITEM_MOD_STRENGTH",    "ITEM_SPELL_CHARGES",
                             "UNIT_LEVEL_TEMPLATE",  "ITEM_ENCHANT_TIME_LEFT_MINUTES",
                             "RACE_CLASS_ONLY",      "SPELL_SCHOOL2_CAP",
                             "AMMO_DAMAGE_TEMPLATE", "DAMAGE_TEMPLATE_WITH_SCHOOL"};

CSimpleTop* s_top = nullptr;
CGTooltip* s_tip = nullptr;
// The server's update of an object's words.
void Update(const std::vector<testupdate::Bytes>& blocks) {
  const testupdate::Bytes body = testupdate::Update(blocks, true);
  objfuzz::Dispatch(169, body.b.data(), body.b.size());
}

// A reader of the input's bytes; past the end it gives zeros and empty texts.
struct Reader {
  const uint8_t* p;
  size_t left;
  uint32_t U32() {
    uint32_t v = 0;
    size_t n = left < 4 ? left : 4;
    memcpy(&v, p, n);
    p += n;
    left -= n;
    return v;
  }
  // Up to the next zero byte.
  std::string Text() {
    std::string s;
    while (left && *p) s += char(*p++), --left;
    if (left) ++p, --left;
    return s;
  }
};

void SetTexts(Reader& in) {
  for (const char* key : kKeys) FrameScript_SetGlobalString(key, in.Text().c_str());
}

void BuildItem(Reader& in) {
  SetTexts(in);
  ItemStats_C r;
  memset(&r, 0, sizeof(r));
  r.m_class = in.U32() % 20, r.m_subclass = in.U32();
  for (uint32_t& v : r.m_values) v = in.U32();
  for (uint32_t i = 0; i < 10; ++i) r.m_pairFirst[i] = in.U32() % 12, r.m_pairSecond[i] = in.U32();
  for (auto& row : r.m_triple)
    for (uint32_t& v : row) v = in.U32();
  for (uint32_t& v : r.m_values2) v = in.U32();
  for (uint32_t& v : r.m_values3) v = in.U32();
  for (auto& row : r.m_spell)
    for (uint32_t& v : row) v = in.U32();
  r.m_bonding = in.U32();
  for (uint32_t& v : r.m_values4) v = in.U32();
  std::string name = in.Text(), description = in.Text();
  r.m_name[0] = const_cast<char*>(name.c_str());
  r.m_description = description.empty() ? nullptr : const_cast<char*>(description.c_str());
  g_itemCache.AddRecord(&r, kItemId);
  testupdate::Fields words;
  for (uint32_t i = 0; i < 40; ++i) words[OBJECT_FIELD_WORDS + i] = in.U32();
  Update({testupdate::Values(kItem, words)});
  const uint32_t mode = in.U32();
  for (int32_t& e : s_tip->m_itemEnchants) e = int32_t(in.U32());
  s_tip->m_itemCooldown = int32_t(in.U32());
  s_tip->m_itemRandomProperty = int32_t(in.U32());
  s_tip->m_itemCharges = int32_t(in.U32());
  s_tip->m_itemFlags = int32_t(in.U32() & 1);
  s_tip->BuildItem(kItemId, 0, mode & 1 ? kItem : 0, mode & 2, false, mode & 4, false);
  s_tip->CalculateSize();
}

void BuildUnit(Reader& in) {
  SetTexts(in);
  testupdate::Fields words;
  for (uint32_t index : {UNIT_FIELD_HEALTH, UNIT_FIELD_MAXHEALTH, UNIT_FIELD_LEVEL, UNIT_FIELD_BYTES_0,
                         UNIT_FIELD_FLAGS, UNIT_DYNAMIC_FLAGS, OBJECT_FIELD_WORDS + 130u, OBJECT_FIELD_WORDS + 131u})
    words[index] = in.U32();
  for (uint32_t s = 0; s < 7; ++s) words[UNIT_FIELD_RESISTANCES + s] = in.U32();
  Update({testupdate::Values(kUnit, words), testupdate::Values(kPlayer, {{UNIT_FIELD_LEVEL, in.U32()}})});
  s_tip->BuildUnit(0);
  s_tip->BuildUnit(kUnit);
  s_tip->CalculateSize();
}

void Link(Reader& in) {
  int32_t id = int32_t(in.U32()), enchant = int32_t(in.U32()), property = int32_t(in.U32()), seed = int32_t(in.U32());
  uint32_t quality = in.U32();
  std::string name = in.Text();
  const char* link = BuildItemLink(id, quality, enchant, property, seed, name.c_str());
  if (strlen(link) >= 1024) abort();
}

void Script(Reader& in, bool hyperlink) {
  FrameScript_SetGlobalString("fuzzText", in.Text().c_str());
  FrameScript_SetGlobalString("fuzzRight", in.Text().c_str());
  char numbers[160];
  float v[4];
  for (float& f : v) {
    uint32_t bits = in.U32();
    memcpy(&f, &bits, sizeof(f));
  }
  FrameScript_SetGlobalFloat("fuzzR", v[0]);
  FrameScript_SetGlobalFloat("fuzzG", v[1]);
  FrameScript_SetGlobalFloat("fuzzB", v[2]);
  FrameScript_SetGlobalFloat("fuzzWrap", v[3]);
  snprintf(numbers, sizeof(numbers), "%s",
           hyperlink ? "Tip:SetHyperlink(fuzzText) Tip:SetHyperlink('item:' .. fuzzText)"
                     : "Tip:AddLine(fuzzText, fuzzR, fuzzG, fuzzB, fuzzWrap) "
                       "Tip:AddDoubleLine(fuzzText, fuzzRight, fuzzR, fuzzG, fuzzB, fuzzWrap, fuzzR)");
  FrameScript_ExecuteText(numbers, "fuzz");
}

// The damage classes the unit details read (0 physical), as the game start-up checks them.
void LoadDamageClasses() {
  KdbcWriter writer(ResistancesRec::kColumnKinds);
  for (int32_t id = 0; id <= 6; ++id) {
    writer.Row();
    for (size_t c = 0; c < writer.Kinds().size(); ++c) {
      if (writer.Kinds()[c] == 's')
        writer.Str("");
      else
        writer.I32(c == 0 ? id : c == 1 ? int32_t(id == 0) : 0);
    }
  }
  KdbcWriter::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  if (!g_resistancesDB.LoadFrom(&file)) abort();
  ClientDBCheckDamageClasses(g_resistancesDB);
}

// The active player (a unit the create block marks as the client's own), the item
// object and the unit shown, in a current object manager.
void EnterPlayer() {
  objfuzz::StartMirror();
  Update({testupdate::Create(kPlayer, 3, testupdate::Move(), {}, 0x1),
          testupdate::Create(kItem, 1, testupdate::Move(), {{OBJECT_FIELD_ENTRY, uint32_t(kItemId)}}),
          testupdate::Create(kUnit, 3, testupdate::Move(), {})});
  if (ClntObjMgrGetActivePlayer() != kPlayer || !ClntObjMgrFindObject(kItem) || !ClntObjMgrFindObject(kUnit)) abort();
}

void Start() {
  const std::string& dir = FuzzStartInterface("TooltipLinkFuzz");
  FuzzInstallFont(dir, "DejaVuSansMono.ttf", "Fonts/M.ttf");
  std::string lines;
  for (int n = 1; n <= 30; ++n) {
    for (const char* side : {"Left", "Right"})
      lines += std::string("<FontString name='$parentText") + side + std::to_string(n) +
               "' font='Fonts\\M.ttf' hidden='true'><FontHeight><AbsValue val='12'/></FontHeight></FontString>";
  }
  std::string xml = "<Ui><Frame name='Owner'/><GameTooltip name='Tip'><Layers><Layer level='ARTWORK'>" + lines +
                    "</Layer></Layers><Frames><StatusBar name='$parentStatusBar'/></Frames></GameTooltip></Ui>";
  std::filesystem::create_directories(dir + "/Interface/AddOns/T");
  FuzzWriteFile(dir + "/Interface/AddOns/T/T.xml", reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
  SFileEnableFileMap(0);
  GxuFontInitialize();
  FrameScript_Initialize();
  FrameScript_SetInstructionLimit(200000);
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  FrameWidgets_Install();
  FrameXMLRegisterBuiltins();
  FrameXMLRegisterFactory("GameTooltip", CGTooltip::Create);
  FrameScript_RegisterFrameClasses();
  CGTooltip::RegisterScriptMethods();
  s_top = new CSimpleTop;
  CStatus status;
  FrameXMLLoadFile("Interface\\AddOns\\T\\T.xml", &status);
  CSimpleFrame* frame = SimpleFrameRegistry_FindFrame("Tip", 0);
  if (!frame || !frame->IsScriptClass(&CGTooltip::s_class)) abort();
  s_tip = static_cast<CGTooltip*>(frame);
  s_tip->SetOwner(SimpleFrameRegistry_FindFrame("Owner", 0), ANCHOR_RIGHT, 0.0f);
  EnterPlayer();
  LoadDamageClasses();
  // The run's own state goes at exit, so that only an input's leak is reported.
  atexit([] {
    objfuzz::StopMirror();
    CGTooltip::UnregisterScriptMethods();
    delete s_top;
    FrameXML_FreeDocuments();
    FrameXML_UnregisterFactories();
    SimpleFrameRegistry_Destroy();
    FrameScript_UnregisterFrameClasses();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    GxuFontDestroy();
  });
}

}  // namespace

// Once, before the inputs: what lives for the whole run is not one input's leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Reader in{data + 1, size - 1};
  FrameScript_SetMemoryLimit(FrameScript_GetMemoryInUse() + (64u << 20));
  switch (data[0] % 5) {
    case 0: BuildItem(in); break;
    case 1: BuildUnit(in); break;
    case 2: Link(in); break;
    case 3: Script(in, true); break;
    default: Script(in, false); break;
  }
  FrameScript_SetMemoryLimit(0);
  return 0;
}
