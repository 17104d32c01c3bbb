// A folder of a test program's own under the temporary folder, made when
// first asked for and removed with all it holds when the program ends, so
// that runs leave nothing behind. Only the process that made it removes it:
// a forked child that exits leaves its parent's files alone.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& stem) : fMaker(::getpid()) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder for " + stem);
    fPath = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (::getpid() == fMaker) std::filesystem::remove_all(fPath, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return fPath; }
  std::string File(const std::string& name) const { return (fPath / name).string(); }

 private:
  std::filesystem::path fPath;
  pid_t fMaker;
};
