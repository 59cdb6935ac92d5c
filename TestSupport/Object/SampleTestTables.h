// The sample installation's client tables (Tools/SampleInstall/SampleTables.h: the
// rows the test world's ids name), as the sample's table tool writes them at build
// time, loaded once per process into every table global no fixture has loaded
// before. For the tests that meet the test server's world.
#pragma once

void SampleTestLoadTables();
// The sample's race rows alone (players are made only of a known race).
void SampleTestLoadRaceTable();
