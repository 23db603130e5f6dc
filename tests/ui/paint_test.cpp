// Painting read back from the client surface: the geometry of each fit mode, the black fill
// before a smaller picture, and pixel-exact drawing for every pixel format.
#include "ui/paint.h"
#include "platform/testing/headless.h"
#include "tests/ui/viewer_fixture.h"
#include "ui/main_window.h"

namespace {

using PaintTest = ViewerTest;

const uint32_t COLOUR = 0x336699;

TEST_F(PaintTest, EachFitModeDrawsTheExpectedSizeAtTheTopLeft) {
  const struct {
    const char* name;
    int mode, clientWidth, clientHeight, width, height, drawnWidth, drawnHeight;
    uint32_t lastWidth, lastHeight;  // as drawn: unscaled pictures count whole, even cut off
  } cases[] = {
      {"shrink, larger picture", FIT_SHRINK, 400, 400, 800, 600, 400, 300, 400, 300},
      {"shrink, exactly the client", FIT_SHRINK, 640, 480, 640, 480, 640, 480, 640, 480},
      {"shrink never enlarges", FIT_SHRINK, 640, 480, 300, 200, 300, 200, 300, 200},
      {"shrink truncates", FIT_SHRINK, 100, 100, 200, 103, 100, 51, 100, 51},
      {"always truncates", FIT_ALWAYS, 100, 100, 200, 103, 100, 51, 100, 51},
      {"always enlarges", FIT_ALWAYS, 250, 250, 100, 50, 250, 125, 250, 125},
      {"always at scale 1.0", FIT_ALWAYS, 640, 480, 640, 400, 640, 400, 640, 400},
      {"none cuts off", FIT_NONE, 640, 480, 1024, 768, 640, 480, 1024, 768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fitMode = c.mode;
    SetClientSize(hwnd, c.clientWidth, c.clientHeight);
    HeadlessPump();
    ASSERT_EQ(Client().right, c.clientWidth);
    ASSERT_EQ(Client().bottom, c.clientHeight);
    Drop({Egn("p.egn", {c.width, c.height, 24, 0, 0, COLOUR})});
    EXPECT_TRUE(ShowsSolid(c.drawnWidth, c.drawnHeight, COLOUR));
    EXPECT_EQ(lastDrawnWidth, c.lastWidth);
    EXPECT_EQ(lastDrawnHeight, c.lastHeight);
  }
}

// At scale 1.0 the picture is copied, not resampled: every pixel of a pattern arrives unchanged.
TEST_F(PaintTest, ScaleOfExactlyOneDrawsPixelForPixel) {
  fitMode = FIT_ALWAYS;
  TestPicture pattern = {640, 400, 24, 0, 0, 0};
  Drop({Egn("p.egn", pattern)});
  for (int y = 0; y < 480; y += 7) {
    for (int x = 0; x < 640; x += 3) {
      uint32_t expected = y < 400 ? TestPictureColour(pattern, x, y) : 0;
      ASSERT_EQ(HeadlessClientPixel(hwnd, x, y), expected) << x << ", " << y;
    }
  }
}

// Shrunk by two, each pixel shows the average of the four it stands for: the painting asks for
// HALFTONE, where the DC's default mode would AND them.
TEST_F(PaintTest, ShrinkingAveragesThePixelsThatFallTogether) {
  fitMode = FIT_SHRINK;
  SetClientSize(hwnd, 32, 24);
  HeadlessPump();
  TestPicture pattern = {64, 48, 24, 0, 0, 0};
  Drop({Egn("p.egn", pattern)});
  int wrong = 0;
  for (int y = 0; y < 24; y++) {
    for (int x = 0; x < 32; x++) {
      uint32_t expected = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t sum = 0;
        for (int i = 0; i < 4; i++) {
          sum += TestPictureColour(pattern, 2 * x + i % 2, 2 * y + i / 2) >> shift & 0xFF;
        }
        expected |= (sum + 2) / 4 << shift;
      }
      if (HeadlessClientPixel(hwnd, x, y) != expected && wrong++ < 5) {
        ADD_FAILURE() << x << ", " << y << ": " << std::hex << HeadlessClientPixel(hwnd, x, y)
                      << " instead of " << expected;
      }
    }
  }
}

// A white picture covers the client area first, so a fill (black) and its absence (white left
// beside the new picture) both show.
TEST_F(PaintTest, BlackFillOnlyBeforeAPictureSmallerThanTheOneDrawnLast) {
  const uint32_t WHITE = 0xFFFFFF;
  const uint32_t RED = 0xCC0000;
  const struct {
    const char* name;
    int mode;
    uint32_t lastWidth, lastHeight;
    int width, height, drawnWidth, drawnHeight;
    int filled;
  } cases[] = {
      {"first picture after start", FIT_NONE, 0xFFFFFFFFu, 0xFFFFFFFFu, 320, 480, 320, 480, 0},
      {"narrower", FIT_NONE, 640, 480, 320, 480, 320, 480, 1},
      {"same size again", FIT_NONE, 320, 480, 320, 480, 320, 480, 0},
      {"scaled, equal products", FIT_SHRINK, 640, 306, 1280, 612, 640, 306, 0},
      {"scaled, product a half below", FIT_SHRINK, 640, 307, 1280, 613, 640, 306, 1},
  };
  SetClientSize(hwnd, 640, 480);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fitMode = FIT_NONE;
    Drop({Egn("white.egn", {640, 480, 24, 0, 0, WHITE})});
    ASSERT_TRUE(ShowsSolid(640, 480, WHITE));
    fitMode = c.mode;
    lastDrawnWidth = c.lastWidth;
    lastDrawnHeight = c.lastHeight;
    Drop({Egn("red.egn", {c.width, c.height, 24, 0, 0, RED})});
    EXPECT_EQ(HeadlessClientPixel(hwnd, c.drawnWidth - 1, c.drawnHeight - 1), RED);
    uint32_t beside = c.filled ? 0 : WHITE;
    EXPECT_EQ(HeadlessClientPixel(hwnd, c.drawnWidth, 0),
              c.drawnWidth < 640 ? beside : 0xFFFFFFFFu);
    EXPECT_EQ(HeadlessClientPixel(hwnd, 0, c.drawnHeight),
              c.drawnHeight < 480 ? beside : 0xFFFFFFFFu);
  }
}

TEST_F(PaintTest, MinimisedClientDrawsNothingAndRemembersZero) {
  Drop({Egn("p.egn", {64, 48, 24, 0, 0, COLOUR})});
  HeadlessResizeWindow(hwnd, 0, 0);
  HeadlessPump();
  ASSERT_EQ(Client().right, 0);
  ASSERT_EQ(Client().bottom, 0);
  fitMode = FIT_SHRINK;
  PaintImage(hwnd, &currentImage);
  EXPECT_EQ(lastDrawnWidth, 0u);
  EXPECT_EQ(lastDrawnHeight, 0u);
}

TEST_F(PaintTest, WithoutAnImageNothingIsDrawnAndTheLastSizeStays) {
  lastDrawnWidth = 123;
  lastDrawnHeight = 45;
  PaintImage(hwnd, &currentImage);
  EXPECT_EQ(lastDrawnWidth, 123u);
  EXPECT_EQ(lastDrawnHeight, 45u);
  EXPECT_TRUE(ShowsSolid(0, 0, 0));
}

// Odd widths make every row end in padding; the palettes and masks must be honoured exactly.
TEST_F(PaintTest, EveryPixelFormatIsDrawnPixelForPixelExactly) {
  const struct {
    const char* name;
    TestPicture picture;
  } cases[] = {
      {"2-bit", {13, 7, 2, 0, 0, 0}},
      {"4-bit", {13, 7, 4, 0, 0, 0}},
      {"8-bit", {13, 7, 8, 0, 0, 0}},
      {"16-bit 5-5-5", {13, 7, 16, 0, 0, 0}},
      {"16-bit 5-6-5", {13, 7, 16, 1, 0, 0}},
      {"24-bit", {13, 7, 24, 0, 0, 0}},
      {"32-bit", {13, 7, 32, 0, 0, 0}},
      {"8-bit top-down", {13, 7, 8, 0, 1, 0}},
      {"24-bit top-down", {13, 7, 24, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Drop({Egn("p.egn", c.picture)});
    ASSERT_EQ(currentImage.bitCount, c.picture.bitCount);
    for (int y = 0; y < 8; y++) {
      for (int x = 0; x < 14; x++) {
        uint32_t expected = x < 13 && y < 7 ? TestPictureColour(c.picture, x, y) : 0;
        EXPECT_EQ(HeadlessClientPixel(hwnd, x, y), expected) << x << ", " << y;
      }
    }
  }
}

}  // namespace
