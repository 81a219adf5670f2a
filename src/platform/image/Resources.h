#pragma once
// The game's built-in resources: texts and images shipped inside the program, registered in code
// by name before they are loaded ("MoreGames", "MoreGames/<app name>"). Names are paths with '/'
// between folders. Main thread only; registering a name again replaces the resource.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

class Resources {
 public:
  struct NamedTexture {
    // The name inside the folder ("Orca" for "MoreGames/Orca").
    std::string name;
    std::shared_ptr<Texture2D> texture;
  };

  static void RegisterText(const std::string& name, std::string text);
  static void RegisterTexture(const std::string& name, std::shared_ptr<Texture2D> texture);

  // Nothing when no text is registered under name.
  static std::optional<std::string> LoadText(const std::string& name);
  // Null when no image is registered under name.
  static std::shared_ptr<Texture2D> LoadTexture(const std::string& name);
  // The images directly inside folder (not in its subfolders), sorted by name.
  static std::vector<NamedTexture> LoadAllTextures(const std::string& folder);

  // Forgets every registration (tests).
  static void Clear();
};

}  // namespace engine
