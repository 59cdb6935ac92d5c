#include "TrainerPanelsInstall.h"

void TrainerPanelsInstall() {
  // ---- The class trainer
  // ---- Trade skills and crafts
  // ---- Skills, talents, the pet and the stable
}

void TrainerPanelsRemove() {
  // ---- The class trainer
  // ---- Trade skills and crafts
  // ---- Skills, talents, the pet and the stable
}
