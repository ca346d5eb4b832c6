#pragma once
// The DOS function call, over POSIX. Drive C: is the Unix root and the only
// drive; paths are Windows-1252 with "\" between the names.
//
//   19h current drive      answers al = 2 (C:)
//   47h current directory  dl = drive (0 current, 3 C:), buffer of cx bytes;
//                          writes the directory, zero-terminated, without the
//                          drive and the leading "\", with "?" for a letter
//                          the code page lacks; one too long for the buffer
//                          is shortened to "…" and its last names. The
//                          directory is held open: a path that begins with
//                          the name written here leads to it from then on,
//                          even once it is renamed.
//   4Eh find first         path, cx = attribute mask; found when the path names
//                          an ordinary file: no folder, FIFO, device or
//                          dot-file. Names are taken literally, no wildcards;
//                          "?" stands for no name.
//   3Dh open               path, al = 0 (read only); answers the handle in ax
//   3Fh read               bx = handle, up to cx bytes into buffer; ax = count,
//                          0 at the end of the file
//   3Eh close              bx = handle
//
// On failure carry is set, ax holds a DOS_ERROR_ code and systemError the
// errno behind it; 0 when a drive, name, access mode or function is refused.

#include <cstdint>

enum : std::uint8_t {
  DOS_CURRENT_DRIVE = 0x19,
  DOS_OPEN = 0x3D,
  DOS_CLOSE = 0x3E,
  DOS_READ = 0x3F,
  DOS_CURRENT_DIRECTORY = 0x47,
  DOS_FIND_FIRST = 0x4E,
};

// Our own numbering.
enum : std::uint16_t {
  DOS_ERROR_INVALID_FUNCTION = 1,
  DOS_ERROR_INVALID_DRIVE,
  DOS_ERROR_INVALID_NAME,  // not a C:\ path, or a name without an exact conversion
  DOS_ERROR_NOT_FOUND,
  DOS_ERROR_ACCESS_DENIED,
  DOS_ERROR_INVALID_ACCESS_MODE,
  DOS_ERROR_TOO_MANY_OPEN_FILES,
  DOS_ERROR_INVALID_HANDLE,
  DOS_ERROR_BUFFER_TOO_SMALL,
  DOS_ERROR_READ_FAULT,
};

struct DosRegisters {
  std::uint8_t ah = 0;   // function number
  std::uint8_t al = 0;   // access mode in, drive out
  std::uint8_t dl = 0;   // drive
  std::uint16_t bx = 0;  // handle
  std::uint16_t cx = 0;  // attribute mask, byte count or buffer size
  const char* path = nullptr;  // DS:DX, zero-terminated
  void* buffer = nullptr;      // DS:DX for reads, DS:SI for the directory
  std::uint16_t ax = 0;        // result, or the error code
  bool carry = false;
  int systemError = 0;         // errno of a failure
};

void DOS3Call(DosRegisters& registers);
