/*
 * Exercises vertex and index pools, the buffers placed in them, the device's stream buffers and
 * the growable emergency memory block. Tests keep their pools and buffers in fixture members, so
 * teardown releases them even when a check fails midway. Validity is the thread through most
 * cases: a buffer starts invalid, turns valid by an unlock or a data copy, and turns invalid again
 * when it is resized or invalidated. Broken rules are expected to end the process, and the failed
 * assertion's text is matched.
 */
#include "TestGxDevice.h"

namespace {

class GxBufferTest : public GxDeviceFixture {
protected:
  // Buffers go before their pools, because a pool that still lists a buffer asserts on
  // destruction. Null is accepted by both calls, so a test fills only the members it needs.
  void TearDown() override {
    GxBufDestroy(m_buf);
    GxBufDestroy(m_buf2);
    GxPoolDestroy(m_pool);
    GxPoolDestroy(m_pool2);
    GxDeviceFixture::TearDown();
  }
  CGxPool* m_pool = nullptr;
  CGxPool* m_pool2 = nullptr;
  CGxBuf* m_buf = nullptr;
  CGxBuf* m_buf2 = nullptr;
};

TEST_F(GxBufferTest, LockRules) {
  m_pool = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Static, 4096);
  m_pool2 = GxPoolCreate(GxPoolTarget_Index, GxPoolUsage_Static, 4096);
  m_buf = GxBufCreate(m_pool, 16, 8, 0);
  m_buf2 = GxBufCreate(m_pool2, 2, 8, 0);
  CGxBuf* third = GxBufCreate(m_pool, 16, 8, 128);
  GxBufLock(m_buf);
  // The lock is tracked per pool target, not per buffer, so a second vertex buffer is refused
  // while m_buf is locked. The death statement runs in a child process, which leaves this
  // process's locks as they were.
  EXPECT_DEATH(GxBufLock(third), "m_bufLocked\\[buf->m_pool->m_target\\] == nullptr");
  GxBufLock(m_buf2);  // another target may be locked together
  GxBufUnlock(m_buf2, 0);
  GxBufUnlock(m_buf, 0);
  GxBufDestroy(third);
}

TEST_F(GxBufferTest, UnlockCountsWholeBuffer) {
  m_pool = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Static, 4096);
  m_buf = GxBufCreate(m_pool, 12, 10, 0);
  EXPECT_EQ(0u, GxBufValid(m_buf));
  GxBufLock(m_buf);
  GxBufUnlock(m_buf, 0);
  EXPECT_EQ(1u, GxBufValid(m_buf));
  GxScenePresent();
  // Unlocking with 0 still counts the whole buffer, 12 * 10 = 120 bytes, and the counter is read
  // after the present.
  EXPECT_EQ(120u, GxPerfCounterGet(GxPerfCounter_BufferUploadBytes));
  GxBufChange(m_buf, 12, 20);
  EXPECT_EQ(0u, GxBufValid(m_buf));
  EXPECT_EQ(240u, GxBufSize(m_buf));
  uint8_t data[240] = {};
  GxBufData(m_buf, data, 0, 0);
  EXPECT_EQ(1u, GxBufValid(m_buf));
  GxBufInvalidate(m_buf);
  EXPECT_EQ(0u, GxBufValid(m_buf));
}

TEST_F(GxBufferTest, RefusedMappingReportsInvalid) {
  m_pool = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Static, 4096);
  m_buf = GxBufCreate(m_pool, 4, 256, 0);
  // With mapping refused, the lock still returns writable memory of 4 * 256 = 1024 bytes, but the
  // unlock leaves the buffer invalid.
  m_device->m_refuseMapping = true;
  uint8_t* mem = static_cast<uint8_t*>(GxBufLock(m_buf));
  ASSERT_TRUE(mem);
  mem[1023] = 7;  // the emergency block holds the whole buffer
  GxBufUnlock(m_buf, 0);
  EXPECT_EQ(0u, GxBufValid(m_buf));
  m_device->m_refuseMapping = false;
}

TEST_F(GxBufferTest, CreationLimits) {
  m_pool = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Static, 512);
  EXPECT_DEATH(GxBufCreate(m_pool, 1, 1000, 0), "itemSize \\* itemCount <= GxPoolSize\\(pool\\)");
  m_pool2 = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Static, 0x3000000);
  // One byte over 0x2000000 still fits this larger pool, so the pool check passes and the buffer
  // limit is the one that fires.
  EXPECT_DEATH(GxBufCreate(m_pool2, 1, 0x2000001, 0), "itemSize \\* itemCount <= Gx_MaxBufSize");
  // A product past 32 bits must not wrap under the limits.
  EXPECT_DEATH(GxBufCreate(m_pool2, 0x10000, 0x10001, 0), "itemSize \\* itemCount <= Gx_MaxBufSize");
  EXPECT_DEATH(GxPoolSizeSet(m_pool, 0x03FFFFFF), "bytes < 0x03FFFFFF");
}

TEST_F(GxBufferTest, DestroyRules) {
  GxBufDestroy(nullptr);
  GxPoolDestroy(nullptr);
  EXPECT_DEATH(GxBufDestroy(m_device->m_streamBufs[GxPoolTarget_Vertex]), "0");
  m_pool = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Static, 512);
  m_buf = GxBufCreate(m_pool, 4, 4, 0);
  EXPECT_DEATH(GxPoolDestroy(m_pool), "pool->m_bufList.IsEmpty\\(\\)");
}

TEST_F(GxBufferTest, StreamBuffers) {
  CGxBuf* s = GxBufStream(GxPoolTarget_Index, 2, 100);
  EXPECT_EQ(m_device->m_streamBufs[GxPoolTarget_Index], s);
  EXPECT_EQ(200u, GxBufSize(s));
  EXPECT_EQ(uint32_t(Gx_StreamVertexPoolSize), GxPoolSize(m_device->m_streamPools[GxPoolTarget_Vertex]));
  EXPECT_EQ(uint32_t(Gx_StreamIndexPoolSize), GxPoolSize(m_device->m_streamPools[GxPoolTarget_Index]));
}

TEST(GxEmergencyMem, GrowsAndLocks) {
  EmergencyMem mem;
  uint8_t* p = static_cast<uint8_t*>(mem.Lock(100));
  p[99] = 5;
  EXPECT_DEATH(mem.Lock(10), "!m_locked");
  mem.Unlock();
  EXPECT_DEATH(mem.Unlock(), "m_locked");
  p = static_cast<uint8_t*>(mem.Lock(10));
  // Only 10 bytes were asked for this time; index 99 is readable because the block from the first
  // lock is still in place.
  EXPECT_EQ(5, p[99]);  // never shrinks, keeps its contents
  mem.Unlock();
}

}  // namespace
