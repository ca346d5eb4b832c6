#include "platform/dos/working_folder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_path.h"

namespace platform {
namespace {

int held = -1;
std::string heldName;

// The working directory's Unix path. A deleted directory has none; the
// system keeps its last one as the link /proc/self/cwd, marked
// " (deleted)", which is taken only when the directory is indeed gone.
bool workingDirectoryPath(int directory, std::string& path, int& error) {
  const std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
  if (cwd) {
    path = cwd.get();
    return true;
  }
  error = errno;
  struct stat status {};
  if (error != ENOENT || directory < 0 || fstat(directory, &status) != 0 || status.st_nlink != 0) return false;
  std::string link(PATH_MAX, '\0');
  const ssize_t length = readlink("/proc/self/cwd", link.data(), link.size());
  constexpr std::string_view kDeleted = " (deleted)";
  if (length <= 0 || std::size_t(length) == link.size()) return false;
  link.resize(std::size_t(length));
  if (!link.starts_with('/') || !link.ends_with(kDeleted)) return false;
  path = link.substr(0, link.size() - kDeleted.size());
  return true;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool nameWorkingFolder(std::size_t room, std::string& dosDirectory, int& error) {
  if (held >= 0) close(held);
  held = -1;
  heldName.clear();
  // O_PATH: a folder the user may enter but not list is held too.
  const int directory = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  std::string unixPath;
  std::string name;
  if (!workingDirectoryPath(directory, unixPath, error) || !dosDirectoryFromUnix(unixPath, name)) {
    if (directory >= 0) close(directory);
    return false;
  }
  held = directory;
  heldName = shortDosDirectory(name, room);
  dosDirectory = heldName;
  return true;
}

bool placeOfDosPath(std::string_view dosPath, UnixPlace& place) {
  const bool onDriveC = dosPath.size() >= 3 && (dosPath[0] == 'C' || dosPath[0] == 'c') && dosPath[1] == ':' &&
                        dosPath[2] == '\\';
  if (held >= 0 && onDriveC && dosPath.substr(3).starts_with(heldName)) {
    std::string_view rest = dosPath.substr(3 + heldName.size());
    if (rest.empty() || isSeparator(rest.front())) {
      while (!rest.empty() && isSeparator(rest.front())) rest.remove_prefix(1);
      std::string names;
      if (!unixNamesFromDos(rest, names)) return false;
      place = {held, names.empty() ? "." : names};
      return true;
    }
  }
  place.directory = AT_FDCWD;
  return unixPathFromDos(dosPath, place.path);
}

}  // namespace platform
