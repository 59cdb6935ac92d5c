// The client tables of the sample installation: every table the client loads, with a
// few rows where the start-up checks and the pre-game screens read them and no rows
// elsewhere.
#pragma once

#include <map>
#include <string>
#include <vector>

// One row: column number -> value. Columns not named are zero (or the empty text).
// A value is written by its column's kind: a number for 'p' and 'b' columns (a float
// when it holds a '.'), the text itself for 's' columns.
using SampleRow = std::map<int, std::string>;

// The rows of the table (its name without folder and ".dbc"); none for most tables.
std::vector<SampleRow> SampleTableRows(const std::string& table);

// The table file of the column kinds and rows. False with a message on standard
// error for a value that names a column the table does not have or is not a number.
bool SampleTableFile(const std::string& table, const char* kinds, const std::vector<SampleRow>& rows,
                     std::vector<unsigned char>* file);
