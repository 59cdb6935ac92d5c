// Text forms of bones, helpers, attachments, event objects, cameras and the
// collision mesh.
#include "Model/File/MdlText.h"

#include "SStr.h"

// The record is appended first and then filled in place, so a failed parse still leaves it in
// m->bones. Keys shared by all nodes go to bone.obj inside MDLReadNodeBlock, and the callback
// receives the tokens that belong to bones.
bool MDLBoneSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLBONESECTION& bone = MDLAppend(m->bones);
  C3Vector* pivot = MDLNodePivot(m);
  TSet set;
  // GeosetId is registered as required and GeosetAnimId as optional, because the latter has a
  // fallback once the block is read.
  set.Add(MDLTOK_KW_GeosetId, true, false);
  set.Add(MDLTOK_KW_GeosetAnimId, false, false);
  bool hadId = MDLReadNodeBlock(p, set, bone.obj, pivot, nullptr, [&](int32_t token, const char* text, bool) {
    if (token == MDLTOK_KW_GeosetId || token == MDLTOK_KW_GeosetAnimId) {
      // Each key accepts its own word for -1: "GeosetId Multiple" and "GeosetAnimId None" both
      // store -1. The words are not interchangeable, so "GeosetId None" goes to IntFromToken like
      // any other value.
      int32_t none = token == MDLTOK_KW_GeosetId ? MDLTOK_KW_Multiple : MDLTOK_KW_None;
      const char* valueText = nullptr;
      int32_t value = p.NextToken(&valueText);
      int32_t id = value == none ? -1 : p.IntFromToken(value, valueText);
      (token == MDLTOK_KW_GeosetId ? bone.geosetId : bone.geosetAnimId) = id;
    } else {
      p.ReportUnexpected(text);
    }
    p.Expect(',');
  });
  // This has to wait until the whole block is read, since the keys may come in any order. A bone
  // with "GeosetId 4," and no GeosetAnimId ends with 4 in both fields, and one with "Multiple"
  // ends with -1 in both.
  if (!set.Found(MDLTOK_KW_GeosetAnimId)) bone.geosetAnimId = bone.geosetId;
  return MDLEndNode(p, m, m->bones, MDLOBJKIND_BONE, hadId, set);
}

bool MDLBoneSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  // Nothing is written and success is returned when MDLHasAnimationFile holds. The helper,
  // attachment and event writers do the same, while the camera and collision writers have no such
  // test.
  if (MDLHasAnimationFile(m)) return true;
  MDLPrintNodes(m, m->bones, MDLTOK_KW_Bone, out, [&](const MDLBONESECTION& b, uint32_t) {
    MDLPrintf(out, "\t%s ", MDLTokenText(MDLTOK_KW_GeosetId));
    // -1 must go out as the word the parser maps back to -1, Multiple here and None for
    // GeosetAnimId below. Both keys are written for every bone, so reading the text back never
    // depends on the parser's fallback.
    if (b.geosetId == -1)
      MDLPrintf(out, "%s,\n", MDLTokenText(MDLTOK_KW_Multiple));
    else
      MDLPrintf(out, "%d,\n", b.geosetId);
    MDLPrintf(out, "\t%s ", MDLTokenText(MDLTOK_KW_GeosetAnimId));
    if (b.geosetAnimId == -1)
      MDLPrintf(out, "%s,\n", MDLTokenText(MDLTOK_KW_None));
    else
      MDLPrintf(out, "%d,\n", b.geosetAnimId);
  });
  return true;
}

// A helper adds no keys of its own to the set, so any token that reaches the callback is reported
// as unexpected.
bool MDLHelperSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLGENOBJECT& helper = MDLAppend(m->helpers);
  C3Vector* pivot = MDLNodePivot(m);
  TSet set;
  bool hadId = MDLReadNodeBlock(p, set, helper, pivot, nullptr,
                                [&](int32_t, const char* text, bool) { p.ReportUnexpected(text); });
  return MDLEndNode(p, m, m->helpers, MDLOBJKIND_HELPER, hadId, set);
}

bool MDLHelperSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  // The empty callback means a helper's text is just what MDLPrintNodes writes for every node.
  MDLPrintNodes(m, m->helpers, MDLTOK_KW_Helper, out, [](const MDLGENOBJECT&, uint32_t) {});
  return true;
}

bool MDLAttachmentSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLATTACHMENTSECTION& a = MDLAppend(m->attachments);
  C3Vector* pivot = MDLNodePivot(m);
  TSet set;
  set.Add(MDLTOK_KW_Path, false, false);
  set.Add(MDLTOK_KW_Visibility, false, false);
  set.Add(MDLTOK_KW_AttachmentID, false, false);
  bool hadId = MDLReadNodeBlock(p, set, a.obj, pivot, nullptr, [&](int32_t token, const char* text, bool) {
    if (token == MDLTOK_KW_AttachmentID) {
      a.attachmentId = uint32_t(p.ReadInt());
      p.Expect(',');
    } else if (token == MDLTOK_KW_Path) {
      // A null result from ReadString leaves the path as it was. The copy is bounded by the size
      // of the path field.
      if (const char* path = p.ReadString()) SStrCopy(a.path, path, sizeof(a.path));
      p.Expect(',');
    } else if (token == MDLTOK_KW_Visibility) {
      // No comma is expected after a track, unlike after the two single-value keys above.
      MDLTrackParseText(p, a.visKeys);
    } else {
      p.ReportUnexpected(text);
    }
  });
  // The default id is the attachment's own index. The record is already in the array, so Count() -
  // 1 is its position: the third attachment without an AttachmentID gets 2.
  if (!set.Found(MDLTOK_KW_AttachmentID)) a.attachmentId = m->attachments.Count() - 1;
  return MDLEndNode(p, m, m->attachments, MDLOBJKIND_ATTACHMENT, hadId, set);
}

bool MDLAttachmentSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  MDLPrintNodes(m, m->attachments, MDLTOK_KW_Attachment, out, [&](const MDLATTACHMENTSECTION& a, uint32_t i) {
    if (a.path[0]) MDLPrintf(out, "\t%s \"%s\",\n", MDLTokenText(MDLTOK_KW_Path), a.path);
    MDLTrackPrintText(MDLTOK_KW_Visibility, "\t", a.visKeys, out);
    // The id is left out when it equals the index, because the parser restores exactly that
    // default. Changing one side without the other would renumber attachments on a round trip.
    if (a.attachmentId != i)
      MDLPrintf(out, "\t%s %d,\n", MDLTokenText(MDLTOK_KW_AttachmentID), int32_t(a.attachmentId));
  });
  return true;
}

namespace {

// Reads a list of bare times, with no value beside each one. MDLOpenKeyList hands over the count,
// the global sequence id and the token it stopped at; its second output is discarded.
void ParseEventTrack(CMdlParser& p, MDLEVENTSECTION& e) {
  const char* text = nullptr;
  int32_t token = 0;
  uint32_t ignored = 0;
  int32_t count = MDLOpenKeyList(p, &ignored, &e.globalSeqId, token, text);
  // The token and text left by MDLOpenKeyList are passed on, so the item already read is not lost.
  MDLReadListItems(p, count, "event key frames", MDLTOK_LONG, token, text, [&](int32_t time, const char* timeText) {
    // The time token has been consumed by the list reader, so it is converted here rather than
    // read again. The unsigned cast is undone by the int32_t cast in the writer, so -1 survives a
    // round trip.
    MDLAppend(e.eventKeys).time = uint32_t(p.IntFromToken(time, timeText));
    p.Expect(',');
  });
}

}  // namespace

bool MDLEventSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLEVENTSECTION& e = MDLAppend(m->events);
  TSet set;
  // Events pass no pivot, whereas bones, helpers and attachments obtain one from MDLNodePivot.
  bool hadId = MDLReadNodeBlock(p, set, e.obj, nullptr, nullptr, [&](int32_t token, const char* text, bool) {
    if (token == MDLTOK_KW_EventTrack)
      ParseEventTrack(p, e);
    else
      p.ReportUnexpected(text);
  });
  return MDLEndNode(p, m, m->events, MDLOBJKIND_EVENT, hadId, set);
}

bool MDLEventSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  MDLPrintNodes(m, m->events, MDLTOK_KW_EventObject, out, [&](const MDLEVENTSECTION& e, uint32_t) {
    // An event without keys writes no EventTrack at all, not an empty list.
    if (uint32_t keys = e.eventKeys.Count()) {
      // The number before the brace counts times and leaves out the GlobalSeqId line. Three keys
      // on sequence 2 give "EventTrack 3 {", then "GlobalSeqId 2," and three times.
      MDLPrintf(out, "\t%s %u {\n", MDLTokenText(MDLTOK_KW_EventTrack), keys);
      if (e.globalSeqId != -1) MDLPrintf(out, "\t\t%s %d,\n", MDLTokenText(MDLTOK_KW_GlobalSeqId), e.globalSeqId);
      for (uint32_t k = 0; k < keys; ++k) MDLPrintf(out, "\t\t%d,\n", int32_t(e.eventKeys[k].time));
      MDLPrintf(out, "\t}\n");
    }
  });
  return true;
}

// A camera is not read as a node: it has a name and a plain block, with no shared object part. It
// therefore skips MDLEndNode and does its own check for required keys and failure at the end.
bool MDLCameraSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLCAMERASECTION& cam = MDLAppend(m->cameras);
  TSet set;
  const struct {
    int32_t token;
    bool required;
  } keys[] = {{MDLTOK_KW_Position, false},   {MDLTOK_KW_Translation, false}, {MDLTOK_KW_Rotation, false},
              {MDLTOK_KW_FieldOfView, true}, {MDLTOK_KW_FarClip, true},      {MDLTOK_KW_NearClip, true},
              {MDLTOK_KW_Target, false},     {MDLTOK_KW_Visibility, false}};
  // None of the keys is repeatable, so TSet::Mark returns false for a second occurrence.
  for (const auto& k : keys) set.Add(k.token, k.required, false);
  if (const char* name = p.ReadString()) SStrCopy(cam.name, name, sizeof(cam.name));
  // Cases that break share the comma check after the switch. Cases that return, the tracks and
  // Target, skip it because no comma follows their closing brace in the text the writer produces.
  MDLReadBlock(p, set, [&](int32_t token, const char* text) {
    switch (token) {
      case MDLTOK_KW_Position: MDLParseValue(p, cam.position); break;
      case MDLTOK_KW_FieldOfView: cam.fieldOfView = p.ReadFloat(); break;
      case MDLTOK_KW_FarClip: cam.farClip = p.ReadFloat(); break;
      case MDLTOK_KW_NearClip: cam.nearClip = p.ReadFloat(); break;
      case MDLTOK_KW_Translation: MDLTrackParseText(p, cam.translationKeys); return;
      // The text key is Rotation, but the keys are stored as the camera's roll track.
      case MDLTOK_KW_Rotation: MDLTrackParseText(p, cam.rollKeys); return;
      case MDLTOK_KW_Visibility: MDLTrackParseText(p, cam.visibilityKeys); return;
      case MDLTOK_KW_Target: {
        // Target needs its own set because Position and Translation are also keys of the camera
        // itself. With one shared set, the target's Position would count as a repeat of the
        // camera's.
        TSet target;
        target.Add(MDLTOK_KW_Position, false, false);
        target.Add(MDLTOK_KW_Translation, false, false);
        MDLReadBlock(p, target, [&](int32_t key, const char* inner) {
          if (key == MDLTOK_KW_Position) {
            MDLParseValue(p, cam.targetPosition);
            p.Expect(',');
          } else if (key == MDLTOK_KW_Translation) {
            MDLTrackParseText(p, cam.targetTranslationKeys);
          } else {
            p.ReportUnexpected(inner);
          }
        });
        return;
      }
      default: p.ReportUnexpected(text); break;
    }
    p.Expect(',');
  });
  // Missing keys can be known only after the block has closed. Leaving out both FarClip and
  // NearClip adds two errors, one for each.
  set.CheckRequired(p.Status());
  return !p.Failed();
}

bool MDLCameraSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  for (uint32_t i = 0; i < m->cameras.Count(); ++i) {
    const MDLCAMERASECTION& c = m->cameras[i];
    MDLPrintf(out, "%s \"%s\" {\n", MDLTokenText(MDLTOK_KW_Camera), c.name);
    MDLPrintf(out, "\t%s { %g, %g, %g },\n", MDLTokenText(MDLTOK_KW_Position), double(c.position.x),
              double(c.position.y), double(c.position.z));
    MDLTrackPrintText(MDLTOK_KW_Translation, "\t", c.translationKeys, out);
    MDLTrackPrintText(MDLTOK_KW_Rotation, "\t", c.rollKeys, out);
    MDLPrintf(out, "\t%s %g,\n", MDLTokenText(MDLTOK_KW_FieldOfView), double(c.fieldOfView));
    MDLPrintf(out, "\t%s %g,\n", MDLTokenText(MDLTOK_KW_FarClip), double(c.farClip));
    MDLPrintf(out, "\t%s %g,\n", MDLTokenText(MDLTOK_KW_NearClip), double(c.nearClip));
    // The Target block is written even when its translation track is empty, because the target
    // position always goes out. It closes without a comma, as the parser expects.
    MDLPrintf(out, "\t%s {\n", MDLTokenText(MDLTOK_KW_Target));
    MDLPrintf(out, "\t\t%s { %g, %g, %g },\n", MDLTokenText(MDLTOK_KW_Position), double(c.targetPosition.x),
              double(c.targetPosition.y), double(c.targetPosition.z));
    MDLTrackPrintText(MDLTOK_KW_Translation, "\t\t", c.targetTranslationKeys, out);
    MDLPrintf(out, "\t}\n");
    MDLTrackPrintText(MDLTOK_KW_Visibility, "\t", c.visibilityKeys, out);
    MDLPrintf(out, "}\n");
  }
  return true;
}

// The three lists go straight into the model rather than into a new record, and all three keys are
// required.
bool MDLCollisionSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  TSet set;
  set.Add(MDLTOK_KW_Vertices, true, false);
  set.Add(MDLTOK_KW_Triangles, true, false);
  set.Add(MDLTOK_KW_Normals, true, false);
  MDLReadBlock(p, set, [&](int32_t token, const char* text) {
    if (token == MDLTOK_KW_Vertices) {
      MDLReadVectorList(p, "vertices", m->collisionVertices);
    } else if (token == MDLTOK_KW_Normals) {
      MDLReadVectorList(p, "normals", m->collisionNormals);
    } else if (token == MDLTOK_KW_Triangles) {
      MDLReadCountedList(p, "collision triangle indices", '{', [&](int32_t, const char*) {
        // Indices are stored flat, three for each triangle, so triangle t starts at 3 * t. Commas
        // are expected between the numbers, and the closing brace and its comma belong to this
        // callback.
        for (int k = 0; k < 3; ++k) {
          if (k) p.Expect(',');
          MDLAppend(m->collisionIndices) = uint16_t(p.ReadInt());
        }
        p.Expect('}');
        p.Expect(',');
      });
    } else {
      p.ReportUnexpected(text);
    }
  });
  set.CheckRequired(p.Status());
  return !p.Failed();
}

bool MDLCollisionSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  // Vertices decide whether the section exists. Without them nothing is written, whatever the
  // other two lists hold.
  if (!m->collisionVertices.Count()) return true;
  MDLPrintf(out, "%s {\n", MDLTokenText(MDLTOK_KW_Collision));
  MDLWriteVectorList(MDLTOK_KW_Vertices, m->collisionVertices, out);
  // Integer division counts whole triangles: 7 indices give 2, and the seventh is not written.
  uint32_t triangles = m->collisionIndices.Count() / 3;
  MDLPrintf(out, "\t%s %u {\n", MDLTokenText(MDLTOK_KW_Triangles), triangles);
  for (uint32_t t = 0; t < triangles; ++t)
    MDLPrintf(out, "\t\t{ %hu, %hu, %hu },\n", m->collisionIndices[3 * t], m->collisionIndices[3 * t + 1],
              m->collisionIndices[3 * t + 2]);
  MDLPrintf(out, "\t}\n");
  MDLWriteVectorList(MDLTOK_KW_Normals, m->collisionNormals, out);
  MDLPrintf(out, "}\n");
  return true;
}
