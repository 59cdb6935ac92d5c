/*
 * Serialises and copies the player-name and pet-name records. The fields follow each other without
 * tags, so each Read must take them in the order its Write puts them, which is not the order they
 * have in the struct.
 */
#include "DBNameRecords.h"

#include "Base/CDataStore.h"
#include "SStr.h"

void NameCache::Read(NameCache* record, CDataStore* msg) {
  msg->Get64(record->m_guid);
  msg->GetString(record->m_name, sizeof(record->m_name));
  msg->Get32(record->m_race).Get32(record->m_sex).Get32(record->m_class);
  // Present in what Write produces but not in the server's name answer, so
  // NameQueryResponseHandler does not use this function.
  msg->Get8(record->m_extra);
}

void NameCache::Write(const NameCache* record, CDataStore* msg) {
  msg->Put64(record->m_guid);
  msg->PutString(record->m_name);
  msg->Put32(record->m_race).Put32(record->m_sex).Put32(record->m_class);
  msg->Put8(record->m_extra);
}

void NameCache::Copy(NameCache* dest, const NameCache* source) {
  // Bounded by the destination field, so a name of 48 or more characters would be cut to fit with
  // its terminator.
  SStrCopy(dest->m_name, source->m_name, sizeof(dest->m_name));
  dest->m_guid = source->m_guid;
  dest->m_race = source->m_race;
  dest->m_sex = source->m_sex;
  dest->m_class = source->m_class;
  dest->m_extra = source->m_extra;
}

void PetNameCache::Read(PetNameCache* record, CDataStore* msg) {
  msg->Get32(record->m_petNumber);
  msg->GetString(record->m_name, sizeof(record->m_name));
  msg->Get32(record->m_timestamp);
}

void PetNameCache::Write(const PetNameCache* record, CDataStore* msg) {
  msg->Put32(record->m_petNumber);
  msg->PutString(record->m_name);
  msg->Put32(record->m_timestamp);
}

void PetNameCache::Copy(PetNameCache* dest, const PetNameCache* source) {
  dest->m_petNumber = source->m_petNumber;
  SStrCopy(dest->m_name, source->m_name, sizeof(dest->m_name));
  dest->m_timestamp = source->m_timestamp;
}
