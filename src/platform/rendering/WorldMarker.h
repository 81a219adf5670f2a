#pragma once
// A flat ring over its object, for views from above: in the top view a creature is a few pixels
// of colour on the sea, and a ring in the kind's colour (prey, predator) makes it a target a
// player can pick out. Contract:
// - Drawn by the drawing back end (GlWorldSprites) for every camera whose forward points at
//   least minimumCameraPitch degrees below the horizon, and by no other: the chase view stays
//   clean. Headless nothing draws it.
// - The ring lies level, radius metres round the object's position lifted by height, in color.
// - drawnMarkers() lists the enabled markers of active objects, in enabling order. Pure
//   presentation: no game rule reads a marker.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

class WorldMarker : public Component {
 public:
  WorldMarker() = default;
  // A copy (Instantiate) takes the settings and joins the list when it is enabled.
  WorldMarker(const WorldMarker& other);
  ~WorldMarker() override;

  Color color = Color::white;
  // Metres.
  float radius = 1.5f;
  // Metres above the object's position.
  float height = 1.0f;
  // Degrees below the horizon.
  float minimumCameraPitch = 50.0f;

  static std::vector<WorldMarker*> drawnMarkers();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Register();
  void Unregister();

  bool isRegistered_ = false;
};

}  // namespace engine
