// The generic object header of every node in the text form.
#include "Model/File/MdlText.h"

#include "SStr.h"

// Adds the keywords to the caller's set, so that a node's generic entries and those of its own
// kind can be tracked in one place.
void MDLGenObjectRegisterKeywords(TSet& set) {
  const int32_t tokens[] = {MDLTOK_KW_ObjectId,    MDLTOK_KW_Parent,           MDLTOK_KW_Position,
                            MDLTOK_KW_Translation, MDLTOK_KW_Rotation,         MDLTOK_KW_Scaling,
                            MDLTOK_KW_Billboarded, MDLTOK_KW_BillboardedLockY, MDLTOK_KW_BillboardedLockZ,
                            MDLTOK_KW_Project};
  for (int32_t token : tokens) set.Add(token, false, false);
}

// Leaves the name unchanged when no string could be read, and cuts a long one to the size of the
// array.
void MDLGenObjectParseName(CMdlParser& p, MDLGENOBJECT& obj) {
  if (const char* name = p.ReadString()) SStrCopy(obj.name, name, sizeof(obj.name));
}

namespace {

// Reads a list such as { Translation, Scaling }, with commas between the items and none after the
// last. At least one item is needed: in an empty list the closing brace is taken as the first item
// and reported.
void ParseDontInherit(CMdlParser& p, MDLGENOBJECT& obj) {
  TSet set;
  set.Add(MDLTOK_KW_Translation, false, false);
  set.Add(MDLTOK_KW_Rotation, false, false);
  set.Add(MDLTOK_KW_Scaling, false, false);
  p.Expect('{');
  const char* text = nullptr;
  int32_t token = p.NextToken(&text);
  for (;;) {
    if (!set.Mark(token)) p.ReportDuplicate(text);
    if (token == MDLTOK_KW_Translation)
      obj.flags |= MDLGENOBJECT_DONTINHERIT_TRANSLATION;
    else if (token == MDLTOK_KW_Scaling)
      obj.flags |= MDLGENOBJECT_DONTINHERIT_SCALING;
    else if (token == MDLTOK_KW_Rotation)
      obj.flags |= MDLGENOBJECT_DONTINHERIT_ROTATION;
    else
      p.ReportUnexpected(text);
    // When no comma follows, token and text hold what was found instead, and the check after the
    // loop tests that for the closing brace.
    if (!p.Accept(',', &token, &text)) break;
  }
  p.Check('}', token, text);
  set.CheckRequired(p.Status());
}

}  // namespace

// False means that the keyword was not taken and nothing was read for it, so the caller can try
// its own keywords. True means that the entry is complete, including its comma where one belongs.
bool MDLGenObjectParseKeyword(CMdlParser& p, int32_t token, C3Vector* pivot, MDLGENOBJECT& obj, bool* hadId) {
  switch (token) {
    case MDLTOK_KW_ObjectId:
      // A negative id wraps, -1 to 4294967295, and is then turned away by the length test in
      // MDLAddObjectById. The flag is set here but not cleared anywhere in this function, so the
      // caller has to start it as false.
      obj.objectId = uint32_t(p.ReadInt());
      *hadId = true;
      break;
    case MDLTOK_KW_Parent: obj.parentId = p.ReadInt(); break;
    case MDLTOK_KW_Billboarded: obj.flags |= MDLGENOBJECT_BILLBOARDED; break;
    case MDLTOK_KW_BillboardedLockX: obj.flags |= MDLGENOBJECT_BILLBOARDED_LOCKX; break;
    case MDLTOK_KW_BillboardedLockY: obj.flags |= MDLGENOBJECT_BILLBOARDED_LOCKY; break;
    case MDLTOK_KW_BillboardedLockZ: obj.flags |= MDLGENOBJECT_BILLBOARDED_LOCKZ; break;
    case MDLTOK_KW_Project: obj.flags |= MDLGENOBJECT_PROJECT; break;
    case MDLTOK_KW_DontInherit: ParseDontInherit(p, obj); break;
    case MDLTOK_KW_Position:
      // Without a place for the pivot, Position is not a generic keyword and is handed back
      // unread.
      if (!pivot) return false;
      MDLParseValue(p, *pivot);
      break;
    // Tracks return at once, past the comma that the other entries need.
    case MDLTOK_KW_Translation: MDLTrackParseText(p, obj.transKeys); return true;
    case MDLTOK_KW_Rotation:
      MDLTrackParseText(p, obj.rotKeys);
      MDLTrackNormalizeRotations(obj.rotKeys);
      return true;
    case MDLTOK_KW_Scaling: MDLTrackParseText(p, obj.scaleKeys); return true;
    default: return false;
  }
  p.Expect(',');
  return true;
}

void MDLAddObjectById(CMdlParser& p, MDLDATA* m, MDLGENOBJECT& obj, bool hadId, uint32_t index, uint32_t kind) {
  // A node without an id gets the first one past the table: with ids 0 and 4 in use the count is
  // 5, so it becomes 5 and not 1. The length test comes before SetCount, so an oversized id cannot
  // size the table.
  if (!hadId) obj.objectId = m->objects.Count();
  // Every node takes characters of the text: an id beyond its length leaves a gap.
  if (obj.objectId >= p.Scanner()->TextLength()) {
    p.Status()->Add(3, "Found gaps in sequence of object ID's. Unable to fix up object pointers.\n");
    p.SetFailed();
    return;
  }
  if (obj.objectId >= m->objects.Count()) m->objects.SetCount(obj.objectId + 1);
  // A second node under one id would leave the first one out of the table while the
  // kind arrays (and an image written from them) still hold both.
  if (m->objects[obj.objectId]) {
    char text[32];
    SStrPrintf(text, sizeof(text), "%s %u", MDLTokenText(MDLTOK_KW_ObjectId), obj.objectId);
    p.ReportDuplicate(text);
    return;
  }
  // Index and kind share one number, so the index must stay below the bits used for the kind.
  m->objects[obj.objectId] = uintptr_t(index | kind);
}

// Each call for an old version appends a pivot, so it must run once per node to keep pivots and
// nodes in step. The pointer leads into the array and holds only until that grows. For newer
// versions null makes MDLGenObjectParseKeyword refuse Position.
C3Vector* MDLNodePivot(MDLDATA* m) { return m->version <= 499 ? m->pivotPoints.New() : nullptr; }

// Opens the node's brace and leaves it open; MDLGenObjectPrintTracks closes it, so a kind's own
// entries go between the two calls.
void MDLGenObjectPrintHeader(const MDLDATA* m, const MDLGENOBJECT& obj, int32_t keyword, bool printIds, MDLTEXT& out) {
  MDLPrintf(out, "%s \"%s\" {\n", MDLTokenText(keyword), obj.name);
  if (printIds) MDLPrintf(out, "\t%s %d,\n", MDLTokenText(MDLTOK_KW_ObjectId), int32_t(obj.objectId));
  if (obj.parentId != -1) {
    const MDLGENOBJECT* parent = MDLFindNode(m, obj.parentId);
    // The parent's name is a trailing remark for people reading the text; the link is the number.
    // An unknown parent prints an empty name.
    MDLPrintf(out, "\t%s %d,\t// \"%s\"\n", MDLTokenText(MDLTOK_KW_Parent), obj.parentId, parent ? parent->name : "");
  }
  const struct {
    uint32_t bit;
    int32_t token;
  } flags[] = {{MDLGENOBJECT_BILLBOARDED, MDLTOK_KW_Billboarded},
               {MDLGENOBJECT_BILLBOARDED_LOCKX, MDLTOK_KW_BillboardedLockX},
               {MDLGENOBJECT_BILLBOARDED_LOCKY, MDLTOK_KW_BillboardedLockY},
               {MDLGENOBJECT_BILLBOARDED_LOCKZ, MDLTOK_KW_BillboardedLockZ},
               {MDLGENOBJECT_PROJECT, MDLTOK_KW_Project}};
  for (const auto& f : flags)
    if (obj.flags & f.bit) MDLPrintf(out, "\t%s,\n", MDLTokenText(f.token));
  // Guards the whole list, since the parser does not accept an empty one. A row added to the table
  // below must have its bit in this mask too.
  if (obj.flags & 0x7) {
    MDLPrintf(out, "\t%s { ", MDLTokenText(MDLTOK_KW_DontInherit));
    const char* separator = "";
    const struct {
      uint32_t bit;
      int32_t token;
    } inherit[] = {{MDLGENOBJECT_DONTINHERIT_TRANSLATION, MDLTOK_KW_Translation},
                   {MDLGENOBJECT_DONTINHERIT_SCALING, MDLTOK_KW_Scaling},
                   {MDLGENOBJECT_DONTINHERIT_ROTATION, MDLTOK_KW_Rotation}};
    for (const auto& f : inherit) {
      if (!(obj.flags & f.bit)) continue;
      MDLPrintf(out, "%s%s", separator, MDLTokenText(f.token));
      // Changes after the first item, so two bits give "Translation, Rotation" with no comma at
      // the end.
      separator = ", ";
    }
    MDLPrintf(out, " },\n");
  }
}

void MDLGenObjectPrintTracks(const MDLGENOBJECT& obj, MDLTEXT& out) {
  MDLTrackPrintText(MDLTOK_KW_Translation, "\t", obj.transKeys, out);
  MDLTrackPrintText(MDLTOK_KW_Rotation, "\t", obj.rotKeys, out);
  MDLTrackPrintText(MDLTOK_KW_Scaling, "\t", obj.scaleKeys, out);
  MDLPrintf(out, "}\n");
}
