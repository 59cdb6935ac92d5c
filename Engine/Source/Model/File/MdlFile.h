// The model file library: loading a model file (binary ".mdx") into the model data
// tree and saving it back, the binary section framing and dispatch, and the section
// finder used on raw binary images. Damaged files fail their load with messages in
// the caller's status; nothing read from a file can end the program.
#pragma once

#include <cstdint>

#include "Base/MsgBuffer.h"
#include "Base/Status.h"
#include "Model/File/MdlTypes.h"

enum { MDLFILE_TEXT = 0, MDLFILE_BINARY = 1 };

constexpr uint32_t MDLFILE_MAGIC = 0x584C444D;  // "MDLX"

void MDLFileInitialize();
void MDLFileShutdown();

bool MDLFileLoad(const char* path, MDLDATA* model, CStatus* status);
// The whole file, the pointer just after its magic; size gets the bytes after it.
// path (260 characters) gets the name under which the file was found.
void* MDLFileLoadBinary(char* path, uint32_t* size, CStatus* status);
void* MDLFileLoadBinaryConst(const char* path, uint32_t* size, CStatus* status);
void MDLFileFreeBinary(void* image);
// The length word of the first section with the tag, or null.
const void* MDLFileFindSection(const void* image, uint32_t size, uint32_t tag);
bool MDLFileSaveBinary(const char* path, const void* image, uint32_t size);
bool MDLFileSave(const char* path, const MDLDATA* model, CStatus* status);

bool MDLFileReadBinary(CMsgBufferReader& reader, uint32_t total, MDLDATA* model, CStatus* status);
bool MDLFileReadSection(uint32_t tag, CMsgBufferReader& reader, uint32_t length, MDLDATA* model, CStatus* status);
bool MDLFileWriteBinary(const MDLDATA* model, CMsgBuffer& writer, CStatus* status);

// The text form (".mdl"): parsing a zero-terminated text, the top-level dispatch of a
// keyword block, and the writers in the text order.
bool MDLFileReadText(const char* text, MDLDATA* model, CStatus* status);
class CMdlScanner;
bool MDLFileParseSection(int32_t token, CMdlScanner* scanner, MDLDATA* model, CStatus* status);
bool MDLFileWriteText(const MDLDATA* model, TSGrowableArray<char>& text, CStatus* status);

int32_t MDLFileKindFromExt(const char* path);
int32_t MDLFileSetDefaultKind(const char* extension);
int32_t MDLFileOtherExt(char* path, int32_t kind);

// Whether the model keeps its animation in a file of its own: its animated sections
// are then neither read into nor written from the model, in either form.
inline bool MDLHasAnimationFile(const MDLDATA* m) { return m->modelSection.animationFile[0] != 0; }

// Messages shared by the section readers (no line number: binary reading).
void MDLErrorOverrun(CStatus* status, const char* section);
void MDLErrorNoSection(CStatus* status, const char* section);

// The nodes: generic object records, the object table and its fix-up.
uint32_t MDLGenObjectBinarySize(const MDLGENOBJECT& obj);
void MDLGenObjectWriteBinary(const MDLGENOBJECT& obj, CMsgBuffer& writer);
bool MDLGenObjectReadBinary(MDLGENOBJECT& obj, CMsgBufferReader& reader, CStatus* status, uint32_t& consumed);
void MDLAppendObject(MDLDATA* model, MDLGENOBJECT* obj, uint32_t index, uint32_t kind);
bool MDLFixupObjects(MDLDATA* model, CStatus* status);
void MDLRebuildObjectTable(MDLDATA* model);
// The node with an object id, found among the nodes themselves (the table may still
// be encoded), or null.
const MDLGENOBJECT* MDLFindNode(const MDLDATA* model, int64_t id);

// The section readers and writers of the dispatch and the writer order.
bool MDLVersionSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLVersionSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLModelReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLModelWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLSequencesReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLSequencesWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLGlobalSeqsReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLGlobalSeqsWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLPivotsReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLPivotsWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLMaterialsReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLMaterialsWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLTextureSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLTextureSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLTexAnimSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLTexAnimSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLGeosetsReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLGeosetsWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLGeosetAnimsReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLGeosetAnimsWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLBoneSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLBoneSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLLightsReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLLightsWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLHelpersReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLHelpersWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLAttachmentSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLAttachmentSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLParticleEmittersReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLParticleEmittersWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLParticleEmitters2ReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLParticleEmitters2WriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLRibbonEmittersReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLRibbonEmittersWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLCameraSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLCameraSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLEventSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLEventSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLHitTestShapesReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLHitTestShapesWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus* s);
bool MDLCollisionSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s);
bool MDLCollisionSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus* s);

// The tagged vector arrays of the collision mesh.
bool MDLReadVectorChunk(CMsgBufferReader& r, uint32_t tag, const char* noun, TSGrowableArray<C3Vector>& array,
                        uint32_t& consumed, CStatus* s);
void MDLWriteVectorChunk(uint32_t tag, const TSGrowableArray<C3Vector>& array, CMsgBuffer& w);
