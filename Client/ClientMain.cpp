// Program entry of the client.
#include "Client.h"
#include "KelConnectionNet.h"
#include "Os/OsFile.h"

int main(int argc, char** argv) {
  // Before any thread exists, so that every thread inherits the block: only the
  // network thread may take the sockets' readiness signals.
  NetBlockReadinessSignals();
  // Taken before the OS layer changes to the installation directory.
  char launch[1024];
  ClientSetLaunchDirectory(OsGetWorkingDirectory(launch, sizeof(launch)) ? launch : nullptr);
  OsFileInitialize(argv, true, false);
  return ApplicationMain();
}
