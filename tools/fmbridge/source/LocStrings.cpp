// The strings file beside the module: quoted full keys and values, scanned
// byte by byte with the "LocaleOverride" entry changing the language of the
// entries after it.
#include <cstdio>

#include "Bridge.h"

namespace fmbridge {

std::string StringsFilePath() {
  std::string folder = ModuleFolder();
  return folder.empty() ? std::string() : folder + "fmbridge.ydstrings";
}

std::string LookUpLocString(const std::string& path, const std::string& language, const std::string& key) {
  if (path.empty()) return {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::string sought = language + "." + key;
  int c = std::fgetc(f);
  if (c == 0xEF) {
    int b = std::fgetc(f), o = std::fgetc(f);
    if (b != 0xBB || o != 0xBF) {
      std::fclose(f);
      return {};
    }
    c = std::fgetc(f);
  }
  int state = 0;
  std::string k, value, result;
  bool matches = false, override = false;
  for (; c != EOF; c = std::fgetc(f)) {
    char ch = char(c);
    switch (state) {
      case 0:
        if (ch == '"') {
          k.clear();
          state = 1;
        }
        break;
      case 1:
        if (ch == '"' && !k.empty() && k.back() == '\\') k.back() = '"';
        else if (ch == '"') state = 2;
        else k.push_back(ch);
        break;
      case 2:
        if (ch == '=') {
          matches = k == sought;
          override = k == "LocaleOverride";
          state = 3;
        }
        break;
      case 3:
        if (ch == '"') {
          value.clear();
          state = 4;
        }
        break;
      case 4:
        if (ch == '"' && !value.empty() && value.back() == '\\' && (matches || override)) {
          if (matches) value.back() = '"';
          // the override entry drops the quote and keeps the backslash
        } else if (ch == '"') {
          if (matches) {
            std::fclose(f);
            return value;
          }
          if (override && !value.empty()) sought = value + "." + key;
          state = 5;
        } else if (matches || override) {
          value.push_back(ch);
        }
        break;
      case 5:
        if (ch == ';') state = 0;
        break;
    }
  }
  std::fclose(f);
  return result;
}

}  // namespace fmbridge
