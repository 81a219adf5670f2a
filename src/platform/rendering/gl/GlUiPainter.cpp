#include "platform/rendering/gl/GlUiPainter.h"

#include "platform/rendering/gl/GlApi.h"
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/image/Texture2D.h"
#include "platform/rendering/gl/GlProgram.h"
#include "platform/ui/HealthBar.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Radar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widget.h"

namespace engine {

namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uIsCoverage;
out vec4 outColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  outColor = vColor * (uIsCoverage ? vec4(1.0, 1.0, 1.0, texel.r) : texel);
}
)";

ImU32 ToImColor(Color color) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
             std::clamp(color.b, 0.0f, 1.0f), std::clamp(color.a, 0.0f, 1.0f)));
}

// Screen rect (origin bottom-left, UI screen pixels) to ImGui's top-left viewport pixels.
struct PixelRect {
  ImVec2 min;
  ImVec2 max;
};

// Rounded and friendly, the game's look; Debian's fonts-comfortaa installs it. Without the file
// the built-in font stands in.
const char* const kFontFiles[] = {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"};
// Pixel sizes the font is rasterised at for the 1280 x 720 design; a label draws with the nearest
// at or above its size, so text is only ever scaled down a little. A larger viewport multiplies
// them by its scale, rounded up to a step.
const float kFontSizes[] = {20.0f, 34.0f, 60.0f, 120.0f};
const float kDesignWidth = 1280.0f;
const float kDesignHeight = 720.0f;
const float kFontScaleStep = 0.5f;
// A font this much under a label's size still draws it sharp enough.
const float kFontSizeSlack = 0.9f;

// The atlas never shrinks below the design's sizes: small windows keep today's small atlas. A
// step covers scales up to a tenth over it, so a window dragged a little wider keeps its fonts.
float FontScaleFor(int viewportWidth, int viewportHeight) {
  const float scale = std::min(static_cast<float>(viewportWidth) / kDesignWidth,
                               static_cast<float>(viewportHeight) / kDesignHeight);
  const float steps = std::ceil(scale * kFontSizeSlack / kFontScaleStep - 1e-4f);
  return std::max(1.0f, steps * kFontScaleStep);
}

ImTextureID ToTextureId(GLuint texture) {
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
}

GLuint Upload(const Texture2D& image, GLuint texture) {
  if (texture == 0) glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image.pixels().data());
  return texture;
}

}  // namespace

struct GlUiPainter::State {
  // A GL copy of an image the UI shows; dropped once its owner is gone.
  struct UploadedImage {
    std::weak_ptr<const void> owner;
    uint64_t revision = 0;
    GLuint texture = 0;
  };

  ImGuiContext* context = nullptr;
  GlProgram program;
  int projectionLocation = -1;
  int coverageLocation = -1;
  GLuint fontTexture = 0;
  // Font textures made and not yet deleted; more than one means a rebuild leaked the old one.
  int liveFontTextures = 0;
  // The scale the atlas was built for; 0 before the first build.
  float fontScale = 0.0f;
  // Empty: no font file, ImGui's built-in font, which no scale changes.
  std::string fontFile;
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  bool isReady = false;
  int paintedCount = 0;
  int paintedOverlayCount = 0;
  // Viewport pixels per UI screen pixel, and the viewport height for the y flip.
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float viewportHeight = 0.0f;
  std::map<const void*, UploadedImage> images;
  // Sprite names already reported as unknown, so the log says it once per name.
  std::set<std::string> unknownNames;
  // Ascending pixel size; empty: ImGui's built-in font.
  std::vector<ImFont*> fonts;

  void FindFontFile();
  void LoadFonts(ImGuiIO& io, float scale);
  void UploadFontTexture(ImGuiIO& io);
  void DeleteFontTexture();
  void FitFonts(ImGuiIO& io, int viewportWidth, int viewportHeight);
  ImFont* FontFor(float pixelSize) const;

  GLuint TextureOf(const std::shared_ptr<const void>& owner, const Texture2D& image);
  GLuint AtlasTexture(const std::shared_ptr<const SpriteAtlas>& atlas);
  void PruneImages();
  PixelRect ToPixels(const UIRect& rect) const;
  void PaintSprite(ImDrawList& list, const Sprite& sprite);
  void PaintPanel(ImDrawList& list, const Panel& panel);
  void PaintWidget(ImDrawList& list, const Widget& widget);
  void PaintLabel(ImDrawList& list, const Label& label);
  void PaintJoystick(ImDrawList& list, const Joystick& joystick);
  void PaintHealthBar(ImDrawList& list, const HealthBar& bar);
  void PaintRadar(ImDrawList& list, const Radar& radar);
  ImVec2 ToPixels(Vector2 point) const;
  void RenderDrawData(const ImDrawData& data, int width, int height);
};

PixelRect GlUiPainter::State::ToPixels(const UIRect& rect) const {
  return {ImVec2(rect.x * scaleX, viewportHeight - (rect.y + rect.height) * scaleY),
          ImVec2((rect.x + rect.width) * scaleX, viewportHeight - rect.y * scaleY)};
}

void GlUiPainter::State::FindFontFile() {
  for (const char* file : kFontFiles) {
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
      fontFile = file;
      return;
    }
  }
  Log::Write("UI: no font file found (install fonts-comfortaa); text uses the built-in font");
}

void GlUiPainter::State::LoadFonts(ImGuiIO& io, float scale) {
  io.Fonts->Clear();
  // The texture ends where the glyphs do: rounded up to a power of two, the 1280 x 720 one
  // would be 2048 rows high for 1476 used.
  io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  fonts.clear();
  fontScale = scale;
  if (fontFile.empty()) return;
  for (float baseSize : kFontSizes) {
    const float size = std::round(baseSize * scale);
    ImFontConfig config;
    // Large glyphs need no horizontal oversampling to stay crisp, and it keeps the atlas small.
    config.OversampleH = size > 40.0f ? 1 : 2;
    if (ImFont* font = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), size, &config)) {
      fonts.push_back(font);
    }
  }
}

void GlUiPainter::State::UploadFontTexture(ImGuiIO& io) {
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  // One byte of coverage a texel, a quarter of RGBA: the 4K atlas is 4096 x 4096.
  io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  glGenTextures(1, &fontTexture);
  ++liveFontTextures;
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  io.Fonts->SetTexID(ToTextureId(fontTexture));
  // The GL copy is all that draws; the CPU pixels of a 4K atlas are megabytes. The font file's
  // bytes, a copy for each size, only built the glyphs (a new scale loads the file again).
  io.Fonts->ClearTexData();
  io.Fonts->ClearInputData();
  Log::Write("UI: font atlas " + std::to_string(width) + " x " + std::to_string(height) +
             " at scale " + std::to_string(fontScale));
}

void GlUiPainter::State::DeleteFontTexture() {
  if (fontTexture == 0) return;
  glDeleteTextures(1, &fontTexture);
  fontTexture = 0;
  --liveFontTextures;
}

void GlUiPainter::State::FitFonts(ImGuiIO& io, int viewportWidth, int viewportHeight) {
  if (fontFile.empty()) return;
  const float scale = FontScaleFor(viewportWidth, viewportHeight);
  if (scale == fontScale) return;
  LoadFonts(io, scale);
  DeleteFontTexture();
  UploadFontTexture(io);
}

ImFont* GlUiPainter::State::FontFor(float pixelSize) const {
  // The atlas's own default font: the current font is unset outside a frame.
  if (fonts.empty()) return ImGui::GetIO().Fonts->Fonts[0];
  for (ImFont* font : fonts) {
    if (font->FontSize >= pixelSize * kFontSizeSlack) return font;
  }
  return fonts.back();
}

void GlUiPainter::State::PaintLabel(ImDrawList& list, const Label& label) {
  if (label.text.empty()) return;
  PixelRect rect = ToPixels(label.drawRect());
  float pixelSize = label.fontSize * label.screenScale().y * label.pressScale() * scaleY;
  if (!(pixelSize >= 1.0f)) return;
  ImFont* font = FontFor(pixelSize);
  const Color finalColor = label.finalColor();
  ImU32 color = ToImColor(finalColor);
  // A soft drop shadow keeps white text readable on the bright sky as on the sea.
  ImU32 shadow = ToImColor(Color(0.0f, 0.05f, 0.1f, finalColor.a * 0.55f));
  const float shadowOffset = std::max(1.0f, pixelSize * 0.05f);
  int lineCount = 1 + static_cast<int>(std::count(label.text.begin(), label.text.end(), '\n'));
  float y = (rect.min.y + rect.max.y - pixelSize * static_cast<float>(lineCount)) * 0.5f;
  const char* begin = label.text.c_str();
  const char* textEnd = begin + label.text.size();
  while (begin <= textEnd) {
    const char* end = std::find(begin, textEnd, '\n');
    float width = font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, begin, end).x;
    float x = rect.min.x;
    if (label.alignment == TextAlignment::kCenter) x = (rect.min.x + rect.max.x - width) * 0.5f;
    if (label.alignment == TextAlignment::kRight) x = rect.max.x - width;
    list.AddText(font, pixelSize, ImVec2(x + shadowOffset, y + shadowOffset), shadow, begin, end);
    list.AddText(font, pixelSize, ImVec2(x, y), color, begin, end);
    y += pixelSize;
    begin = end + 1;
  }
}

void GlUiPainter::State::PaintJoystick(ImDrawList& list, const Joystick& joystick) {
  PixelRect rect = ToPixels(joystick.drawRect());
  ImVec2 center((rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f);
  const Vector2 scale = joystick.screenScale();
  const float pixelsPerUnit = std::min(std::abs(scale.x) * scaleX, std::abs(scale.y) * scaleY);
  const float radius = joystick.baseRadius() * pixelsPerUnit;
  Color color = joystick.finalColor();
  // The base is a faint disc with a rim so the scene stays visible under the thumb.
  list.AddCircleFilled(center, radius, ToImColor(color.WithAlpha(color.a * 0.25f)), 48);
  list.AddCircle(center, radius - 1.5f, ToImColor(color.WithAlpha(color.a * 0.6f)), 48, 3.0f);
  const Vector2 offset = joystick.knobOffset() * pixelsPerUnit;
  ImVec2 knob(center.x + offset.x, center.y - offset.y);
  list.AddCircleFilled(knob, radius * joystick.knobRadius,
                       ToImColor(color.WithAlpha(color.a * 0.85f)), 32);
}

void GlUiPainter::State::PaintHealthBar(ImDrawList& list, const HealthBar& bar) {
  PixelRect back = ToPixels(bar.backgroundRect());
  list.AddRectFilled(back.min, back.max, ToImColor(bar.backgroundColor));
  if (bar.fraction() > 0.0f) {
    PixelRect fill = ToPixels(bar.fillRect());
    list.AddRectFilled(fill.min, fill.max, ToImColor(bar.color()));
  }
  ++paintedOverlayCount;
}

ImVec2 GlUiPainter::State::ToPixels(Vector2 point) const {
  return ImVec2(point.x * scaleX, viewportHeight - point.y * scaleY);
}

void GlUiPainter::State::PaintRadar(ImDrawList& list, const Radar& radar) {
  const ImVec2 centre = ToPixels(radar.screenCentre());
  const float radius = radar.screenRadius * radar.sizeScale() * scaleY;
  list.AddCircleFilled(centre, radius, ToImColor(radar.backgroundColor), 48);
  const ImU32 lines = ToImColor(radar.ownerColor.WithAlpha(0.35f));
  list.AddCircle(centre, radius, ToImColor(radar.ownerColor.WithAlpha(0.7f)), 48, 2.0f);
  list.AddCircle(centre, radius * 0.5f, lines, 32, 1.0f);
  list.AddLine(ImVec2(centre.x - radius, centre.y), ImVec2(centre.x + radius, centre.y), lines);
  list.AddLine(ImVec2(centre.x, centre.y - radius), ImVec2(centre.x, centre.y + radius), lines);
  const float dotRadius = std::max(1.0f, radar.dotRadius * radar.sizeScale() * scaleY);
  for (const RadarDot& dot : radar.dots()) {
    const ImVec2 at = ToPixels(radar.ToScreen(dot.position));
    const float size = dotRadius * dot.scale;
    list.AddCircleFilled(at, size + 1.0f, IM_COL32(0, 0, 0, 140), 16);
    list.AddCircleFilled(at, size, ToImColor(dot.color), 16);
  }
  // The owner is an arrow at the centre pointing the way it swims (up on the radar).
  const float arrow = dotRadius * 2.2f;
  list.AddTriangleFilled(ImVec2(centre.x, centre.y - arrow * 1.3f),
                         ImVec2(centre.x - arrow, centre.y + arrow),
                         ImVec2(centre.x + arrow, centre.y + arrow), ToImColor(radar.ownerColor));
  ++paintedOverlayCount;
}

GLuint GlUiPainter::State::TextureOf(const std::shared_ptr<const void>& owner,
                                     const Texture2D& image) {
  UploadedImage& entry = images[owner.get()];
  // The address may be reused by a new image once the old one is gone.
  const bool isStale = entry.owner.expired() || entry.owner.lock() != owner;
  if (entry.texture == 0 || isStale || entry.revision != image.revision()) {
    entry.texture = Upload(image, entry.texture);
    entry.owner = owner;
    entry.revision = image.revision();
  }
  return entry.texture;
}

GLuint GlUiPainter::State::AtlasTexture(const std::shared_ptr<const SpriteAtlas>& atlas) {
  UploadedImage& entry = images[atlas.get()];
  const bool isStale = entry.owner.expired() || entry.owner.lock() != atlas;
  const auto version = static_cast<uint64_t>(atlas->version());
  if (entry.texture == 0 || isStale || entry.revision != version) {
    entry.texture = Upload(atlas->texture(), entry.texture);
    entry.owner = atlas;
    entry.revision = version;
    // The GL copy is what draws: the game's atlas is megabytes, and another painter (a later
    // engine's) has the atlas paint it again.
    atlas->ReleasePixels();
  }
  return entry.texture;
}

void GlUiPainter::State::PruneImages() {
  for (auto it = images.begin(); it != images.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = images.erase(it);
    } else {
      ++it;
    }
  }
}

void GlUiPainter::State::PaintPanel(ImDrawList& list, const Panel& panel) {
  Color backdrop = panel.backdropColor;
  backdrop.a *= panel.finalColor().a;
  if (!(backdrop.a > 0.0f)) return;
  PixelRect rect = ToPixels(panel.drawRect());
  list.AddRectFilled(rect.min, rect.max, ToImColor(backdrop));
}

void GlUiPainter::State::PaintSprite(ImDrawList& list, const Sprite& sprite) {
  PixelRect rect = ToPixels(sprite.drawRect());
  const float fill = sprite.fillAmount();
  const ImU32 color = ToImColor(sprite.finalColor());
  if (sprite.texture && sprite.texture->width() > 0 && sprite.texture->height() > 0) {
    const GLuint texture = TextureOf(sprite.texture, *sprite.texture);
    rect.max.x = rect.min.x + (rect.max.x - rect.min.x) * fill;
    list.AddImage(ToTextureId(texture), rect.min, rect.max, ImVec2(0, 0), ImVec2(fill, 1), color);
    return;
  }
  const UIRoot* root = sprite.root();
  const SpriteCell* cell = sprite.cell();
  if (cell == nullptr) {
    if (root && root->spriteAtlas && unknownNames.insert(sprite.spriteName).second) {
      Log::Write("UI: sprite name '" + sprite.spriteName +
                 "' is not in the sprite atlas; drawn as a plain fill");
    }
    rect.max.x = rect.min.x + (rect.max.x - rect.min.x) * fill;
    list.AddRectFilled(rect.min, rect.max, color);
    return;
  }
  // The atlas lives as long as its root's shared pointer, which keeps the cache honest.
  const GLuint texture = AtlasTexture(root->spriteAtlas);
  // The painted texture's size (SpriteAtlas::texture), known without its pixels.
  const float w = static_cast<float>(SpriteAtlas::kWidth);
  const float h = static_cast<float>(std::max(root->spriteAtlas->height(), 1));
  // Half a texel in from the cell's edge, so filtering never reads the neighbour's padding.
  const float u0 = (static_cast<float>(cell->x) + 0.5f) / w;
  const float v0 = (static_cast<float>(cell->y) + 0.5f) / h;
  const float u1 = (static_cast<float>(cell->x + cell->width) - 0.5f) / w;
  const float v1 = (static_cast<float>(cell->y + cell->height) - 0.5f) / h;
  const ImTextureID id = ToTextureId(texture);
  if (cell->border <= 0.0f) {
    rect.max.x = rect.min.x + (rect.max.x - rect.min.x) * fill;
    list.AddImage(id, rect.min, rect.max, ImVec2(u0, v0), ImVec2(u0 + (u1 - u0) * fill, v1), color);
    return;
  }
  rect.max.x = rect.min.x + (rect.max.x - rect.min.x) * fill;
  // Nine slices: the border keeps its size in UI units, shrunk only when the rect is too small.
  const Vector2 scale = sprite.screenScale() * sprite.pressScale();
  const float width = rect.max.x - rect.min.x;
  const float height = rect.max.y - rect.min.y;
  const float border =
      std::min({cell->border * std::abs(scale.x) * scaleX,
                cell->border * std::abs(scale.y) * scaleY, width * 0.5f, height * 0.5f});
  const float bu = cell->border / w;
  const float bv = cell->border / h;
  const float xs[4] = {rect.min.x, rect.min.x + border, rect.max.x - border, rect.max.x};
  const float ys[4] = {rect.min.y, rect.min.y + border, rect.max.y - border, rect.max.y};
  const float us[4] = {u0, u0 + bu, u1 - bu, u1};
  const float vs[4] = {v0, v0 + bv, v1 - bv, v1};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
      list.AddImage(id, ImVec2(xs[column], ys[row]), ImVec2(xs[column + 1], ys[row + 1]),
                    ImVec2(us[column], vs[row]), ImVec2(us[column + 1], vs[row + 1]), color);
    }
  }
}

void GlUiPainter::State::PaintWidget(ImDrawList& list, const Widget& widget) {
  if (const auto* joystick = dynamic_cast<const Joystick*>(&widget)) {
    PaintJoystick(list, *joystick);
  } else if (const auto* label = dynamic_cast<const Label*>(&widget)) {
    PaintLabel(list, *label);
  } else if (const auto* sprite = dynamic_cast<const Sprite*>(&widget)) {
    PaintSprite(list, *sprite);
  } else if (const auto* panel = dynamic_cast<const Panel*>(&widget)) {
    PaintPanel(list, *panel);
  } else if (dynamic_cast<const ProgressBar*>(&widget) != nullptr) {
    PixelRect rect = ToPixels(widget.drawRect());
    const float rounding = std::min(8.0f * scaleY, (rect.max.y - rect.min.y) * 0.5f);
    list.AddRectFilled(rect.min, rect.max, ToImColor(widget.finalColor()), rounding);
  } else {
    return;
  }
  ++paintedCount;
}

void GlUiPainter::State::RenderDrawData(const ImDrawData& data, int width, int height) {
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  // Top-left origin, y down, as ImGui lays out.
  const float l = data.DisplayPos.x;
  const float r = data.DisplayPos.x + data.DisplaySize.x;
  const float t = data.DisplayPos.y;
  const float b = data.DisplayPos.y + data.DisplaySize.y;
  const float projection[16] = {
      2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
      (t + b) / (b - t), 0, 1};
  program.Use();
  glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, projection);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER,
                 list->VtxBuffer.Size * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 list->IdxBuffer.Size * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& command : list->CmdBuffer) {
      if (command.UserCallback != nullptr) continue;
      ImVec4 clip = command.ClipRect;
      if (clip.z <= clip.x || clip.w <= clip.y) continue;
      glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(static_cast<float>(height) - clip.w),
                static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
      const auto texture = static_cast<GLuint>(reinterpret_cast<intptr_t>(command.GetTexID()));
      glBindTexture(GL_TEXTURE_2D, texture);
      glUniform1i(coverageLocation, texture == fontTexture ? 1 : 0);
      // No ImGuiBackendFlags_RendererHasVtxOffset is claimed, so VtxOffset is always 0 and the
      // plain draw does; WebGL 2 has no base-vertex draw.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount),
                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(command.IdxOffset * sizeof(ImDrawIdx)));
    }
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

GlUiPainter::GlUiPainter() : state_(std::make_unique<State>()) {}

GlUiPainter::~GlUiPainter() {
  State& s = *state_;
  s.DeleteFontTexture();
  for (auto& [key, image] : s.images) glDeleteTextures(1, &image.texture);
  if (s.vertexArray != 0) glDeleteVertexArrays(1, &s.vertexArray);
  if (s.vertexBuffer != 0) glDeleteBuffers(1, &s.vertexBuffer);
  if (s.indexBuffer != 0) glDeleteBuffers(1, &s.indexBuffer);
  if (s.context != nullptr) ImGui::DestroyContext(s.context);
}

bool GlUiPainter::Init() {
  State& s = *state_;
  if (s.isReady) return true;
  if (!s.program.Build("ui", kVertexShader, kFragmentShader)) return false;
  s.projectionLocation = s.program.UniformLocation("uProjection");
  s.coverageLocation = s.program.UniformLocation("uIsCoverage");
  s.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(s.context);
  ImGuiIO& io = ImGui::GetIO();
  // The game keeps no ImGui windows, so there is nothing to remember between runs.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  s.FindFontFile();
  s.LoadFonts(io, 1.0f);
  s.UploadFontTexture(io);

  glGenVertexArrays(1, &s.vertexArray);
  glGenBuffers(1, &s.vertexBuffer);
  glGenBuffers(1, &s.indexBuffer);
  glBindVertexArray(s.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  const GLsizei stride = sizeof(ImDrawVert);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  s.isReady = true;
  return true;
}

void GlUiPainter::Paint(int viewportWidth, int viewportHeight) {
  State& s = *state_;
  s.paintedCount = 0;
  s.paintedOverlayCount = 0;
  if (!s.isReady || viewportWidth < 1 || viewportHeight < 1) return;
  UISystem& ui = UISystem::Get();
  Vector2 screen = ui.screenSize();
  s.scaleX = static_cast<float>(viewportWidth) / screen.x;
  s.scaleY = static_cast<float>(viewportHeight) / screen.y;
  s.viewportHeight = static_cast<float>(viewportHeight);

  ImGui::SetCurrentContext(s.context);
  ImGuiIO& io = ImGui::GetIO();
  s.FitFonts(io, viewportWidth, viewportHeight);
  io.DisplaySize = ImVec2(static_cast<float>(viewportWidth), static_cast<float>(viewportHeight));
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  // Bars float in the scene, so the screen's own widgets cover them.
  for (const HealthBar* bar : HealthBar::drawnBars()) s.PaintHealthBar(list, *bar);
  for (const Widget* widget : ui.DrawList()) s.PaintWidget(list, *widget);
  for (const Radar* radar : Radar::drawnRadars()) s.PaintRadar(list, *radar);
  ImGui::Render();
  s.RenderDrawData(*ImGui::GetDrawData(), viewportWidth, viewportHeight);
  s.PruneImages();
}

int GlUiPainter::paintedWidgetCount() const { return state_->paintedCount; }

int GlUiPainter::paintedOverlayCount() const { return state_->paintedOverlayCount; }

float GlUiPainter::FontSizeFor(float pixelSize) const {
  if (!state_->isReady) return 0.0f;
  ImGui::SetCurrentContext(state_->context);
  return state_->FontFor(pixelSize)->FontSize;
}

std::vector<float> GlUiPainter::fontSizes() const {
  std::vector<float> sizes;
  for (const ImFont* font : state_->fonts) sizes.push_back(font->FontSize);
  return sizes;
}

int GlUiPainter::liveFontTextureCount() const { return state_->liveFontTextures; }

}  // namespace engine
