#pragma once
// The answer interface of the shared-preferences helper: the keys and values of the older
// preference file, matched by index. Called exactly once per fetch, on the main thread.
#include <string>
#include <vector>

namespace engine {

class SharedPrefsHelperCallback {
 public:
  virtual ~SharedPrefsHelperCallback() = default;
  // keys and values have equal length; values are texts as the older save wrote them.
  virtual void onFetchedKeys(const std::vector<std::string>& keys,
                             const std::vector<std::string>& values) = 0;
};

}  // namespace engine
