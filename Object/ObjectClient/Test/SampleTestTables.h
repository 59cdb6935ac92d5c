// The sample installation's client tables (Tools/SampleInstall/SampleTables.h: the
// rows the test world's ids name), written by the sample's table writer into memory
// and loaded once per process into every table global no fixture has loaded before.
// For the tests that meet the test server's world.
#pragma once

void SampleTestLoadTables();
