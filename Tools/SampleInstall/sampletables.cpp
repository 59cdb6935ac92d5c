// sampletables: writes the sample installation's client tables into a folder.
//
//   sampletables folder
//
// Every table the client loads (and the video-card table of the hardware detection)
// becomes folder/DBFilesClient/<Table>.dbc.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClientDBRecords.h"
#include "ClientDBTableList.h"
#include "SampleTables.h"

namespace {

// "DBFilesClient\ChrRaces.dbc" -> "ChrRaces"
std::string TableName(const char* fileName) {
  std::string name = fileName;
  // Without a backslash find gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  name = name.substr(name.find('\\') + 1);
  // Cuts the last four characters unchecked, so the name must end in a three-letter extension with
  // its dot.
  return name.substr(0, name.size() - 4);
}

bool WriteTable(const std::filesystem::path& folder, const char* fileName, const char* kinds) {
  std::string table = TableName(fileName);
  std::vector<unsigned char> bytes;
  // The bytes are built before the file is opened, so a table that fails here leaves an earlier
  // file of that name untouched.
  if (!SampleTableFile(table, kinds, SampleTableRows(table), &bytes)) return false;
  std::ofstream out(folder / (table + ".dbc"), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this test catches it too.
  if (!out) {
    fprintf(stderr, "sampletables: cannot write %s\n", (folder / (table + ".dbc")).c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: sampletables folder\n", stderr);
    return 2;
  }
  std::filesystem::path folder = std::filesystem::path(argv[1]) / "DBFilesClient";
  std::error_code ec;
  // Makes missing parents as well; a folder that already exists is no error, so a second run
  // overwrites its tables.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    fprintf(stderr, "sampletables: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  bool ok = true;
// WriteTable stands left of && so that it still runs once ok is false: one failed table doesn't
// stop the later ones, but the exit code becomes 1.
#define WRITE_TABLE(record, global) ok = WriteTable(folder, record::GetFilename(), record::kColumnKinds) && ok;
  CLIENTDB_LOADED_TABLES(WRITE_TABLE)
#undef WRITE_TABLE
  ok = WriteTable(folder, VideoHardwareRec::GetFilename(), VideoHardwareRec::kColumnKinds) && ok;
  return ok ? 0 : 1;
}
