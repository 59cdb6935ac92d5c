// The usage reports of the object heaps: the "HeapUsage" console command and the
// report at shutdown.
#include "ObjectHeap.h"

#include "ConsoleOutput.h"
#include "SStr.h"

void ObjectHeapReport(ObjectHeapGlobals* globals, bool percentages, void (*line)(const char* text)) {
  char text[1024];
  SStrPrintf(text, sizeof(text), "%u Heaps in use:", globals->objects.Count());
  line(text);
  uint64_t usedBytes = 0;
  uint64_t heapBytes = 0;
  for (uint32_t i = 0; i < globals->objects.Count(); ++i) {
    const CObjectHeapList* heap = globals->objects[i];
    uint32_t blocks = heap->blocks.Count();
    uint64_t allocated = 0;
    for (uint32_t b = 0; b < blocks; ++b) allocated += heap->blocks[b].m_allocated;
    uint64_t blockBytes = uint64_t{heap->objsPerBlock} * heap->objSize;
    usedBytes += allocated * heap->objSize;
    heapBytes += blockBytes * blocks;
    uint32_t length = SStrPrintf(text, sizeof(text),
                                 "    \"%s\" %u blocks, %u objs per block (%llu bytes per block): %llu objs allocated",
                                 heap->name, blocks, heap->objsPerBlock, static_cast<unsigned long long>(blockBytes),
                                 static_cast<unsigned long long>(allocated));
    if (percentages) {
      uint64_t capacity = uint64_t{blocks} * heap->objsPerBlock;
      if (!capacity) capacity = 1;
      SStrPrintf(text + length, sizeof(text) - length, " (%d%%)", static_cast<int32_t>(allocated * 100 / capacity));
    }
    line(text);
  }
  SStrPrintf(text, sizeof(text), "%llu total object bytes used, %llu bytes allocated for heaps",
             static_cast<unsigned long long>(usedBytes), static_cast<unsigned long long>(heapBytes));
  line(text);
}

int32_t HeapUsageCommand(const char* command, const char* arguments) {
  ObjectHeapGlobals* globals = ObjectHeapGetGlobals();
  globals->lock.Enter();
  ObjectHeapReport(globals, true, [](const char* text) { ConsoleWrite(text, HIGHLIGHT_COLOR); });
  globals->lock.Leave();
  return 1;
}
