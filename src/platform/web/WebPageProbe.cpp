#include "platform/web/WebPageProbe.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widget.h"
#include "platform/web/WebRunner.h"
#include "platform/web/WebSaveFolder.h"

namespace engine {

void WebPageProbe::Publish(const WebRunner& runner, const WebSaveFolder& saves) {
  const std::string scene = SceneManager::GetActiveSceneName();
  EM_ASM(
      {
        var page = Module.brine || (Module.brine = {});
        page.scene = UTF8ToString($0);
        page.frames = $1;
        page.fps = $2;
        page.saves = $3;
        page.engineMs = $4;
        page.frameEngineMs = $5;
        page.frameGpuMs = $6;
      },
      scene.c_str(), runner.frames(), runner.framesPerSecond(), saves.syncCount(),
      runner.engineMilliseconds(), runner.lastEngineMilliseconds(),
      runner.lastGpuWaitMilliseconds());
}

double WebPageProbe::WidgetCentre(const char* name, bool isY) {
  GameObject* object = GameObject::Find(name);
  Widget* widget = object != nullptr ? object->GetComponent<Widget>() : nullptr;
  if (widget == nullptr || !widget->isShown()) return -1.0;
  const Vector2 centre = widget->screenRect().center();
  // The drawing buffer may be smaller than the device's pixels (a render scale below 1).
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const Vector2 screen = UISystem::Get().screenSize();
  if (!(screen.x > 0.0f)) return -1.0;
  const double cssPerPixel = cssWidth / screen.x;
  if (!isY) return centre.x * cssPerPixel;
  return (screen.y - centre.y) * cssPerPixel;
}

}  // namespace engine

extern "C" {

// The centre of the shown widget called name in CSS pixels from the page's top-left corner;
// -1 for both when no such widget is shown.
EMSCRIPTEN_KEEPALIVE double brine_web_widget_x(const char* name) {
  return engine::WebPageProbe::WidgetCentre(name, false);
}

EMSCRIPTEN_KEEPALIVE double brine_web_widget_y(const char* name) {
  return engine::WebPageProbe::WidgetCentre(name, true);
}

// One coordinate (axis 0, 1, 2: x, y, z) of the world position of the object called name;
// NaN when there is none.
EMSCRIPTEN_KEEPALIVE double brine_web_object_position(const char* name, int axis) {
  engine::GameObject* object = engine::GameObject::Find(name);
  if (object == nullptr || axis < 0 || axis > 2) return __builtin_nan("");
  const engine::Vector3 position = object->transform()->position();
  return axis == 0 ? position.x : axis == 1 ? position.y : position.z;
}

EMSCRIPTEN_KEEPALIVE int brine_web_pref_int(const char* key) {
  return engine::PlayerPrefs::GetInt(key);
}

EMSCRIPTEN_KEEPALIVE void brine_web_set_pref_int(const char* key, int value) {
  engine::PlayerPrefs::SetInt(key, value);
}

}  // extern "C"
