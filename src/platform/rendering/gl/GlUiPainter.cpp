#include "platform/rendering/gl/GlUiPainter.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/rendering/gl/GlProgram.h"
#include "platform/ui/HealthBar.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Radar.h"
#include "platform/ui/Sprite.h"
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
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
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

}  // namespace

struct GlUiPainter::State {
  ImGuiContext* context = nullptr;
  GlProgram program;
  int projectionLocation = -1;
  GLuint fontTexture = 0;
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

  PixelRect ToPixels(const UIRect& rect) const;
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

void GlUiPainter::State::PaintLabel(ImDrawList& list, const Label& label) {
  if (label.text.empty()) return;
  PixelRect rect = ToPixels(label.screenRect());
  float pixelSize = label.fontSize * label.screenScale().y * scaleY;
  if (!(pixelSize >= 1.0f)) return;
  ImFont* font = ImGui::GetFont();
  ImU32 color = ToImColor(label.finalColor());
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
    list.AddText(font, pixelSize, ImVec2(x, y), color, begin, end);
    y += pixelSize;
    begin = end + 1;
  }
}

void GlUiPainter::State::PaintJoystick(ImDrawList& list, const Joystick& joystick) {
  PixelRect rect = ToPixels(joystick.screenRect());
  ImVec2 center((rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f);
  float radius = joystick.radius > 0.0f
                     ? joystick.radius * joystick.screenScale().x * scaleX
                     : std::min(rect.max.x - rect.min.x, rect.max.y - rect.min.y) * 0.5f;
  Color color = joystick.finalColor();
  // The base is a faint disc so the scene stays visible under the thumb.
  list.AddCircleFilled(center, radius, ToImColor(color.WithAlpha(color.a * 0.35f)));
  Vector2 axis = joystick.axis();
  ImVec2 knob(center.x + axis.x * radius, center.y - axis.y * radius);
  list.AddCircleFilled(knob, radius * 0.45f, ToImColor(color));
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
  const float radius = radar.screenRadius * scaleY;
  list.AddCircleFilled(centre, radius, ToImColor(radar.backgroundColor), 48);
  const float dotRadius = std::max(1.0f, radar.dotRadius * scaleY);
  list.AddCircleFilled(centre, dotRadius, ToImColor(radar.ownerColor));
  for (const RadarDot& dot : radar.dots()) {
    list.AddCircleFilled(ToPixels(radar.ToScreen(dot.position)), dotRadius, ToImColor(dot.color));
  }
  ++paintedOverlayCount;
}

void GlUiPainter::State::PaintWidget(ImDrawList& list, const Widget& widget) {
  if (const auto* joystick = dynamic_cast<const Joystick*>(&widget)) {
    PaintJoystick(list, *joystick);
  } else if (const auto* label = dynamic_cast<const Label*>(&widget)) {
    PaintLabel(list, *label);
  } else if (const auto* sprite = dynamic_cast<const Sprite*>(&widget)) {
    PixelRect rect = ToPixels(sprite->screenRect());
    rect.max.x = rect.min.x + (rect.max.x - rect.min.x) * sprite->fillAmount();
    list.AddRectFilled(rect.min, rect.max, ToImColor(sprite->finalColor()));
  } else if (dynamic_cast<const ProgressBar*>(&widget) != nullptr) {
    PixelRect rect = ToPixels(widget.screenRect());
    list.AddRectFilled(rect.min, rect.max, ToImColor(widget.finalColor()));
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
      glBindTexture(GL_TEXTURE_2D,
                    static_cast<GLuint>(reinterpret_cast<intptr_t>(command.GetTexID())));
      glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(command.IdxOffset * sizeof(ImDrawIdx)),
                               static_cast<GLint>(command.VtxOffset));
    }
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

GlUiPainter::GlUiPainter() : state_(std::make_unique<State>()) {}

GlUiPainter::~GlUiPainter() {
  State& s = *state_;
  if (s.fontTexture != 0) glDeleteTextures(1, &s.fontTexture);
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
  s.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(s.context);
  ImGuiIO& io = ImGui::GetIO();
  // The game keeps no ImGui windows, so there is nothing to remember between runs.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  glGenTextures(1, &s.fontTexture);
  glBindTexture(GL_TEXTURE_2D, s.fontTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(s.fontTexture)));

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
}

int GlUiPainter::paintedWidgetCount() const { return state_->paintedCount; }

int GlUiPainter::paintedOverlayCount() const { return state_->paintedOverlayCount; }

}  // namespace engine
