#pragma once
// The DOS function call, over POSIX. Drive C: is the Unix root.

#include <cstdint>

struct DosRegisters {
  std::uint8_t ah = 0;   // function number
  std::uint8_t al = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  const char* path = nullptr;  // DS:DX for functions taking a path
  void* buffer = nullptr;      // DS:DX or DS:SI for functions filling a buffer
  std::uint16_t ax = 0;        // result
  bool carry = false;          // set on failure, with the error code in ax
};

void DOS3Call(DosRegisters& registers);
