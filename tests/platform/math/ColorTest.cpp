/*
 * Checks colour conversion to and from bytes, interpolation and the per-channel operators, alpha
 * included.
 */
#include <gtest/gtest.h>

#include "platform/math/Color.h"
#include "platform/math/MathTestSupport.h"

using engine::Color;

namespace {

TEST(Color, BytesConvertBothWaysAndClamp) {
  EXPECT_EQ(Color::FromBytes(255, 0, 51), Color(1.0f, 0.0f, 0.2f, 1.0f));
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  // Bytes survive the trip through floats, and 0.5 * 255 = 127.5 becomes 128 below, so conversion
  // rounds instead of truncating.
  Color::FromBytes(12, 128, 250, 7).ToBytes(r, g, b, a);
  EXPECT_EQ(r, 12);
  EXPECT_EQ(g, 128);
  EXPECT_EQ(b, 250);
  EXPECT_EQ(a, 7);
  Color(2.0f, -1.0f, 0.5f, 1.0f).ToBytes(r, g, b, a);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 128);
}

TEST(Color, LerpClampsAndOperatorsWorkPerChannel) {
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
  EXPECT_EQ(Color::Lerp(Color::clear, Color::red, -1.0f), Color::clear);
  // Addition does not clamp: the two opaque alphas add up to 2.
  EXPECT_EQ(Color::red + Color::green, Color(1, 1, 0, 2));
  EXPECT_EQ(Color::white * Color::cyan, Color::cyan);
  EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::gray.WithAlpha(0.0f).a, 0.0f);
  EXPECT_NE(Color::yellow, Color(1, 1, 0, 1));
}

}  // namespace
