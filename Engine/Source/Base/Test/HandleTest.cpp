/*
 * Checks that handles count references on the object behind them: making a handle and adding a
 * reference each raise the count by one, and the release that brings it to zero deletes the
 * object.
 */
#include "Base/Base.h"

#include <gtest/gtest.h>

namespace {
// Reports its destruction through a flag that must outlive it.
class CProbe : public CHandleObject {
public:
  explicit CProbe(bool* deleted) : m_deleted(deleted) {}
  ~CProbe() override { *m_deleted = true; }
  bool* m_deleted;
};
}  // namespace

TEST(Handle, LastReleaseDeletes) {
  bool deleted = false;
  CProbe* probe = new CProbe(&deleted);
  EXPECT_EQ(probe->m_refcount, 0);
  HTEXTURE texture = HandleFromObject<HTEXTURE>(probe);
  EXPECT_EQ(HandleGetObject(texture), probe);
  EXPECT_EQ(HandleAddRef(texture), texture);
  EXPECT_EQ(probe->m_refcount, 2);
  HandleRelease(texture);
  EXPECT_FALSE(deleted);
  HandleRelease(texture);
  EXPECT_TRUE(deleted);
}

TEST(Handle, AddRefOfNull) { EXPECT_EQ(HandleAddRef(HMODEL(nullptr)), nullptr); }

TEST(Handle, MisuseIsFatal) {
  EXPECT_DEATH(HandleFromObject(nullptr), "ptr");
  EXPECT_DEATH(HandleRelease(HOBJECT(nullptr)), "handle");
  bool deleted = false;
  CProbe probe(&deleted);  // count 0: never handed out
  // The check must fire before any delete, as this probe lives on the stack.
  EXPECT_DEATH(HandleRelease(reinterpret_cast<HOBJECT>(static_cast<CHandleObject*>(&probe))), "m_refcount > 0");
  EXPECT_EQ(probe.GetName(), nullptr);
}
