// The add-ons' share of an interface load: 20 add-ons, each a folder with its table
// of contents and one layout file, listed, read, checked and loaded, against one
// table of contents that names the same 20 files.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "AddOns/AddOns.h"
#include "Base/Status.h"
#include "BenchCompare.h"
#include "BenchTemp.h"
#include "ClientServices/ClientServices.h"
#include "FrameScript.h"
#include "FrameXML.h"
#include "Os/OsFile.h"
#include "SFile.h"

namespace {

constexpr int kAddOns = 20;

void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A layout file of a small add-on: a few functions and a counter of its loads.
std::string LayoutFile(const std::string& name) {
  std::string script;
  for (int i = 0; i < 8; ++i) {
    std::string f = name + "_Step" + std::to_string(i);
    script += "function " + f + "(a, b) local t = {} for k = 1, 4 do t[k] = (a or 0) + k * (b or 1) end return t end\n";
  }
  script += name + "Loads = (" + name + "Loads or 0) + 1\n";
  return "<Ui>\n<Script>\n" + script + "</Script>\n</Ui>\n";
}

// The installation under a private home, made once: the add-on folders and the one
// table of contents of their files.
void Install() {
  static bool s_done = false;
  if (s_done) return;
  s_done = true;
  setenv("HOME", BenchTempFolder("AddOnsLoadBench").c_str(), 1);
  static char program[] = "/opt/kel/AddOnsLoadBench";
  static char* argv[] = {program, nullptr};
  OsFileInitialize(argv, false, false);
  std::string root = OsGetWritePath();
  SFileSetBaseDir((root + "/").c_str());
  SFileDisableArchiveDiskSearch();
  std::string all;
  for (int i = 0; i < kAddOns; ++i) {
    char name[16];
    snprintf(name, sizeof(name), "AddOn%02d", i + 1);
    std::string folder = root + "/Interface/AddOns/" + name + "/";
    Write(folder + name + ".toc",
          std::string("## Interface: 26\n## Title: ") + name + "\n## Notes: bench\n" + name + ".xml\n");
    Write(folder + name + ".xml", LayoutFile(name));
    all += std::string(name) + "\\" + name + ".xml\n";
  }
  Write(root + "/Interface/AddOns/All.toc", all);
  // The account has saved its list once; no add-on brings key bindings.
  Write(root + "/KTF/Account/bench/DisabledAddOns.txt", "");
  // An earlier bench's reads left a file map that knows none of these files.
  SFileInvalidateFileMap();
  ClientServices_SetAccountName("bench");
  AddOnsSetBindingsLoader([](const char*, CStatus*) { return false; });
}

// How many add-ons one cycle loads.
int LoadedInOneCycle() {
  CStatus status;
  AddOnsInitialize();
  AddOnsLoadAll(&status);
  AddOnsShutdown(false);
  FrameXML_FreeDocuments();
  int loaded = 0;
  for (const CStatus::STATUSENTRY* e = status.Head(); e; e = status.Next(e))
    loaded += std::string(e->text).rfind("Loading add-on ", 0) == 0;
  return loaded;
}

// Each run has an interpreter of its own.
void BM_AddOnsLoad(benchmark::State& state) {
  Install();
  FrameScript_Initialize();
  if (LoadedInOneCycle() != kAddOns) state.SkipWithError("the add-ons did not load");
  for (auto _ : state) {
    CStatus status;
    AddOnsInitialize();
    AddOnsLoadAll(&status);
    AddOnsShutdown(false);
    FrameXML_FreeDocuments();
  }
  FrameScript_Destroy();
}

void BM_OneTocOfTheirFiles(benchmark::State& state) {
  Install();
  FrameScript_Initialize();
  for (auto _ : state) {
    CStatus status;
    FrameXMLLoadTOC("Interface\\AddOns\\All.toc", &status);
    FrameXML_FreeDocuments();
  }
  FrameScript_Destroy();
}

}  // namespace

BENCHMARK(BM_AddOnsLoad);
BENCHMARK(BM_OneTocOfTheirFiles);
BENCH_COMPARE(BM_AddOnsLoad, BM_OneTocOfTheirFiles);
