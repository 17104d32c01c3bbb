// Writes packages for the installer's tests: tar archives built header by
// header (so that broken and hostile ones can be made too), gzip streams
// through zlib, and the scrambled "pkgarchive" wrapping.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PackageFormat.h"

namespace pkgtest {

// One 512-byte ustar header with a correct checksum.
inline std::string TarHeader(const std::string& name, char type, uint64_t size, const std::string& link = "") {
  std::string h(512, '\0');
  std::memcpy(&h[0], name.data(), std::min<size_t>(name.size(), 100));
  std::snprintf(&h[100], 8, "%07o", 0644);
  std::snprintf(&h[108], 8, "%07o", 0);
  std::snprintf(&h[116], 8, "%07o", 0);
  // Sizes of 8 GiB and more do not fit the field's eleven octal digits.
  char sizeField[16];
  std::snprintf(sizeField, sizeof(sizeField), "%011llo", static_cast<unsigned long long>(size));
  std::memcpy(&h[124], sizeField, 11);
  std::snprintf(&h[136], 12, "%011o", 0);
  h[156] = type;
  std::memcpy(&h[157], link.data(), std::min<size_t>(link.size(), 100));
  std::memcpy(&h[257], "ustar", 6);
  std::memcpy(&h[263], "00", 2);
  std::memset(&h[148], ' ', 8);
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  std::snprintf(&h[148], 8, "%06o", sum);
  h[155] = ' ';
  return h;
}

inline std::string Padded(const std::string& data) {
  std::string out = data;
  if (out.size() % 512) out.append(512 - out.size() % 512, '\0');
  return out;
}

struct Entry {
  std::string name;
  char type = '0';
  std::string data;
  std::string link;
};

inline Entry File(std::string name, std::string data) { return {std::move(name), '0', std::move(data), {}}; }
inline Entry Folder(std::string name) { return {std::move(name), '5', {}, {}}; }
inline Entry LongName(std::string name) { return {"././@LongLink", 'L', std::move(name), {}}; }

inline std::string Tar(const std::vector<Entry>& entries, bool endBlocks = true) {
  std::string out;
  for (const Entry& e : entries) {
    out += TarHeader(e.name, e.type, e.data.size(), e.link);
    out += Padded(e.data);
  }
  if (endBlocks) out.append(1024, '\0');
  return out;
}

inline std::string Gzip(const std::string& data, int level = 6) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
  std::string out(deflateBound(&z, data.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = uInt(out.size());
  int r = deflate(&z, Z_FINISH);
  deflateEnd(&z);
  if (r != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(z.total_out);
  return out;
}

inline std::string Scrambled(std::string data, uint8_t byte = pkginstall::kScrambleByte) {
  for (char& c : data) c = char(uint8_t(c) ^ byte);
  return data;
}

// A package: the inner tar, gzipped and scrambled, as the outer archive's
// entry "pkgarchive", with other outer entries before and after it.
inline std::string Package(const std::string& innerTar, const std::vector<Entry>& before = {},
                           const std::vector<Entry>& after = {}) {
  std::vector<Entry> outer = before;
  outer.push_back(File("pkgarchive", Scrambled(Gzip(innerTar))));
  outer.insert(outer.end(), after.begin(), after.end());
  return Tar(outer);
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace pkgtest
