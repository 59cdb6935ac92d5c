/*
 * Carries a text from a message through a fixed buffer into an owned copy, with null standing for
 * an empty text in both directions. Releases are counted when there was a text to free.
 */
#include "DBCacheTestRecord.h"

#include "Base/CDataStore.h"
#include "DBServerRecords.h"

int TESTRECORD::s_releases = 0;

void TESTRECORD::Read(TESTRECORD* record, CDataStore* msg) {
  char text[32];
  msg->Get32(record->m_value);
  msg->GetString(text, sizeof(text));
  record->m_text = text[0] ? DBRecordDupText(text) : nullptr;
}

void TESTRECORD::Write(const TESTRECORD* record, CDataStore* msg) {
  msg->Put32(record->m_value);
  msg->PutString(record->m_text ? record->m_text : "");
}

void TESTRECORD::Copy(TESTRECORD* dest, const TESTRECORD* source) {
  dest->m_value = source->m_value;
  dest->m_text = DBRecordDupText(source->m_text);
}

void TESTRECORD::Release(TESTRECORD* record) {
  if (record->m_text) ++s_releases;
  DBRecordFreeText(&record->m_text);
}
