// Who may use an item, in the current locale's names of the races and classes. An
// item's allowed races and classes are masks of their ids (bit id - 1); a race the
// ChrRaces table flags as not playable (flag 1) is never named nor missed.
#pragma once

#include <cstdint>

// Whether the masks allow at most one race and one class (one "only" line).
bool ItemUsersSingle(uint32_t races, uint32_t classes);

// The first allowed race's name and a space, then the first allowed class's name
// (either absent when none is allowed). True when the player's race and class are
// those named (a part not named does not count against it).
bool ItemUsersSingleText(uint32_t races, uint32_t classes, int32_t race, int32_t classId, char* text, uint32_t size);

struct ITEMUSERLIST {
  bool missing;  // a race (class) the mask leaves out
  bool usable;   // the player's race (class) is among those allowed
};
// The names of the allowed races (classes) in table order, ", " between them.
ITEMUSERLIST ItemUsersRaces(uint32_t races, int32_t race, char* list, uint32_t size);
ITEMUSERLIST ItemUsersClasses(uint32_t classes, int32_t classId, char* list, uint32_t size);
