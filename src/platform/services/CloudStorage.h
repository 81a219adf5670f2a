#pragma once
// Stand-in of the cloud platform's file store: references to paths, resolved against
// Services::backendUrl() at the moment an operation starts.
#include <string>

#include "platform/services/StorageReference.h"

namespace engine {

class CloudStorage {
 public:
  static StorageReference GetReference(const std::string& path = "") {
    return StorageReference(path);
  }
  // Where the store lives under the backend.
  static constexpr const char* kUrlPrefix = "cloud/";
};

}  // namespace engine
