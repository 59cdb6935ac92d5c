// The client database: the 128 static game tables loaded at game start-up, the
// consistency checks the game rules rest on, and the lookups derived from them.
//
// Each table is a global KelClientDB named after it (g_chrRacesDB for ChrRaces);
// the record classes are generated from ClientDBCatalogue.txt. Everything here is
// main-thread only and read-only after ClientDBInitialize.
#pragma once

#include <cstdint>

#include "ClientDBRecords.h"
#include "ClientDBTableList.h"
#include "KelClientDB.h"

#define NUM_ITEMCLASSES 16
#define NUM_STRINGLOOKUPS 4

#define CLIENTDB_DECLARE_TABLE(record, global) extern KelClientDB<record> global;
CLIENTDB_LOADED_TABLES(CLIENTDB_DECLARE_TABLE)
#undef CLIENTDB_DECLARE_TABLE

// Loads every table (ClientDBLoadAll), then checks the damage classes and the weapon
// class and builds the item subclass lists. A table that fails a check (an empty or
// damaged one included) ends the program as a missing table does (ClientDBLoadStop:
// the file and the reason, status 1, no crash report); a second call is the
// program's own fault and fatal ("Already loaded!" from the first table).
void ClientDBInitialize();
// Loads the tables in their fixed order. False when any file was damaged (each gave
// its message and stays empty); the load goes on with the next table.
bool ClientDBLoadAll();
// The game teardown's call: the tables stay loaded until the program ends.
void ClientDBShutdown();

// The text of the StringLookups record with the id, or null. lookup must be below
// NUM_STRINGLOOKUPS; lookup 3 is the folder of the icon textures.
const char* ClientDBGetStringLookup(int32_t lookup);
// The id of the physical damage class (asserts that the check found one).
uint32_t ClientDBGetPhysicalDamageClass();
// The number of weapon subclasses: the largest weapon subclass id + 1.
uint32_t ClientDBGetNumWeaponSubclasses();
// The subclass id of the unarmed weapon subclass (asserts that there is one).
int32_t ClientDBGetUnarmedWeaponSubclass();
// The ItemSubClass record of the class and subclass, or null.
const ItemSubClassRec* ClientDBGetItemSubClass(uint32_t itemClass, uint32_t subClass);

// The start-up checks over given tables (ClientDBInitialize passes the globals); a
// failure ends the program through ClientDBLoadStop.
// Damage classes: Resistances must hold ids 0 to 6 in order, one flagged physical
// (another count is warned about and the first seven are checked).
void ClientDBCheckDamageClasses(const KelClientDB<ResistancesRec>& resistances);
// Exactly one weapon class, its subclasses contiguous from 0, exactly one unarmed.
void ClientDBCheckWeapons(const KelClientDB<ItemClassRec>& itemClasses,
                          const KelClientDB<ItemSubClassRec>& itemSubClasses);
// The per-class subclass lists of ClientDBGetItemSubClass (sdbItemSubclass.cpp). A
// record of an item class above 15 or of a negative subclass ends the program
// through ClientDBLoadStop.
void ClientDBInitializeItemSubClasses();
void ClientDBInitializeItemSubClasses(const KelClientDB<ItemSubClassRec>& itemSubClasses);
