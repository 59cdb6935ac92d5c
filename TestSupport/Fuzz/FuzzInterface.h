// The start-up the interface harnesses share: the OS file layer, the scratch folder
// as a loose-file installation (with its Data and Fonts folders), a 4:3 screen, a
// recording device with a plain card's capabilities, asynchronous reads and
// textures. Fonts and the interpreter are each harness's own.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "Base/ScreenUnits.h"
#include "FuzzOsFiles.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "SFile.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"

// Returns the scratch folder.
inline const std::string& FuzzStartInterface(const char* target) {
  FuzzStartOsFiles(target);
  const std::string& dir = FuzzScratchDir(target);
  std::filesystem::create_directories(dir + "/Data");
  std::filesystem::create_directories(dir + "/Fonts");
  SFileSetBaseDir((dir + "/").c_str());
  SFileSetDataDir("Data");
  SFileDisableArchiveDiskSearch();
  ScreenSetAspect(4.0f / 3.0f);
  GxDevSetFactory(GxDeviceRecordingCreate);
  CGxDevice* device = GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
  device->m_caps.m_numTmus = 2;
  device->m_caps.m_numStreams = 16;
  device->m_caps.m_maxTexAnisotropy = 8;
  device->m_caps.m_maxTextureSize = 2048;
  AsyncFileReadStart();
  TextureInitialize();
  return dir;
}

// Copies a DejaVu face into the scratch installation (name relative to it).
inline void FuzzInstallFont(const std::string& dir, const char* face, const char* name) {
  std::ifstream in(std::string("/usr/share/fonts/truetype/dejavu/") + face, std::ios::binary);
  std::ofstream out(dir + "/" + name, std::ios::binary);
  out << in.rdbuf();
}
