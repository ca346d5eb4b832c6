#pragma once
// A fresh folder for one test's card files and rendered files, removed
// afterwards, and a run of the renderer in it with its stderr kept.

#include <filesystem>
#include <string>
#include <vector>

#include "render/render.h"

namespace render_test {

class RenderFolder {
 public:
  RenderFolder();
  ~RenderFolder();
  RenderFolder(const RenderFolder&) = delete;
  RenderFolder& operator=(const RenderFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string at(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  // The names in the folder, hidden ones too.
  std::vector<std::string> names() const;

  struct Outcome {
    int status;
    std::string stderrText;
  };
  Outcome render(Render::Format format, const std::string& output, const std::string& card,
                 const Render::Settings& settings = {}) const;

 private:
  std::filesystem::path path_;
};

}  // namespace render_test
