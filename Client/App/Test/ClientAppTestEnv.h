// Shared set-up of the application-shell tests: one temporary tree for the whole
// test program (the OS layer's roots are set once per process) holding a fake
// program file, HOME and game installations written with the archive writer.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The tree's root; sets it up (HOME, OsFileInitialize) on the first call.
const std::string& AppTestRoot();
// The program's directory (the OS layer's installation root).
const std::string& AppTestProgramDir();
// The per-user directory, $HOME/.quillmar/<program>.
const std::string& AppTestPrefPath();
// The registry file.
std::string AppTestRegistryPath();

// Files of one archive: (game name, contents).
typedef std::vector<std::pair<std::string, std::string>> AppTestFiles;

// Writes a VEK archive to path (folders made as needed).
void AppTestWriteArchive(const std::string& path, const AppTestFiles& files);
// A fresh installation below the root: its Data folder with every base archive
// whose name (e.g. "model") is not in skip. Each holds "which.txt" (its own name),
// "all.txt" (its own name) and "<name>.txt"; the texture and dbc archives also
// hold "pair.txt" (their own name); the dbc archive holds an empty video-card table
// and the sample installation's other tables. Returns the installation's directory.
std::string AppTestMakeInstallation(const std::string& name, const std::vector<std::string>& skip = {});

void AppTestWriteFile(const std::string& path, const std::string& text);
std::string AppTestReadFile(const std::string& path);

// Reads a game file through the file system ("" when it cannot be read).
std::string AppTestLoadGameFile(const char* name);
