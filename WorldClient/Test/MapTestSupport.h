// What the map tests share: the map state over a recording device and a private
// installation that holds the fixture map's files, written by MapWriter.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "Map.h"
#include "MapTerrainWriter.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"

// The fixture map's name and its folder in the installation.
#define MAP_TEST_NAME "Fixture"
#define MAP_TEST_DIR "Data/World/Maps/Fixture/"

// A world table with the areas (ax, ay) for ax and ay in first..last.
inline MapWdtRec MapTestWdt(int first, int last) {
  MapWdtRec wdt;
  wdt.areaFlags.assign(MAP_AREA_COUNT, 0);
  for (int ay = first; ay <= last; ++ay)
    for (int ax = first; ax <= last; ++ax) wdt.areaFlags[ay * MAP_AREAS_PER_SIDE + ax] = MapFormat::kAreaExists;
  return wdt;
}

class MapTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    CMap::Initialize();
  }
  void TearDown() override {
    CMap::Destroy();
    // A loaded map registered the sky's console commands and variable.
    CVar_Destroy();
    ConsoleCommandDestroy();
    GxDeviceFixture::TearDown();
  }
  void WriteMapFile(const std::string& suffix, const std::vector<uint8_t>& bytes) {
    m_install.Write(std::string(MAP_TEST_DIR MAP_TEST_NAME) + suffix, bytes);
  }

  TestInstall m_install;
};
