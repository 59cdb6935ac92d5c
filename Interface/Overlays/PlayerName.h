// Names over units: one record per unit, drawn at the model's name point as a custom
// geoset turned towards the camera, with up to four floating texts that follow it;
// the settings that choose which parts of names show; the world frame's per-frame
// bookkeeping. Main thread only, inside the world frame's drawing.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CImVector.h"

class CGUnit_C;

DECLARE_ENGINE_HANDLE(HPLAYERNAME);

constexpr uint32_t PLAYERNAME_NUM_WORLDTEXTS = 4;

// What the names ask of units, their models, the world frame and the clock: the
// object mirror's, the model renderer's and the world frame's answers
// (PlayerNameCalls.cpp). A test of chosen answers links a double in their place
// (TestSupport/PlayerName).
HMODEL PlayerNameUnitModel(CGUnit_C* unit);  // a new reference, or null
uint32_t PlayerNameUnitMountDisplayId(CGUnit_C* unit);
// The attachment's position in the model; false when it has none.
bool PlayerNameAttachmentPosition(HMODEL model, uint32_t attachment, NQuorrel::C3Vector* position);
void PlayerNameAddGeoset(HMODEL model, const NQuorrel::C3Vector* position, void* record, uint32_t* geosetId);
void PlayerNameSetGeosetPosition(HMODEL model, uint32_t geosetId, const NQuorrel::C3Vector* position);
void PlayerNameRemoveGeoset(HMODEL model, uint32_t geosetId);
void PlayerNameReleaseModel(HMODEL model);
bool PlayerNameUnitSelectableFor(CGUnit_C* unit, uint32_t mode);
void PlayerNameUnitSetNameShown(CGUnit_C* unit, bool shown);
bool PlayerNameUnitNameColor(CGUnit_C* unit, uint32_t* argb);
// Writes the name's text for the show masks; returns its number of lines.
uint32_t PlayerNameUnitNameText(CGUnit_C* unit, uint32_t playerMask, uint32_t unitMask, char* buffer, uint32_t size);
// The world frame's matrix for the floating texts: camera-relative points (as the
// model renderer hands the name point) to clip space.
const NQuorrel::C44Matrix* PlayerNameViewMatrix();
uint32_t PlayerNameTickCount();
// The object manager's create flag: set, units take no floating texts.
uintptr_t PlayerNameCreateFlag();

// Entering the world: the font (when the interface names UNIT_NAME_FONT) and the show
// settings. Leaving: the font goes.
void PlayerNameInitialize();
void PlayerNameShutdown();

// A record for the unit (which must exist), or null when the unit has no model; the
// caller holds the one reference (HandleRelease).
HPLAYERNAME PlayerNameCreate(CGUnit_C* unit);
void PlayerNameSetTextDirty(HPLAYERNAME name);
void PlayerNameSetColorDirty(HPLAYERNAME name);
// The unit mounted or dismounted: the name point moves.
void PlayerNameSetPosition(HPLAYERNAME name, const NQuorrel::C3Vector* position);
// The name point moves to the model's attachment (to the origin when the model has
// none there).
void PlayerNameSetAnchor(HPLAYERNAME name, HMODEL model, uint32_t attachment);
// A floating text in the first free of the four slots; dropped when all are taken.
void PlayerNameAddWorldText(HPLAYERNAME name, uint32_t type, const char* text, const NQuorrel::CImVector* color);
void PlayerNameUpdateWorldTexts(HPLAYERNAME name);
int32_t PlayerNameGetShowMode();

// The world frame: before and after drawing the models, and the floating texts' draw.
void PlayerNameBeginFrame();
void PlayerNameEndFrame();
void PlayerNameRenderWorldTexts();
// The model renderer's draw of a record's custom geoset; world's translation row is
// the name point.
void PlayerNameModelCallback(HMODEL model, const NQuorrel::C44Matrix* world, void* record);

// The show masks: bits 0-3 of players' names, guilds, titles; of units' names, guilds,
// titles and owners.
uint32_t PlayerNameGetPlayerMask();
uint32_t PlayerNameGetUnitMask();
