// The interface's reads of the name cache's records beyond the name itself.
#pragma once

#include <cstdint>

// A record's race and sex (0 male, 1 female); false while it is not known, and
// then, when arrived is given, the record is asked for and arrived(guid) runs once
// it comes (one waiting request per arrived function however often it is asked).
bool GameUINameRaceSex(uint64_t guid, void (*arrived)(uint64_t guid), uint32_t* race, uint32_t* sex);
