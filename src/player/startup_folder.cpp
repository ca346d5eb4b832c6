#include "player/startup_folder.h"

#include "platform/dos/dos_call.h"

namespace StartupFolder {

std::string text;

void capture() {
  DosRegisters drive;
  drive.ah = DOS_CURRENT_DRIVE;
  DOS3Call(drive);
  const char letter = static_cast<char>(65 + drive.al);

  // 64 characters and the zero byte; a longer directory comes back
  // shortened to a name that still leads to it.
  std::string buffer(65, ' ');
  DosRegisters directory;
  directory.ah = DOS_CURRENT_DIRECTORY;
  directory.dl = static_cast<std::uint8_t>(letter & 0x1F);
  directory.buffer = buffer.data();
  directory.cx = static_cast<std::uint16_t>(buffer.size());
  DOS3Call(directory);
  if (directory.carry) return;
  text = std::string(1, letter) + ":\\" + std::string(buffer.c_str());
}

}  // namespace StartupFolder
