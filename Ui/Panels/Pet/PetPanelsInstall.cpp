#include "PetPanelsInstall.h"

void PetPanelsInstall() {
  // ---- Skills, talents, the pet and the stable
}

void PetPanelsRemove() {
  // ---- Skills, talents, the pet and the stable
}
