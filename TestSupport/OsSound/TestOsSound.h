// A temporary installation for the sound tests: Data\sound.VEK made with the
// archive writer, holding plain test files and small sound files.
#pragma once

#include <string>

#include "TestFiles.h"

// Builds the installation and opens its archive, once per process.
void OsSoundTestInstall();
// The bytes stored under a game name of the test archive.
const sfiletest::Bytes& OsSoundTestFileData(const std::string& name);
