#pragma once
// Scenes registered by name with a builder function that creates their objects, as a scene file
// would. A load may hand its builder settings (the run a gameplay scene is to play): what the
// caller passed to LoadScene, empty when it passed none; a builder registered without a
// parameter ignores them. LoadScene takes effect at the end of the current frame (or at the start
// of the next one when asked between frames): every object not kept with DontDestroyOnLoad is
// destroyed (their OnDestroy runs), the new scene becomes active and its builder runs;
// Awake/OnEnable of what the builder made run after it returns. Registrations belong to the current
// engine and end with it.
#include <any>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SceneManager {
 public:
  using Builder = std::function<void(const std::any& settings)>;

  // A second registration under a name replaces the first.
  static void RegisterScene(const std::string& name, Builder builder);
  // A builder that needs nothing from its load.
  static void RegisterScene(const std::string& name, std::function<void()> builder);
  static bool HasScene(const std::string& name);
  // A copy of the builder registered under name (to wrap it); empty when there is none.
  static Builder BuilderOf(const std::string& name);
  static std::vector<std::string> RegisteredSceneNames();
  // Unknown names log and change nothing. The last request of a frame wins, with its settings.
  static void LoadScene(const std::string& name, std::any settings = {});
  // Empty before the first load.
  static const std::string& GetActiveSceneName();

 private:
  friend class Engine;
  static const Builder* FindBuilder(const std::string& name);
};

}  // namespace engine
