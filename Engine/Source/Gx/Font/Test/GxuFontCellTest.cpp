/*
 * Checks how glyph cells are placed in and evicted from a texture row 256 pixels wide, and how a
 * page is divided into rows. The row tests allocate cells through a shared fixture and compare
 * their inclusive pixel ranges with the widest free span the row keeps. The fixture owns the
 * bitmaps and deletes the cells still linked in the row after a test. The page tests work without
 * a font or a texture.
 */
#include "TestGxuFont.h"

namespace {
class RowTest : public FontFixture {
protected:
  GLYPHBITMAPDATA* Glyph(uint32_t width) {
    m_glyphs.emplace_back(new GLYPHBITMAPDATA);
    m_glyphs.back()->m_glyphCellWidth = width;
    return m_glyphs.back().get();
  }
  // Eviction callback: owner is the test's counter, and the evicted cell is deleted here because
  // the row's tear-down can no longer reach it.
  static void Freed(void* owner, CHARCODEDESC* cell) {
    ++*static_cast<int*>(owner);
    delete cell;
  }
  void TearDown() override {
    for (CHARCODEDESC* c = m_row.m_head; c;) {
      // The link is read before the cell that holds it is deleted.
      CHARCODEDESC* next = c->m_rowNext;
      delete c;
      c = next;
    }
    m_row.Clear();
    FontFixture::TearDown();
  }
  TEXTURECACHEROW m_row;
  std::vector<std::unique_ptr<GLYPHBITMAPDATA>> m_glyphs;
};
}  // namespace

TEST_F(RowTest, FirstFitAndWidestSpan) {
  CHARCODEDESC* a = m_row.AllocateCell(Glyph(10), 0, 14);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->glyphStartPixel, 0u);
  EXPECT_EQ(a->glyphEndPixel, 9u);
  // Columns 0 to 9 are taken, leaving 256 - 10.
  EXPECT_EQ(m_row.m_widestFreeSlot, 246u);
  EXPECT_TRUE(a->ValidTextureCoords());
  EXPECT_FLOAT_EQ(a->bitmapData->m_rightU, 10.0f / 256.0f);
}

TEST_F(RowTest, FlushBeforeTheFirstCell) {
  CHARCODEDESC* a = m_row.AllocateCell(Glyph(10), 0, 14);
  // Move the only cell to 100..109 as if the row had been used before.
  a->glyphStartPixel = 100;
  a->glyphEndPixel = 109;
  // The cell was moved by hand, so the stored span has to be recomputed before the next allocation
  // relies on it.
  m_row.RecomputeWidest();
  CHARCODEDESC* b = m_row.AllocateCell(Glyph(20), 0, 14);
  ASSERT_TRUE(b);
  // The gap in front, 0 to 99, is used although the one behind is wider. The new cell sits against
  // its right neighbour, at 100 - 20.
  EXPECT_EQ(b->glyphStartPixel, 80u);
  EXPECT_EQ(b->glyphEndPixel, 99u);
  EXPECT_EQ(m_row.m_head, b);
  EXPECT_EQ(m_row.m_widestFreeSlot, 146u);
}

TEST_F(RowTest, FullRowRefuses) {
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(m_row.AllocateCell(Glyph(10), 0, 14));
  EXPECT_EQ(m_row.m_widestFreeSlot, 6u);
  EXPECT_FALSE(m_row.AllocateCell(Glyph(7), 0, 14));
  EXPECT_TRUE(m_row.AllocateCell(Glyph(6), 0, 14));
}

TEST_F(RowTest, EvictingTheOnlyCellEmptiesTheRow) {
  CHARCODEDESC* a = m_row.AllocateCell(Glyph(10), 0, 14);
  int freed = 0;
  m_row.EvictCells(&a, 10, Freed, &freed);
  EXPECT_EQ(freed, 1);
  // The caller's pointer is cleared, so it does not keep the address of a deleted cell.
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(m_row.m_widestFreeSlot, 256u);
  CHARCODEDESC* b = m_row.AllocateCell(Glyph(12), 0, 14);
  EXPECT_EQ(b->glyphStartPixel, 0u);
}

TEST_F(RowTest, EvictionWrapsToTheRowStart) {
  // 25 cells of 10 pixels: the last one ends at 249, leaving a 6-pixel gap.
  std::vector<CHARCODEDESC*> cells;
  for (int i = 0; i < 25; ++i) cells.push_back(m_row.AllocateCell(Glyph(10), 0, 14));
  CHARCODEDESC* last = cells.back();
  int freed = 0;
  m_row.EvictCells(&last, 20, Freed, &freed);
  // The last cell frees 16 pixels, so the first cell goes too.
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(m_row.m_head->glyphStartPixel, 10u);
  // The 16 pixels at the end and the 10 at the start are not adjacent, so the widest span is 16,
  // not 26.
  EXPECT_EQ(m_row.m_widestFreeSlot, 16u);
}

TEST_F(FontFixture, PageRowsByCellHeight) {
  struct Case {
    uint32_t cell, rows;
  } cases[] = {{36, 7}, {14, 18}, {32, 8}};
  for (const Case& c : cases) {
    TEXTURECACHE page;
    page.Initialize(nullptr, 0, c.cell);
    // Partial rows are dropped: 256 / 36 is 7 and 256 / 14 is 18.
    EXPECT_EQ(page.m_rowCount, c.rows) << c.cell;
  }
}

TEST_F(FontFixture, UnlockNeitherAllocatesNorDraws) {
  TEXTURECACHE page;
  uint32_t pitch = 0;
  const void* pixels = nullptr;
  GxuFontTextureCallback(GxTex_Unlock, 256, 256, 0, 0, &page, pitch, pixels);
  EXPECT_EQ(page.m_pixels, nullptr);
  // A new page starts dirty, and an unlock must not clear that.
  EXPECT_EQ(page.m_dirty, 1u);
}
