#pragma once
// What the page tells its scripts about the game: Module.brine in the page holds the active
// scene, the frames run, the frame rate, the engine's milliseconds per frame (frameEngineMs: the
// last frame's alone; frameGpuMs: its wait for the GPU process, with ?timegpu=1) and the write-backs of the save, updated every frame,
// and a few functions the page's test calls through ccall:
//   brine_web_widget_x(name), brine_web_widget_y(name)   the centre of the shown widget called
//                                   name in CSS pixels from the top-left corner, -1 when none is;
//   brine_web_object_position(name, axis)   x, y or z (axis 0, 1, 2) of the object's world
//                                   position, NaN when there is no such object;
//   brine_web_pref_int(key)         a stored integer;
//   brine_web_set_pref_int(key, v)  stores one, as the game's own writes do.
// Anyone can change a page's IndexedDB from its console anyway, so the setter gives away
// nothing a browser did not already.
namespace engine {

class WebRunner;
class WebSaveFolder;

class WebPageProbe {
 public:
  static void Publish(const WebRunner& runner, const WebSaveFolder& saves);
  // One coordinate of the widget's centre (see brine_web_widget_x).
  static double WidgetCentre(const char* name, bool isY);
};

}  // namespace engine
