// The taxi map's script functions. Slots are 1-based indices into the shown nodes.
#include "CSimpleTexture.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptObject.h"
#include "GameErrors.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerRequests.h"
#include "SimpleFrameRegistry.h"
#include "TaxiMapFrameInternal.h"
#include "Widgets/CSimpleModel.h"

namespace {

const uint32_t kErrTaxiSameNode = 165;
const uint32_t kErrTaxiNoSuchPath = 166;
const uint32_t kErrTaxiAlreadyMounted = 173;
// Indexed by the node state in Script_TaxiNodeGetType, so the order must match the TAXI_NODE
// values.
const char* const kNodeTypes[] = {"NONE", "CURRENT", "REACHABLE", "DISTANT"};

// The node of a slot argument: a usage error without a number, "Invalid taxi node
// slot" outside 1..NumTaxiNodes.
const TAXIMAPNODE& SlotNode(lua_State* L, const char* usage) {
  // Both error calls are relied on not to return: the index below has no other guard.
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  const TAXIMAPSTATE& s = TaxiMapFrameState();
  const int32_t slot = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1));
  // The lower bound is tested first, so a negative slot never reaches the unsigned cast. With no
  // map open the count is 0 and every slot fails.
  if (slot < 1 || uint32_t(slot) > s.count) FrameScriptApi_Error(L, "Invalid taxi node slot");
  return s.nodes[slot - 1];
}

int Script_SetTaxiMap(lua_State* L) {
  FrameScript_Object* object = FrameScript_GetObjectArg(L, 1, &CSimpleTexture::s_class);
  if (!object) FrameScriptApi_Error(L, "Usage: SetTaxiMap(texture)");
  static_cast<CSimpleTexture*>(object)->SetTextureHandle(TaxiMapGetTexture());
  return 0;
}

int Script_SetTaxiRoute(lua_State*) {
  CSimpleFrame* frame = SimpleFrameRegistry_FindFrame("TaxiRouteMap", 0);
  // The class must match exactly before the cast; a frame of another class under this name is left
  // alone.
  if (!frame || frame->GetScriptClass() != &CSimpleModel::s_class) return 0;
  CSimpleModel* model = static_cast<CSimpleModel*>(frame);
  CRect rect;
  // A model that already has its lines is not given new ones, and a frame without a usable area
  // gets none.
  if (model->m_model || !model->GetRect(&rect) || rect.maxx <= rect.minx || rect.maxy <= rect.miny) return 0;
  // Dividing by the layout scale turns the rectangle's size back into the model's own units: 0.6
  // wide at scale 1.5 is 0.4. A scale of 0 or less counts as 1, which also avoids dividing by
  // zero.
  const float scale = model->m_layoutScale > 0.0f ? model->m_layoutScale : 1.0f;
  HMODEL lines = TaxiMapCreateRouteModel((rect.maxx - rect.minx) / scale, (rect.maxy - rect.miny) / scale);
  if (!lines) return 0;
  model->SetModelHandle(lines);
  // Released only after the model has been handed the lines.
  HandleRelease(lines);
  return 0;
}

int Script_NumTaxiNodes(lua_State* L) {
  FrameScriptApi_PushNumber(L, TaxiMapFrameState().count);
  return 1;
}

int Script_TaxiNodeName(lua_State* L) {
  const TAXIMAPNODE& node = SlotNode(L, "Usage: TaxiNodeName(slot)");
  const TaxiNodesRec* rec = g_taxiNodesDB.GetRecord(int32_t(node.id));
  // A locale outside the table's columns, such as -1, falls back to column 0. A missing record or
  // name gives an empty string, not nil.
  const uint32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0;
  const char* name = rec ? rec->m_col5[locale] : nullptr;
  FrameScriptApi_PushString(L, name ? name : "");
  return 1;
}

int Script_TaxiNodePosition(lua_State* L) {
  const TAXIMAPNODE& node = SlotNode(L, "Usage: TaxiNodePosition(slot)");
  FrameScriptApi_PushNumber(L, node.x);
  FrameScriptApi_PushNumber(L, node.y);
  return 2;
}

int Script_TaxiNodeCost(lua_State* L) {
  const TAXIMAPNODE& node = SlotNode(L, "Usage: TaxiNodeCost(slot)");
  // The price is for the trip from the node the map was opened at, not from the player's position.
  const int32_t from = int32_t(TaxiMapFrameState().currentNode);
  FrameScriptApi_PushNumber(L, TaxiMapGetPathCost(from, int32_t(node.id)));
  return 1;
}

int Script_TakeTaxiNode(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: TakeTaxiNode(slot)");
  const TAXIMAPSTATE& s = TaxiMapFrameState();
  const int32_t slot = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1));
  const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  // Unlike SlotNode, a slot out of range is ignored without a script error, as is a call while
  // there is no active player.
  if (slot < 1 || uint32_t(slot) > s.count || !player || !player->m_obj) return 0;
  const uint32_t node = s.nodes[slot - 1].id;
  // The first matching case wins, so a mounted player who picks the current node sees only the
  // mounted error. The request is sent only when a path exists, and the map is not closed here.
  if (player->m_obj[UNIT_FIELD_MOUNTDISPLAYID] >= 1)
    DisplayGameError(kErrTaxiAlreadyMounted);
  else if (node == s.currentNode)
    DisplayGameError(kErrTaxiSameNode);
  else if (TaxiMapPathExists(int32_t(s.currentNode), int32_t(node)))
    PlayerActivateTaxi(s.flightMaster, s.currentNode, node);
  else
    DisplayGameError(kErrTaxiNoSuchPath);
  return 0;
}

int Script_CloseTaxiMap(lua_State*) {
  TaxiMapClose();
  return 0;
}

int Script_TaxiGetTexCoords(lua_State* L) {
  // The taxi picture shows the whole world, west and north at 0.
  const TAXIMAPSTATE& s = TaxiMapFrameState();
  // Half the world's width and the whole of it, so a coordinate of 0 lands at 0.5.
  const double k = 17066.666, size = 34133.333;
  // Pushed as left, right, top, bottom. World Y runs across and X runs down, both reversed, so
  // each maximum gives the smaller fraction: a maxY of 0 and a minY of -17066.666 give left 0.5
  // and right 1.0. Without a prepared box the whole picture is returned.
  const double values[4] = {s.prepared ? (k - s.box.maxY) / size : 0.0, s.prepared ? (k - s.box.minY) / size : 1.0,
                            s.prepared ? (k - s.box.maxX) / size : 0.0, s.prepared ? (k - s.box.minX) / size : 1.0};
  for (double v : values) FrameScriptApi_PushNumber(L, v);
  return 4;
}

int Script_TaxiNodeGetType(lua_State* L) {
  const TAXIMAPNODE& node = SlotNode(L, "Usage: TaxiNodeGetType(slot)");
  const int32_t type = TaxiMapGetNodeState(int32_t(node.id));
  // A state outside the table reads as NONE instead of indexing past the names.
  FrameScriptApi_PushString(L, kNodeTypes[type >= 0 && type <= TAXI_NODE_DISTANT ? type : TAXI_NODE_NONE]);
  return 1;
}

// Registering and unregistering both walk this table, so a new function needs only a row here.
const FrameScript_Method kFunctions[] = {
    {"SetTaxiMap", Script_SetTaxiMap},
    {"SetTaxiRoute", Script_SetTaxiRoute},
    {"NumTaxiNodes", Script_NumTaxiNodes},
    {"TaxiNodeName", Script_TaxiNodeName},
    {"TaxiNodePosition", Script_TaxiNodePosition},
    {"TaxiNodeCost", Script_TaxiNodeCost},
    {"TakeTaxiNode", Script_TakeTaxiNode},
    {"CloseTaxiMap", Script_CloseTaxiMap},
    {"TaxiGetTexCoords", Script_TaxiGetTexCoords},
    {"TaxiNodeGetType", Script_TaxiNodeGetType},
};

}  // namespace

void TaxiMapFrameRegisterScriptFunctions() {
  for (const FrameScript_Method& row : kFunctions) FrameScript_RegisterFunction(row.name, row.method);
}

void TaxiMapFrameUnregisterScriptFunctions() {
  for (const FrameScript_Method& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
