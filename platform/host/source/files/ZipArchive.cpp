// The archive service (IZipFile) over libzip: an archive opened for reading,
// its entries named one after the other and each written to a file the
// caller names. An entry is written only inside the host's folders, never
// through a link, with no more bytes than the archive declares for it; a
// damaged entry (its check sum, its data) leaves no file behind.
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "IZipFile.h"
#include "ISDK.h"
#include "text/HostText.h"
#include "ydhost/Files.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

namespace fs = std::filesystem;

std::atomic<int64_t>& LiveArchives() {
  static std::atomic<int64_t> live{0};
  return live;
}

class ZipFile final : public HostFresh<IZipFile, LiveArchives> {
 public:
  ~ZipFile() override { Close(); }
  int32_t OpenRead(Yardlow::Filing::IFileIdentifier* archive) override {
    Close();
    const fs::path path = PathOf(archive);
    if (path.empty()) return 1;
    int error = 0;
    fArchive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!fArchive) {
      Host::Current()->Record("service", "IZipFile::OpenRead failed: " + path.filename().string());
      return 2;
    }
    fNext = 0;
    return 0;
  }
  int32_t Close() override {
    if (fArchive) zip_discard(fArchive);
    fArchive = nullptr;
    return 0;
  }
  int32_t GetNextEntryName(TXString& name) override {
    if (!fArchive) return 1;
    const zip_int64_t count = zip_get_num_entries(fArchive, 0);
    while (fNext < count) {
      const char* stored = zip_get_name(fArchive, zip_uint64_t(fNext++), ZIP_FL_ENC_GUESS);
      if (!stored) continue;
      SetText(name, FromUtf8(stored));
      return 0;
    }
    return 2;
  }
  int32_t GetEntrySize(const TXString& name, uint64_t& size) override {
    zip_stat_t st;
    if (!Stat(name, st)) return 1;
    size = st.size;
    return 0;
  }
  int32_t ExtractEntry(const TXString& name, Yardlow::Filing::IFileIdentifier* target) override {
    zip_stat_t st;
    const fs::path path = PathOf(target);
    Host& host = *Host::Current();
    if (!Stat(name, st) || path.empty()) return 1;
    if (!InsideRoots(host, path)) {
      host.Record("files", "refused to unpack " + ToUtf8(Text(name)) + " outside the host's folders");
      return 3;
    }
    std::error_code ec;
    NoteFolderChange();
    const std::string entry = ToUtf8(Text(name));
    host.Record("files", "unpack " + entry);
    if (!entry.empty() && (entry.back() == '/' || entry.back() == '\\')) {
      fs::create_directories(path, ec);
      return ec ? 4 : 0;
    }
    fs::create_directories(path.parent_path(), ec);
    // A link at the target is not followed: the entry replaces nothing it names.
    if (fs::is_symlink(fs::symlink_status(path, ec))) return 3;
    zip_file_t* in = zip_fopen_index(fArchive, st.index, 0);
    if (!in) return 5;
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
      zip_fclose(in);
      return 4;
    }
    char buffer[64 * 1024];
    uint64_t written = 0;
    bool ok = true;
    for (;;) {
      const zip_int64_t n = zip_fread(in, buffer, sizeof buffer);
      if (n < 0) ok = false;
      if (n <= 0) break;
      written += uint64_t(n);
      if (written > st.size || ::write(out, buffer, size_t(n)) != n) {
        ok = false;
        break;
      }
    }
    ok = zip_fclose(in) == 0 && ok && written == st.size;
    ok = ::close(out) == 0 && ok;
    if (!ok) {
      fs::remove(path, ec);
      host.Record("service", "IZipFile::ExtractEntry: damaged entry " + entry);
      return 6;
    }
    return 0;
  }

 private:
  bool Stat(const TXString& name, zip_stat_t& st) {
    if (!fArchive) return false;
    const std::string entry = ToUtf8(Text(name));
    const zip_int64_t index = zip_name_locate(fArchive, entry.c_str(), ZIP_FL_ENC_GUESS);
    zip_stat_init(&st);
    return index >= 0 && zip_stat_index(fArchive, zip_uint64_t(index), 0, &st) == 0 &&
           (st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_INDEX);
  }

  zip_t* fArchive = nullptr;
  zip_int64_t fNext = 0;
};

void InstallZipArchive(Host& host) {
  host.AddFactory(IID_IZipFile, []() -> IYDUnknown* { return new ZipFile(); });
}
HostPart partZipArchive("archive service", &InstallZipArchive);

}  // namespace
}  // namespace ydhost
