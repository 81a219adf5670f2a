/*
 * Names the broken property on stderr first, since abort gives no reason.
 */
#include "support/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void FuzzCheck::That(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: property broken: %s\n", what);
  std::abort();
}

}  // namespace fuzz
