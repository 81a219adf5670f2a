/*
 * Converts float channels to bytes and blends colours, with Lerp limiting its factor before
 * LerpUnclamped does the arithmetic.
 */
#include "platform/math/Color.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

std::uint8_t ChannelToByte(float channel) {
  // Clamping first keeps the result within a byte: 1.2 gives 255, and 0.5 gives 127.5, rounded to
  // 128.
  return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

void Color::ToBytes(std::uint8_t& outR, std::uint8_t& outG, std::uint8_t& outB,
                    std::uint8_t& outA) const {
  outR = ChannelToByte(r);
  outG = ChannelToByte(g);
  outB = ChannelToByte(b);
  outA = ChannelToByte(a);
}

Color Color::Lerp(Color from, Color to, float t) {
  return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }

}  // namespace engine
