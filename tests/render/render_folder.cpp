/*
 * Makes a uniquely named directory under /tmp, runs the renderer in the test's own process with
 * stderr captured, and deletes the directory tree in the destructor. Files are written and read
 * byte for byte; a missing one reads as an empty string.
 */
#include "render/render_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace render_test {

RenderFolder::RenderFolder() {
  // mkdtemp writes the name it picks over the X's, so this must be a writable array.
  char pattern[] = "/tmp/tonebell-render-XXXXXX";
  path_ = mkdtemp(pattern);
}

RenderFolder::~RenderFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void RenderFolder::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string RenderFolder::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> RenderFolder::names() const {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) found.push_back(entry.path().filename());
  // The iterator's order is unspecified; sorting lets tests compare with fixed lists.
  std::sort(found.begin(), found.end());
  return found;
}

RenderFolder::Outcome RenderFolder::render(Render::Format format, const std::string& output, const std::string& card,
                                           const Render::Settings& settings) const {
  testing::internal::CaptureStderr();
  const int status = Render::run(format, output, card, settings);
  return {status, testing::internal::GetCapturedStderr()};
}

}  // namespace render_test
