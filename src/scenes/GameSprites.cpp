/*
 * Paints the game's pictures from signed-distance shapes. Atlas() builds one shared atlas on its
 * first call by running AddFaces(), AddBadges() and AddIcons(), which register names with a cell
 * size and a callback that fills shapes on a canvas. Later fills cover earlier ones, so the
 * creatures go from shadow to body to markings and eye. Coordinates have y pointing up and the
 * origin mid-cell, laid out for a short side running from -1 to 1; a 2:1 cell therefore spans
 * about -2 to 2 across.
 */
#include "scenes/GameSprites.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/SdfShape.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteCanvas.h"

namespace brine {

namespace {

using engine::Color;
using engine::SdfShape;
using engine::SpriteCanvas;
using engine::Vector2;

// Side of a square icon's cell in pixels. With 2 units across, a 128-pixel cell has 64 pixels to a
// unit, so an offset of 0.03 is about 2 pixels.
constexpr int kIcon = 128;
constexpr float kPi = 3.14159265358979f;

const Color kWhite = Color::white;
// Translucent, so shadows must be filled as one merged shape: two overlapping fills at 0.35 would
// darken their overlap to about 0.58.
const Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};
const Color kGold = Color::FromBytes(255, 200, 60);
const Color kGoldEdge = Color::FromBytes(214, 120, 20);
const Color kMeat = Color::FromBytes(230, 80, 60);
const Color kMeatLight = Color::FromBytes(255, 140, 100);
const Color kBone = Color::FromBytes(250, 244, 230);
const Color kOrcaBlack = Color::FromBytes(24, 28, 36);
const Color kSea = Color::FromBytes(31, 111, 168);
const Color kSeaLight = Color::FromBytes(140, 200, 232);
const Color kFoam = Color::FromBytes(235, 248, 255);

// An icon glyph in white with a soft drop shadow, so it reads on any button colour once tinted.
void Glyph(SpriteCanvas& canvas, const SdfShape& shape) {
  // The shadow is grown by 0.02 and moved right and down, so it shows on two sides only: it juts
  // out 0.05 on the right and 0.07 below, while its left and top edges stay hidden under the white
  // shape. Being black, it stays dark under a tint.
  canvas.Fill(shape.Translate({0.03f, -0.05f}).Offset(0.02f), kShadow);
  canvas.Fill(shape, kWhite);
}

// A band above the line y = height + amplitude · sin(frequency · x + phase), closed below.
SdfShape Waves(float height, float amplitude, float frequency, float phase) {
  // Captures by value, since the returned shape outlives this call's parameters.
  return SdfShape([=](Vector2 p) {
    const float h = height + amplitude * std::sin(frequency * p.x + phase);
    const float slope = amplitude * frequency * std::cos(frequency * p.x + phase);
    // Negative below the curve, which is the filled side. Dividing by the slope's length turns the
    // vertical gap into roughly the distance to the curve; without it an outline would be thinner
    // on the steep parts. For height -0.3, amplitude 0.08 and frequency 4 the steepest slope is
    // 0.32, and the divisor about 1.05.
    return (p.y - h) / std::sqrt(1.0f + slope * slope);
  });
}

// An orca facing right, about 1.8 units long, centred on the origin.
void Orca(SpriteCanvas& canvas, Vector2 at, float scale) {
  // Maps a point of the unit-size drawing to the canvas. Sizes and radii don't go through it, so
  // each has to be multiplied by scale separately or the parts drift out of proportion.
  auto place = [&](Vector2 p) { return at + p * scale; };
  const SdfShape body = SdfShape::Ellipse(place({0.0f, 0.0f}), Vector2(0.78f, 0.3f) * scale);
  const SdfShape fin =
      SdfShape::Polygon({place({-0.15f, 0.2f}), place({0.05f, 0.78f}), place({0.2f, 0.22f})});
  const SdfShape tail =
      SdfShape::Polygon({place({-0.62f, 0.02f}), place({-1.0f, 0.32f}), place({-0.9f, 0.0f}),
                         place({-1.0f, -0.3f}), place({-0.62f, -0.04f})});
  const SdfShape flipper = SdfShape::Ellipse(place({0.18f, -0.28f}), Vector2(0.2f, 0.08f) * scale);
  // No shadow here, unlike the creatures below: the same drawing also serves inside the game-over
  // picture.
  canvas.Fill(body.Union(fin).Union(tail).Union(flipper), kOrcaBlack);
  // Clipped to a slightly smaller body, so a thin black rim stays around the belly where it nears
  // the outline towards the nose. The inset scales too, which keeps the rim in proportion.
  const SdfShape belly = SdfShape::Ellipse(place({0.25f, -0.14f}), Vector2(0.45f, 0.12f) * scale)
                             .Intersect(body.Offset(-0.02f * scale));
  canvas.Fill(belly, kWhite);
  canvas.Fill(SdfShape::Ellipse(place({0.42f, 0.08f}), Vector2(0.12f, 0.06f) * scale), kWhite);
  canvas.Fill(SdfShape::Circle(place({0.6f, 0.02f}), 0.035f * scale), kOrcaBlack);
}

// The bosses' kinds, each facing right in a 2:1 cell, in their dominant colours.
void Shark(SpriteCanvas& c) {
  const Color grey = Color::FromBytes(128, 142, 156);
  // The nose ends at 1.45 and the tail polygon reaches back to -1.9, close to the cell's edge at
  // -2; a longer tail would be cut off.
  const SdfShape body = SdfShape::Ellipse({0.0f, 0.0f}, {1.45f, 0.4f});
  const SdfShape fins =
      SdfShape::Polygon({{-0.25f, 0.3f}, {0.1f, 1.0f}, {0.4f, 0.3f}})
          .Union(SdfShape::Polygon(
              {{-1.2f, 0.05f}, {-1.9f, 0.75f}, {-1.65f, 0.0f}, {-1.85f, -0.5f}, {-1.2f, -0.05f}}))
          .Union(SdfShape::Polygon({{0.25f, -0.25f}, {-0.15f, -0.8f}, {0.6f, -0.3f}}));
  // Body and fins are joined before the shadow is filled, so the translucent black is laid down
  // once even where they overlap.
  c.Fill(body.Union(fins).Translate({0.03f, -0.05f}), kShadow);
  c.Fill(body.Union(fins), grey);
  // The ellipse reaches down to -0.4, past the body at that point, so it is cut to the body shrunk
  // by 0.03. That leaves a grey line under the white belly.
  c.Fill(SdfShape::Ellipse({0.35f, -0.2f}, {1.0f, 0.2f}).Intersect(body.Offset(-0.03f)), kWhite);
  c.Fill(SdfShape::Circle({1.0f, 0.1f}, 0.06f), kOrcaBlack);
}

void Dolphin(SpriteCanvas& c) {
  const Color blueGrey = Color::FromBytes(111, 143, 168);
  // The capsule is the beak: it starts inside the body, whose own front ends at 1.2, and its
  // rounded tip ends at about 1.8.
  const SdfShape body = SdfShape::Ellipse({-0.1f, 0.0f}, {1.3f, 0.38f})
                            .Union(SdfShape::Capsule({1.0f, -0.05f}, {1.7f, -0.12f}, 0.11f));
  const SdfShape fins =
      SdfShape::Polygon({{-0.45f, 0.3f}, {-0.3f, 0.85f}, {0.15f, 0.3f}})
          .Union(SdfShape::Polygon(
              {{-1.2f, 0.05f}, {-1.85f, 0.5f}, {-1.65f, 0.0f}, {-1.85f, -0.45f}, {-1.2f, -0.05f}}))
          .Union(SdfShape::Polygon({{0.2f, -0.25f}, {-0.1f, -0.7f}, {0.5f, -0.28f}}));
  c.Fill(body.Union(fins).Translate({0.03f, -0.05f}), kShadow);
  c.Fill(body.Union(fins), blueGrey);
  c.Fill(SdfShape::Ellipse({0.2f, -0.2f}, {0.95f, 0.17f}).Intersect(body.Offset(-0.03f)),
         Color::FromBytes(214, 226, 236));
  c.Fill(SdfShape::Circle({0.85f, 0.08f}, 0.06f), kOrcaBlack);
}

void Stingray(SpriteCanvas& c) {
  // Offset() comes before the tail is joined, so it rounds and grows just the four-cornered body;
  // the tail keeps its own radius of 0.05.
  const SdfShape body =
      SdfShape::Polygon({{1.15f, 0.0f}, {0.0f, 0.85f}, {-0.85f, 0.0f}, {0.0f, -0.85f}})
          .Offset(0.06f)
          .Union(SdfShape::Capsule({-0.85f, 0.0f}, {-1.9f, 0.12f}, 0.05f));
  c.Fill(body.Translate({0.03f, -0.05f}), kShadow);
  c.Fill(body, Color::FromBytes(181, 154, 122));
  // One eye on each side of the centre line, because the ray is seen from above while the other
  // creatures are mostly in profile.
  c.Fill(SdfShape::Circle({0.55f, 0.18f}, 0.07f).Union(SdfShape::Circle({0.55f, -0.18f}, 0.07f)),
         kOrcaBlack);
}

void SeaGull(SpriteCanvas& c) {
  // Kept apart from the body because it has its own colour. It is filled first, so the white body
  // hides the wing roots.
  const SdfShape wings =
      SdfShape::Polygon({{-0.5f, 0.1f}, {-0.2f, 0.95f}, {0.35f, 0.15f}})
          .Union(SdfShape::Polygon({{-0.7f, 0.05f}, {-1.2f, 0.8f}, {-0.3f, 0.1f}}));
  const SdfShape body =
      SdfShape::Ellipse({-0.1f, 0.0f}, {0.8f, 0.28f})
          .Union(SdfShape::Circle({0.7f, 0.2f}, 0.22f))
          .Union(SdfShape::Polygon({{-0.8f, 0.05f}, {-1.3f, 0.2f}, {-1.3f, -0.15f}}));
  c.Fill(wings.Union(body).Translate({0.03f, -0.05f}), kShadow);
  c.Fill(wings, Color::FromBytes(150, 160, 172));
  c.Fill(body, kWhite);
  // The beak starts at x = 0.88, just inside the head's edge at 0.92, so no gap shows between
  // them.
  c.Fill(SdfShape::Polygon({{0.88f, 0.22f}, {1.3f, 0.12f}, {0.88f, 0.08f}}),
         Color::FromBytes(255, 159, 28));
  c.Fill(SdfShape::Circle({0.75f, 0.27f}, 0.05f), kOrcaBlack);
}

void Octopus(SpriteCanvas& c) {
  SdfShape shape = SdfShape::Ellipse({0.0f, 0.35f}, {0.62f, 0.55f});
  for (int i = 0; i < 5; ++i) {
    // Spaces the five arms evenly about the middle: x is -0.52, -0.26, 0, 0.26 and 0.52.
    const float x = (static_cast<float>(i) - 2.0f) * 0.26f;
    // Each arm is two capsules sharing a knee at (1.9x, -0.5), so the bend has no gap. The added
    // 0.15 sweeps the tips to the right: the last arm runs from 0.52 through 0.99 to about 1.35,
    // and the middle one from 0 to 0.15.
    shape = shape.Union(SdfShape::Capsule({x, 0.0f}, {x * 1.9f, -0.5f}, 0.1f))
                .Union(SdfShape::Capsule({x * 1.9f, -0.5f}, {x * 2.3f + 0.15f, -0.85f}, 0.08f));
  }
  c.Fill(shape.Translate({0.03f, -0.05f}), kShadow);
  c.Fill(shape, Color::FromBytes(142, 68, 173));
  for (const float x : {-0.22f, 0.22f}) {
    c.Fill(SdfShape::Circle({x, 0.35f}, 0.14f), kWhite);
    // Both pupils are shifted the same way, right and slightly down, so the eyes look in one
    // direction rather than crossing.
    c.Fill(SdfShape::Circle({x + 0.03f, 0.33f}, 0.07f), kOrcaBlack);
  }
}

void ClownFish(SpriteCanvas& c) {
  const SdfShape body =
      SdfShape::Ellipse({0.1f, 0.0f}, {1.1f, 0.62f})
          .Union(SdfShape::Polygon({{-0.8f, 0.0f}, {-1.6f, 0.6f}, {-1.6f, -0.6f}}).Offset(0.05f));
  c.Fill(body.Translate({0.03f, -0.05f}), kShadow);
  c.Fill(body, Color::FromBytes(255, 122, 26));
  for (const float x : {0.55f, -0.25f}) {
    // The stripe is taller than the fish and gets its curved ends from the body it is cut to. The
    // 0.02 inset keeps an orange edge at both ends.
    c.Fill(SdfShape::Box({x, 0.0f}, {0.12f, 1.0f}, 0.05f).Intersect(body.Offset(-0.02f)), kWhite);
  }
  c.Fill(SdfShape::Circle({0.85f, 0.15f}, 0.08f), kOrcaBlack);
}

void PufferFish(SpriteCanvas& c) {
  SdfShape spikes;
  for (int i = 0; i < 12; ++i) {
    // Twelve spikes, 30 degrees apart. The extra 0.2 radians, about 11 degrees, turns the ring so
    // that no spike points straight along an axis.
    const float angle = static_cast<float>(i) * kPi / 6.0f + 0.2f;
    const Vector2 out{std::cos(angle), std::sin(angle)};
    // The outward direction turned a quarter left, used to give the spike its width. For out = (1,
    // 0) the tip is (0.95, 0) and the base corners are (0.62, 0.12) and (0.62, -0.12). Those
    // corners lie about 0.63 from the centre, under the body's radius of 0.7.
    const Vector2 side{-out.y, out.x};
    const SdfShape spike =
        SdfShape::Polygon({out * 0.95f, out * 0.62f + side * 0.12f, out * 0.62f - side * 0.12f});
    // The first spike replaces the default-made shape instead of joining it, so the result doesn't
    // depend on how an empty shape behaves in a union.
    spikes = i == 0 ? spike : spikes.Union(spike);
  }
  const SdfShape body =
      SdfShape::Circle({0.0f, 0.0f}, 0.7f)
          .Union(SdfShape::Polygon({{-0.6f, 0.0f}, {-1.1f, 0.35f}, {-1.1f, -0.35f}}));
  c.Fill(body.Union(spikes).Translate({0.03f, -0.05f}), kShadow);
  // Filled before the body, which then covers the spikes' bases and leaves just the points
  // showing.
  c.Fill(spikes, Color::FromBytes(214, 160, 30));
  c.Fill(body, Color::FromBytes(255, 214, 60));
  c.Fill(SdfShape::Ellipse({0.1f, -0.3f}, {0.5f, 0.25f}), Color::FromBytes(255, 244, 200));
  c.Fill(SdfShape::Circle({0.35f, 0.2f}, 0.14f), kWhite);
  c.Fill(SdfShape::Circle({0.39f, 0.19f}, 0.07f), kOrcaBlack);
}

void SeaHorse(SpriteCanvas& c) {
  // The curled tail is a ring with its upper left part cut away. Subtract() applies to the ring
  // alone, inside the last Union(), so the box takes nothing from the trunk.
  const SdfShape body = SdfShape::Ellipse({0.0f, 0.1f}, {0.3f, 0.5f})
                            .Union(SdfShape::Ellipse({0.15f, 0.7f}, {0.3f, 0.2f}).Rotate(-20.0f))
                            .Union(SdfShape::Capsule({0.35f, 0.65f}, {0.75f, 0.5f}, 0.08f))
                            .Union(SdfShape::Ring({-0.05f, -0.55f}, 0.25f, 0.16f)
                                       .Subtract(SdfShape::Box({-0.3f, -0.4f}, {0.25f, 0.2f})));
  c.Fill(body.Translate({0.03f, -0.05f}), kShadow);
  c.Fill(body, Color::FromBytes(246, 170, 60));
  // The fin is a lighter patch filled over the body, so its colour also shows where the two
  // overlap.
  c.Fill(SdfShape::Polygon({{-0.25f, 0.4f}, {-0.55f, 0.2f}, {-0.25f, -0.1f}}),
         Color::FromBytes(252, 204, 110));
  c.Fill(SdfShape::Circle({0.2f, 0.75f}, 0.06f), kOrcaBlack);
}

void Turtle(SpriteCanvas& c) {
  const Color skin = Color::FromBytes(120, 180, 90);
  const SdfShape limbs =
      SdfShape::Circle({1.05f, 0.05f}, 0.25f)
          .Union(SdfShape::Ellipse({0.5f, -0.5f}, {0.3f, 0.13f}))
          .Union(SdfShape::Ellipse({-0.55f, -0.5f}, {0.26f, 0.12f}))
          .Union(SdfShape::Polygon({{-0.8f, -0.05f}, {-1.2f, -0.15f}, {-0.8f, -0.25f}}));
  // The box cuts the ellipse off flat at y = 0.35 - 0.6 = -0.25, which makes a dome with a level
  // underside.
  const SdfShape shell = SdfShape::Ellipse({0.0f, 0.0f}, {0.9f, 0.55f})
                             .Intersect(SdfShape::Box({0.0f, 0.35f}, {1.0f, 0.6f}));
  c.Fill(limbs.Union(shell).Translate({0.03f, -0.05f}), kShadow);
  // Filled before the shell, so the head's back edge at x = 0.8 is tucked under the shell's front
  // at 0.9.
  c.Fill(limbs, skin);
  c.Fill(shell, Color::FromBytes(60, 120, 60));
  for (const float x : {-0.45f, 0.0f, 0.45f}) {
    c.Fill(SdfShape::Circle({x, 0.2f}, 0.16f), Color::FromBytes(95, 160, 80));
  }
  c.Fill(SdfShape::Circle({1.12f, 0.12f}, 0.05f), kOrcaBlack);
}

void AddFaces(engine::SpriteAtlas& atlas) {
  // The box is twice the size of the cell, so its soft edge falls outside and the pixels at the
  // border are fully white. Stretching it then shows no faded rim.
  atlas.Add("White", 8, 8, [](SpriteCanvas& c) { c.Fill(SdfShape::Box({}, {2, 2}), kWhite); });
  atlas.Alias("Backdrop", "White");
  // Rounded, with a lighter top edge; grey so the scene's colour tints it and the edge stays
  // lighter than the face.
  atlas.Add(
      "Button", 64, 64,
      [](SpriteCanvas& c) {
        const SdfShape face = SdfShape::Box({}, {0.94f, 0.94f}, 0.42f);
        c.Fill(face, kWhite);
        // The grey copy sits 2.5 pixels lower, leaving a white strip along the top. Cutting it to
        // the original face stops it from spilling out below. Measuring in pixels keeps the
        // strip's thickness if the cell size changes.
        c.Fill(face.Translate({0.0f, -2.5f * c.unitsPerPixel()}).Intersect(face),
               Color(0.8f, 0.8f, 0.8f));
      },
      22.0f);
  atlas.Add(
      "Panel", 64, 64,
      [](SpriteCanvas& c) {
        const SdfShape face = SdfShape::Box({}, {0.94f, 0.94f}, 0.5f);
        c.Fill(face, Color(0.8f, 0.8f, 0.8f));
        // Half of an outline lies outside the edge it follows; cutting it to the face keeps the
        // light rim within the panel's own shape.
        c.Fill(face.Outline(3.0f * c.unitsPerPixel()).Intersect(face), kWhite);
      },
      26.0f);
  atlas.Add(
      "Bar", 32, 32,
      [](SpriteCanvas& c) {
        c.Fill(SdfShape::Box({}, {0.9f, 0.9f}, 0.55f), kWhite);
      },
      10.0f);
  atlas.Add("Round", kIcon, kIcon, [](SpriteCanvas& c) {
    const SdfShape disc = SdfShape::Circle({}, 0.96f);
    c.Fill(disc, kWhite);
    // The smaller grey circle sits a little low, so the white rim is 0.07 thick at the top (0.96 -
    // 0.89) and thins out towards the bottom.
    c.Fill(SdfShape::Circle({0.0f, -0.04f}, 0.93f), Color(0.8f, 0.8f, 0.8f));
  });
}

void AddBadges(engine::SpriteAtlas& atlas) {
  atlas.Add("Star", kIcon, kIcon, [](SpriteCanvas& c) {
    const SdfShape star = SdfShape::Star({0.0f, -0.05f}, 0.98f, 0.45f);
    c.Fill(star.Translate({0.02f, -0.05f}), kShadow);
    c.Fill(star, kGoldEdge);
    // The same star shrunk by 0.1, which leaves a darker gold border all round.
    c.Fill(star.Offset(-0.1f), kGold);
    // The highlight is cut to the shrunken star, so it can't run over the border.
    c.Fill(SdfShape::Circle({-0.18f, 0.22f}, 0.12f).Intersect(star.Offset(-0.1f)),
           Color(1.0f, 0.95f, 0.7f));
  });
  atlas.Add("Star_Background", kIcon, kIcon, [](SpriteCanvas& c) {
    // Has the same centre and radii as the filled star and must keep them: the two are swapped in
    // place by name, and a difference would make the star jump or change size.
    const SdfShape star = SdfShape::Star({0.0f, -0.05f}, 0.98f, 0.45f);
    c.Fill(star, Color(0.0f, 0.08f, 0.14f, 0.55f));
    c.Fill(star.Outline(0.09f).Intersect(star), Color(1.0f, 1.0f, 1.0f, 0.6f));
  });
  atlas.Add("Lock", kIcon, kIcon, [](SpriteCanvas& c) {
    // The box keeps the ring's part above y = 0.2, and the two capsules carry it down as straight
    // legs. Their radius of 0.085 is half the ring's width of 0.17, so the joins don't show.
    const SdfShape shackle = SdfShape::Ring({0.0f, 0.2f}, 0.4f, 0.17f)
                                 .Intersect(SdfShape::Box({0.0f, 0.6f}, {1.0f, 0.4f}))
                                 .Union(SdfShape::Capsule({-0.4f, 0.2f}, {-0.4f, -0.1f}, 0.085f))
                                 .Union(SdfShape::Capsule({0.4f, 0.2f}, {0.4f, -0.1f}, 0.085f));
    const SdfShape body = SdfShape::Box({0.0f, -0.35f}, {0.66f, 0.52f}, 0.16f);
    c.Fill(shackle.Union(body).Translate({0.03f, -0.05f}), kShadow);
    c.Fill(shackle, Color::FromBytes(200, 208, 220));
    // Filled after the shackle: the body's top is at y = 0.17, so it covers the lower ends of the
    // legs.
    c.Fill(body, kGoldEdge);
    c.Fill(body.Offset(-0.08f), kGold);
    c.Fill(
        SdfShape::Circle({0.0f, -0.25f}, 0.13f).Union(SdfShape::Box({0.0f, -0.5f}, {0.05f, 0.18f})),
        Color::FromBytes(110, 60, 10));
  });
  atlas.Add("Meat", kIcon, kIcon, [](SpriteCanvas& c) {
    // The bone starts near the cell's middle, under the meat, and runs to the lower left, where
    // two circles make the knuckle.
    const SdfShape bone = SdfShape::Capsule({-0.15f, -0.15f}, {-0.62f, -0.62f}, 0.11f)
                              .Union(SdfShape::Circle({-0.7f, -0.5f}, 0.14f))
                              .Union(SdfShape::Circle({-0.5f, -0.72f}, 0.14f));
    // Tilted while centred on the origin and moved afterwards, so the tilt can't affect where the
    // meat ends up.
    const SdfShape meat =
        SdfShape::Ellipse({0.0f, 0.0f}, {0.66f, 0.5f}).Rotate(45.0f).Translate({0.22f, 0.22f});
    c.Fill(bone.Union(meat).Translate({0.03f, -0.05f}), kShadow);
    c.Fill(bone, kBone);
    c.Fill(meat, kMeat);
    c.Fill(SdfShape::Ellipse({0.0f, 0.0f}, {0.32f, 0.16f}).Rotate(45.0f).Translate({0.32f, 0.4f}),
           kMeatLight);
  });
  // The tail reaches back 1 unit and the nose forward 0.78, so the drawing is shifted right by
  // 0.15 to balance it: scaled by 1.25, it runs from -1.1 to about 1.13. The fin's tip is then at
  // 0.975, so there is no room for a larger scale.
  atlas.Add("Orca", 2 * kIcon, kIcon, [](SpriteCanvas& c) { Orca(c, {0.15f, 0.0f}, 1.25f); });
  // The drawing functions are passed as they are. Their cells are twice as wide as tall, and the
  // shapes rely on that width.
  atlas.Add("Shark", 2 * kIcon, kIcon, Shark);
  atlas.Add("Dolphin", 2 * kIcon, kIcon, Dolphin);
  atlas.Add("Stingray", 2 * kIcon, kIcon, Stingray);
  atlas.Add("SeaGull", 2 * kIcon, kIcon, SeaGull);
  atlas.Add("Octopus", 2 * kIcon, kIcon, Octopus);
  atlas.Add("ClownFish", 2 * kIcon, kIcon, ClownFish);
  atlas.Add("PufferFish", 2 * kIcon, kIcon, PufferFish);
  atlas.Add("SeaHorse", 2 * kIcon, kIcon, SeaHorse);
  atlas.Add("Turtle", 2 * kIcon, kIcon, Turtle);
  // The end of a run: the orca leaping over a wave under a low sun.
  atlas.Add("GameOver", 2 * kIcon * 2, kIcon * 2, [](SpriteCanvas& c) {
    // The rounded picture area. Sky, sun and water are cut to it so that the corners stay
    // transparent; the orca and bubbles lie well inside and need no cutting.
    const SdfShape frame = SdfShape::Box({}, {1.96f, 0.96f}, 0.3f);
    c.Fill(frame, kSeaLight);
    c.Fill(SdfShape::Circle({1.1f, 0.35f}, 0.35f).Intersect(frame),
           Color::FromBytes(255, 214, 120));
    // The water is painted over the sky and the lower, darker wave over this one; the orca
    // follows, so it stands in front of both.
    c.Fill(Waves(-0.3f, 0.08f, 4.0f, 0.0f).Intersect(frame), kSea);
    c.Fill(Waves(-0.55f, 0.07f, 5.0f, 1.3f).Intersect(frame), Color::FromBytes(22, 84, 130));
    Orca(c, {-0.2f, 0.15f}, 0.75f);
    // Repeats the upper wave's numbers so that the foam runs exactly along its crest; change both
    // together. The box limits the foam to x from -1.1 to 0.7, around the orca.
    c.Fill(Waves(-0.3f, 0.08f, 4.0f, 0.0f)
               .Outline(0.05f)
               .Intersect(frame)
               .Intersect(SdfShape::Box({-0.2f, -0.3f}, {0.9f, 0.3f})),
           kFoam);
    for (const Vector2 bubble : {Vector2(0.7f, -0.5f), Vector2(0.85f, -0.3f), Vector2(-1.3f, -0.6f),
                                 Vector2(-1.45f, -0.35f)}) {
      c.Fill(SdfShape::Ring(bubble, 0.06f, 0.025f), kFoam);
    }
    // Goes last, so the white border covers the cut ends of the sky and waves.
    c.Fill(frame.Outline(0.05f).Intersect(frame), kWhite);
  });
}

// Builds a shaft with a triangular head whose tip is at to. The points must differ, since the
// direction is divided by their distance, and lie more than 0.45 apart, or the shaft would run
// backwards from the head.
SdfShape Arrow(Vector2 from, Vector2 to, float width) {
  const Vector2 d = (to - from) / (to - from).magnitude();
  const Vector2 n{-d.y, d.x};
  // The shaft stops at the head's base, so its round end stays hidden and the tip stays sharp.
  // From (0.75, 0) to (-0.75, 0) the base is (-0.3, 0) and the head's corners are at y = 0.4 and
  // -0.4.
  const Vector2 base = to - d * 0.45f;
  return SdfShape::Capsule(from, base, width)
      .Union(SdfShape::Polygon({to, base + n * 0.4f, base - n * 0.4f}));
}

void AddIcons(engine::SpriteAtlas& atlas) {
  auto icon = [&](const char* name, SdfShape shape) {
    // The shape is moved into the callback, which owns it from then on: painting waits until the
    // icon is first drawn, long after this function's locals are gone.
    atlas.Add(name, kIcon, kIcon, [shape = std::move(shape)](SpriteCanvas& c) { Glyph(c, shape); });
  };
  // The triangle's box is off centre, but its centre of mass is at x = (-0.45 - 0.45 + 0.75) / 3 =
  // -0.05, so it looks centred on a round button. Offset() softens the corners.
  icon("Play", SdfShape::Polygon({{-0.45f, 0.7f}, {0.75f, 0.0f}, {-0.45f, -0.7f}}).Offset(0.06f));
  icon("Pause", SdfShape::Box({-0.32f, 0.0f}, {0.17f, 0.65f}, 0.08f)
                    .Union(SdfShape::Box({0.32f, 0.0f}, {0.17f, 0.65f}, 0.08f)));
  // The door is subtracted last, from roof and walls together. It reaches down to -0.82, past the
  // wall's foot at -0.8, so it is open at the bottom instead of leaving a sliver.
  icon("Home", SdfShape::Polygon({{0.0f, 0.8f}, {0.85f, 0.05f}, {-0.85f, 0.05f}})
                   .Offset(0.04f)
                   .Union(SdfShape::Box({0.0f, -0.35f}, {0.58f, 0.45f}, 0.06f))
                   .Subtract(SdfShape::Box({0.0f, -0.5f}, {0.17f, 0.32f}, 0.05f)));
  // The wedge opens a gap in the ring before the arrowhead is added; subtracting afterwards would
  // cut into the arrowhead too.
  icon("Retry",
       SdfShape::Ring({0.0f, 0.0f}, 0.58f, 0.2f)
           .Subtract(SdfShape::Polygon({{0.0f, 0.0f}, {1.0f, 0.4f}, {1.0f, 1.0f}, {0.2f, 1.0f}}))
           .Union(SdfShape::Polygon({{0.2f, 0.95f}, {0.2f, 0.2f}, {0.85f, 0.58f}}).Rotate(-12.0f)));
  // The handle is the ring's upper half, cut at y = 0.3, exactly where the bag's top edge lies.
  icon("Shop", SdfShape::Box({0.0f, -0.25f}, {0.7f, 0.55f}, 0.12f)
                   .Union(SdfShape::Ring({0.0f, 0.3f}, 0.35f, 0.13f)
                              .Intersect(SdfShape::Box({0.0f, 0.7f}, {1.0f, 0.4f})))
                   .Subtract(SdfShape::Circle({0.0f, -0.2f}, 0.13f)));
  // Shared by both sound icons, so the speaker stays put when one replaces the other.
  const SdfShape speaker = SdfShape::Polygon({{-0.75f, 0.25f},
                                              {-0.4f, 0.25f},
                                              {0.05f, 0.65f},
                                              {0.05f, -0.65f},
                                              {-0.4f, -0.25f},
                                              {-0.75f, -0.25f}});
  // Each box keeps the right-hand side of its ring as a sound wave. The second box also stops at y
  // = 0.5 and -0.5, which shortens the outer arc.
  icon("SoundOn", speaker
                      .Union(SdfShape::Ring({0.05f, 0.0f}, 0.42f, 0.12f)
                                 .Intersect(SdfShape::Box({0.6f, 0.0f}, {0.5f, 1.0f})))
                      .Union(SdfShape::Ring({0.05f, 0.0f}, 0.72f, 0.12f)
                                 .Intersect(SdfShape::Box({0.75f, 0.0f}, {0.6f, 0.5f}))));
  icon("SoundOff", speaker.Union(SdfShape::Capsule({0.35f, 0.3f}, {0.85f, -0.3f}, 0.08f))
                       .Union(SdfShape::Capsule({0.35f, -0.3f}, {0.85f, 0.3f}, 0.08f)));
  // Jaws: two rows of teeth closing, the lower row set half a tooth over so they interlock.
  std::vector<Vector2> upper{{-0.85f, 0.2f}};
  std::vector<Vector2> lower{{-0.85f, -0.2f}};
  for (int i = 0; i < 4; ++i) {
    // Left end of upper tooth i. Four teeth of 0.425 fill the width of 1.7 from -0.85 to 0.85,
    // with tips at -0.6375, -0.2125, 0.2125 and 0.6375.
    const float x = -0.85f + 0.425f * static_cast<float>(i);
    upper.push_back({x + 0.2125f, -0.12f});
    upper.push_back({x + 0.425f, 0.2f});
  }
  for (int i = 0; i < 3; ++i) {
    // Starts half a tooth later, so the three lower tips fall at -0.425, 0 and 0.425, below the
    // gaps between the upper teeth.
    const float x = -0.6375f + 0.425f * static_cast<float>(i);
    lower.push_back({x, -0.2f});
    lower.push_back({x + 0.2125f, 0.12f});
    lower.push_back({x + 0.425f, -0.2f});
  }
  // The teeth were listed from left to right, so the jaw's back edge has to be added from right to
  // left; the other order would make the outline cross itself.
  upper.push_back({0.85f, 0.7f});
  upper.push_back({-0.85f, 0.7f});
  lower.push_back({0.85f, -0.2f});
  lower.push_back({0.85f, -0.7f});
  lower.push_back({-0.85f, -0.7f});
  // Moving the rows 0.08 each way widens the vertical gap between facing edges from 0.08 to 0.24,
  // so they read as separate rows. They still interlock: the upper tips end at -0.04 and the lower
  // at 0.04.
  icon("Bite", SdfShape::Polygon(upper)
                   .Translate({0.0f, 0.08f})
                   .Union(SdfShape::Polygon(lower).Translate({0.0f, -0.08f})));
  // Two figures side by side: the family.
  icon("Help", SdfShape::Circle({-0.35f, 0.35f}, 0.25f)
                   .Union(SdfShape::Box({-0.35f, -0.4f}, {0.38f, 0.38f}, 0.3f))
                   .Union(SdfShape::Circle({0.45f, 0.2f}, 0.19f))
                   .Union(SdfShape::Box({0.45f, -0.45f}, {0.3f, 0.32f}, 0.25f)));
  // Two large circles overlap in a lens about 1.55 wide and 0.8 high. The pupil is added after the
  // hole is cut, since the hole would otherwise remove it.
  icon("View", SdfShape::Circle({0.0f, -0.55f}, 0.95f)
                   .Intersect(SdfShape::Circle({0.0f, 0.55f}, 0.95f))
                   .Subtract(SdfShape::Circle({}, 0.3f))
                   .Union(SdfShape::Circle({}, 0.16f)));
  icon("Back", Arrow({0.75f, 0.0f}, {-0.75f, 0.0f}, 0.13f));
  icon("Close", SdfShape::Capsule({-0.55f, -0.55f}, {0.55f, 0.55f}, 0.14f)
                    .Union(SdfShape::Capsule({-0.55f, 0.55f}, {0.55f, -0.55f}, 0.14f)));
  // The wedge takes away the ring's lower left, leaving a hook that ends at the bottom, where the
  // stem begins.
  icon(
      "Question",
      SdfShape::Ring({0.0f, 0.3f}, 0.36f, 0.18f)
          .Subtract(SdfShape::Polygon({{0.0f, 0.3f}, {-1.0f, 0.1f}, {-1.0f, -1.0f}, {0.3f, -1.0f}}))
          .Union(SdfShape::Capsule({0.05f, -0.07f}, {0.05f, -0.25f}, 0.09f))
          .Union(SdfShape::Circle({0.05f, -0.62f}, 0.12f)));
  icon("Video",
       SdfShape::Box({-0.15f, 0.0f}, {0.55f, 0.45f}, 0.12f)
           .Union(SdfShape::Polygon({{0.35f, 0.0f}, {0.85f, 0.4f}, {0.85f, -0.4f}}))
           .Subtract(SdfShape::Polygon({{-0.35f, 0.22f}, {0.05f, 0.0f}, {-0.35f, -0.22f}})));
  icon("Games", SdfShape::Box({-0.4f, 0.4f}, {0.3f, 0.3f}, 0.1f)
                    .Union(SdfShape::Box({0.4f, 0.4f}, {0.3f, 0.3f}, 0.1f))
                    .Union(SdfShape::Box({-0.4f, -0.4f}, {0.3f, 0.3f}, 0.1f))
                    .Union(SdfShape::Box({0.4f, -0.4f}, {0.3f, 0.3f}, 0.1f)));
  // The eye is a hole, so the button's face shows through it; a white glyph has no second colour
  // to draw it with.
  icon("Kills", SdfShape::Ellipse({0.15f, 0.0f}, {0.55f, 0.35f})
                    .Union(SdfShape::Polygon({{-0.3f, 0.0f}, {-0.85f, 0.45f}, {-0.85f, -0.45f}}))
                    .Subtract(SdfShape::Circle({0.45f, 0.08f}, 0.08f)));
  icon("Boss", SdfShape::Polygon({{-0.8f, -0.5f},
                                  {-0.8f, 0.55f},
                                  {-0.4f, 0.1f},
                                  {0.0f, 0.7f},
                                  {0.4f, 0.1f},
                                  {0.8f, 0.55f},
                                  {0.8f, -0.5f}}));
  // The needle is 0.55 long each way and the ring's inner edge is at 0.63, so it clears the ring
  // at whatever angle it is turned to.
  icon("Adventure",
       SdfShape::Ring({}, 0.7f, 0.14f)
           .Union(SdfShape::Polygon({{0.0f, 0.55f}, {0.18f, 0.0f}, {0.0f, -0.55f}, {-0.18f, 0.0f}})
                      .Rotate(-35.0f)));
  // Two long crossed blades; each short capsule crosses one of them at a right angle near its
  // lower end, as a hilt.
  icon("Battle", SdfShape::Capsule({-0.6f, -0.6f}, {0.6f, 0.6f}, 0.09f)
                     .Union(SdfShape::Capsule({-0.6f, 0.6f}, {0.6f, -0.6f}, 0.09f))
                     .Union(SdfShape::Capsule({-0.55f, -0.2f}, {-0.2f, -0.55f}, 0.08f))
                     .Union(SdfShape::Capsule({0.55f, -0.2f}, {0.2f, -0.55f}, 0.08f)));
  // A heart: two overlapping circles for the top, and a triangle whose upper corners lie almost on
  // the circles' outer edges, so the sides run on without a step.
  icon("Family", SdfShape::Circle({-0.3f, 0.2f}, 0.36f)
                     .Union(SdfShape::Circle({0.3f, 0.2f}, 0.36f))
                     .Union(SdfShape::Polygon({{-0.64f, 0.05f}, {0.64f, 0.05f}, {0.0f, -0.7f}})));
  // What an other-games button shows while its icon cannot be read.
  atlas.Add("AppIcon", kIcon, kIcon, [](SpriteCanvas& c) {
    // Registered directly instead of through icon(), because it brings its own coloured face and
    // is not a white glyph to be tinted.
    const SdfShape face = SdfShape::Box({}, {0.92f, 0.92f}, 0.3f);
    c.Fill(face, kSea);
    c.Fill(SdfShape::Polygon({{-0.3f, 0.45f}, {0.5f, 0.0f}, {-0.3f, -0.45f}}), kWhite);
  });
}

}  // namespace

std::shared_ptr<const engine::SpriteAtlas> GameSprites::Atlas() {
  // A local static is initialised once, on the first call, even if several threads arrive
  // together; later calls get the same atlas.
  static const std::shared_ptr<const engine::SpriteAtlas> atlas = [] {
    auto made = std::make_shared<engine::SpriteAtlas>();
    AddFaces(*made);
    AddBadges(*made);
    AddIcons(*made);
    // The atlas is filled while still modifiable and handed out as const, so callers can't add
    // names to it.
    return std::shared_ptr<const engine::SpriteAtlas>(std::move(made));
  }();
  return atlas;
}

}  // namespace brine
