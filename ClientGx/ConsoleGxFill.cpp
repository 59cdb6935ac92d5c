// The "gxFillCount" command: the fragments a frame draws, for finding overdraw. The
// first use turns the device's counts on from the next frame; later uses write the last
// frame's counts, its world's and the whole frame's, in screens of the window: the
// fragments shaded (as the driver counts them) and those that passed the depth and
// stencil tests (the overdraw that reaches the frame); "gxFillCount 0" turns it off.
#include "ConsoleClientInternal.h"
#include "ConsoleOutput.h"
#include "Gx/GxApi/GxApi.h"

namespace {

bool s_counting = false;

}  // namespace

int32_t ConsoleGxFillCountCommand(const char*, const char* arguments) {
  if (!g_theGxDevicePtr) {
    ConsoleWrite("no graphics device to count", DEFAULT_COLOR);
    return 1;
  }
  if (arguments && arguments[0] == '0' && !arguments[1]) {
    GxFillCountEnable(0);
    s_counting = false;
    ConsoleWrite("Fragment count off.", DEFAULT_COLOR);
    return 1;
  }
  if (!s_counting) {
    if (!GxFillCountEnable(1)) {
      ConsoleWrite("The graphics driver cannot count fragments.", DEFAULT_COLOR);
      return 0;
    }
    s_counting = true;
    ConsoleWrite("Fragment count on from the next frame.", DEFAULT_COLOR);
    return 1;
  }
  CGxRect window;
  GxDevWindowRect(&window);
  double pixels = double(window.maxX - window.minX) * double(window.maxY - window.minY);
  if (!(pixels > 0.0)) {
    ConsoleWrite("The window has no area.", DEFAULT_COLOR);
    return 1;
  }
  uint32_t frame = 0, world = 0;
  GxFillCountGet(GxFillCount_Shaded, &frame, &world);
  ConsoleWriteFormat("Fragments shaded in the last frame: world %.2f, whole frame %.2f screens", double(world) / pixels,
                     double(frame) / pixels);
  GxFillCountGet(GxFillCount_Passed, &frame, &world);
  ConsoleWriteFormat("Fragments passing the depth test: world %.2f, whole frame %.2f screens", double(world) / pixels,
                     double(frame) / pixels);
  return 1;
}
