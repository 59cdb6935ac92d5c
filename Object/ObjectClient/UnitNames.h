// The unit naming services the field handlers and the unit's life cycle use.
// Main thread only.
#pragma once

#include <cstdint>

class CGUnit_C;

// The creature record of a creature (type exactly unit) by OBJECT_FIELD_ENTRY: kept
// at once when cached, else stored by UnitOnCreatureRecord when it arrives; the
// waiting request is cancelled when the unit goes first.
void UnitRequestCreatureRecord(CGUnit_C& unit);
void UnitCancelCreatureRecord(CGUnit_C& unit);
int32_t UnitOnCreatureRecord(uint32_t entry, const uint64_t* guid, uintptr_t userArg, int32_t found);
// UNIT_FIELD_CHARMEDBY, else UNIT_FIELD_SUMMONEDBY.
uint64_t UnitOwnerGuid(const CGUnit_C& unit);
// The floating name of a GUID marked for rebuild and fetched again.
void UnitRefreshName(uint64_t guid);
