// The sample installation's client tables (Tools/SampleInstall/SampleTables.h: the
// rows the test world's ids name), written by the sample's table writer into memory
// and loaded into every table global once per process. For tests that meet the test
// server's world; a process that loads them keeps no other fixture tables.
#pragma once

void SampleTestLoadTables();
