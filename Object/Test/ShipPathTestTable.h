// A taxi-path node table as the ship path reads one: the rows in travel order, as a
// client table hands them out.
#pragma once

#include <cstdint>
#include <vector>

struct ShipPathTestRow {
  int32_t m_pathID, m_mapID;
  float m_x, m_y, m_z;
  int32_t m_flags, m_delay;
};

struct ShipPathTestTable {
  std::vector<ShipPathTestRow> rows;
  int32_t GetNumRecords() const { return int32_t(rows.size()); }
  const ShipPathTestRow* GetRecordByIndex(int32_t i) const { return &rows[size_t(i)]; }
};
