// Screenshots: the device's captured frame as a 24-bit Targa file.
#include "Gx/GxApi/GxApi.h"
#include "Os/OsFile.h"
#include "Os/OsTime.h"
#include "SStr.h"
#include "Services/Screen/Screen.h"
#include "Texture/Formats/CTgaFile.h"

int32_t ScrnWriteScreenshot() {
  uint32_t width = 0, height = 0;
  const NQuorrel::CImVector* pixels = nullptr;
  GxCaptureGet(&width, &height, &pixels);
  if (!pixels || !width || !height) return 0;
  OsCreateDirectory("Screenshots", false);
  char stamp[32];
  OsGetDateTimeString(stamp, sizeof(stamp));
  char name[260];
  SStrPrintf(name, sizeof(name), "%s\\KelScrnShot_%s.tga", "Screenshots", stamp);
  // A second shot within the same second keeps the first one.
  for (uint32_t n = 2; OsFileExists(name) && n < 1000; ++n)
    SStrPrintf(name, sizeof(name), "%s\\KelScrnShot_%s_%u.tga", "Screenshots", stamp, n);
  CTgaFile file;
  file.SetImage(pixels, width, height, 32, 0, 1, 0);
  file.RemoveAlpha();
  bool written = file.Write(name);
  file.Close();
  return written ? 1 : 0;
}
