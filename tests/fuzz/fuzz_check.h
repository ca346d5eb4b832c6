#pragma once
// A broken promise ends the run where the fuzzer and the sanitizers see it.

#include <cstdio>
#include <cstdlib>

inline void check(bool kept, const char* promise) {
  if (kept) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}
