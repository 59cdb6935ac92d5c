/*
 * Links one object into one of the map's static collections and expects CMap::Destroy to stop with
 * a message that names that collection. The cases share one loop and differ in the collection
 * filled.
 */
#include <gtest/gtest.h>

#include "ChunkLiquid.h"
#include "MapDoodadDef.h"
#include "MapTestSupport.h"

using MapDestroyDeathTest = MapTest;

// Whatever a purge left behind stops the tear-down, one check per collection.
TEST_F(MapDestroyDeathTest, EveryCollectionMustBeEmpty) {
  // Static, because a lambda that converts to a plain function pointer cannot capture locals.
  static CMapBaseObj s_object;
  static CMapDoodadDef s_doodad;
  static CChunkLiquid s_liquid;
  static CMapBaseObjLink s_link;
  struct Case {
    // A regular expression matched against the error output, hence the escaped parentheses; __null
    // is what NULL expands to with GCC and Clang.
    const char* message;
    void (*fill)();
  } cases[] = {
      {"areaList.Head\\(\\) == __null", [] { CMap::s_areaList.LinkNode(&s_object, BTPL_LINK_BEFORE); }},
      {"chunkList.Head\\(\\) == __null", [] { CMap::s_chunkList.LinkNode(&s_object, BTPL_LINK_BEFORE); }},
      {"entityList.Head\\(\\) == __null", [] { CMap::s_entityList.LinkNode(&s_object, BTPL_LINK_BEFORE); }},
      {"mapObjDefHash.Head\\(\\) == __null", [] { CMap::s_mapObjDefHash.LinkNode(&s_object, BTPL_LINK_BEFORE); }},
      {"mapObjDefGroupList.Head\\(\\) == __null",
       [] { CMap::s_mapObjDefGroupList.LinkNode(&s_object, BTPL_LINK_BEFORE); }},
      {"doodadDefHash.Head\\(\\) == __null", [] { CMap::s_doodadDefHash.LinkNode(&s_object, BTPL_LINK_BEFORE); }},
      {"chunkLiquidList.Head\\(\\) == __null", [] { CMap::s_chunkLiquidList.LinkNode(&s_liquid, BTPL_LINK_BEFORE); }},
      {"areaLinkList.Head\\(\\) == __null", [] { CMap::s_areaLinkList.LinkNode(&s_link, BTPL_LINK_BEFORE); }},
      {"doodadDefLinkList.Head\\(\\) == __null", [] { CMap::s_doodadDefLinkList.LinkNode(&s_link, BTPL_LINK_BEFORE); }},
      {"mapObjDefLinkList.Head\\(\\) == __null", [] { CMap::s_mapObjDefLinkList.LinkNode(&s_link, BTPL_LINK_BEFORE); }},
      {"doodadDefUpdateList.Head\\(\\) == __null", [] { g_doodadDefUpdateList.LinkNode(&s_doodad, BTPL_LINK_BEFORE); }},
  };
  for (const Case& c : cases) {
    // The fill runs inside the death statement, in the child process, so the parent's lists stay
    // empty for the next case.
    EXPECT_DEATH(
        {
          c.fill();
          CMap::Destroy();
        },
        c.message);
  }
}
