#include <gtest/gtest.h>

#include "MapPool.h"
#include "MapPools.h"
#include "MapState.h"

namespace {

// The link heap as the map makes it, once for the whole run.
void CreateLinkHeap() {
  static const uint32_t s_heap = ObjectHeapCreate(PoolObjectSize(sizeof(CMapBaseObjLink)), 16, "WBASEOBJLINK");
  g_mapPools.baseObjLink = s_heap;
}

}  // namespace

// A link counts a reference on its owner and sits in the owner's parent links, in the
// order they were made, until it is freed, which also takes it out of its container's child list.
TEST(MapStateTest, LinksCountTheirOwnersReferences) {
  CreateLinkHeap();
  CMapBaseObj owner;
  CMapBaseObj container;
  CMapBaseObjChildList children;
  CMapBaseObjLink* first = CMapState::AllocBaseObjLink(&owner);
  CMapBaseObjLink* second = CMapState::AllocBaseObjLink(&owner);
  first->m_ref = &container;
  children.LinkNode(first, BTPL_LINK_BEFORE);
  EXPECT_EQ(owner.m_refCount, 2);
  EXPECT_EQ(owner.m_parentLinkList.Head(), first);
  EXPECT_EQ(owner.m_parentLinkList.Next(first), second);
  EXPECT_EQ(first->m_owner, &owner);
  CMapState::FreeBaseObjLink(first);
  EXPECT_EQ(owner.m_refCount, 1);
  EXPECT_EQ(children.Head(), nullptr);
  EXPECT_EQ(owner.m_parentLinkList.Head(), second);
  CMapState::FreeBaseObjLink(second);
  EXPECT_EQ(owner.m_refCount, 0);
  EXPECT_EQ(owner.m_parentLinkList.Head(), nullptr);
}

TEST(MapStateDeathTest, ALinkNeedsAnOwner) {
  CreateLinkHeap();
  EXPECT_DEATH(CMapState::AllocBaseObjLink(nullptr), "owner");
}
