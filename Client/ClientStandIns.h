// Stand-ins for the services the start-up calls that do not exist yet: the
// frame registry. Each does nothing and succeeds. Each service,
// once built, removes its entries here and takes their declarations into its
// own header.
#pragma once

#include <cstdint>

// Frame system: empties the frame registry.
void FrameRegistryDestroy();
