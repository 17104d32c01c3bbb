// The updater launcher's rules (RelayStart.h).
#include "RelayStart.h"

#include <cstdio>

namespace relaystart {

namespace {

bool IsSpaceOrControl(char16_t c) { return c == u' ' || c < 0x20 || c == 0x7f; }

// Decodes one code point; false on an invalid sequence.
bool Decode(const std::string& s, size_t& i, char32_t& out) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra;
  char32_t cp;
  if (c < 0x80) {
    out = c;
    ++i;
    return true;
  } else if ((c >> 5) == 6) {
    extra = 1, cp = c & 0x1f;
  } else if ((c >> 4) == 14) {
    extra = 2, cp = c & 0x0f;
  } else if ((c >> 3) == 30) {
    extra = 3, cp = c & 0x07;
  } else {
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size()) return false;
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xc0) != 0x80) return false;
    cp = (cp << 6) | (d & 0x3f);
  }
  static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < minimum[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
  out = cp;
  i += size_t(extra) + 1;
  return true;
}

}  // namespace

bool IsValidUtf8(const std::string& text) {
  size_t i = 0;
  char32_t cp;
  while (i < text.size())
    if (!Decode(text, i, cp)) return false;
  return true;
}

std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  size_t i = 0;
  char32_t cp;
  while (i < utf8.size()) {
    if (!Decode(utf8, i, cp)) {
      cp = 0xfffd;
      ++i;
    }
    if (cp >= 0x10000) {
      out += char16_t(0xd800 + ((cp - 0x10000) >> 10));
      out += char16_t(0xdc00 + ((cp - 0x10000) & 0x3ff));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

std::string Utf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xd800 && cp <= 0xdbff && i + 1 < s.size() && s[i + 1] >= 0xdc00 && s[i + 1] <= 0xdfff) {
      cp = 0x10000 + ((cp - 0xd800) << 10) + (s[i + 1] - 0xdc00);
      ++i;
    } else if (cp >= 0xd800 && cp <= 0xdfff) {
      cp = 0xfffd;
    }
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xc0 | (cp >> 6)), out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
      out += char(0xe0 | (cp >> 12)), out += char(0x80 | ((cp >> 6) & 0x3f)), out += char(0x80 | (cp & 0x3f));
    } else {
      out += char(0xf0 | (cp >> 18)), out += char(0x80 | ((cp >> 12) & 0x3f));
      out += char(0x80 | ((cp >> 6) & 0x3f)), out += char(0x80 | (cp & 0x3f));
    }
  }
  return out;
}

std::vector<std::u16string> SplitCommandLine(const std::u16string& line, const std::u16string& programPath) {
  std::vector<std::u16string> args;
  if (line.empty()) return {programPath};
  size_t i = 0;
  // Argument 0.
  std::u16string first;
  if (line[0] == u'"') {
    i = 1;
    while (i < line.size() && line[i] != u'"') first += line[i++];
    if (i < line.size()) ++i;
  } else {
    while (i < line.size() && !IsSpaceOrControl(line[i])) first += line[i++];
  }
  args.push_back(first);
  // The rest by the usual convention.
  bool inArg = false, quoted = false;
  std::u16string current;
  while (i < line.size()) {
    char16_t c = line[i];
    if (!quoted && (c == u' ' || c == u'\t')) {
      if (inArg) args.push_back(current);
      current.clear();
      inArg = false;
      ++i;
      continue;
    }
    if (c == u'\\') {
      size_t run = 0;
      while (i < line.size() && line[i] == u'\\') ++run, ++i;
      inArg = true;
      if (i < line.size() && line[i] == u'"') {
        current.append(run / 2, u'\\');
        if (run % 2) {
          current += u'"';
          ++i;
        }
      } else {
        current.append(run, u'\\');
      }
      continue;
    }
    if (c == u'"') {
      inArg = true;
      if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
        // A quote right after a closing quote is literal.
        current += u'"';
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    current += c;
    inArg = true;
    ++i;
  }
  if (inArg) args.push_back(current);
  return args;
}

std::u16string BuildCommandLine(const std::vector<std::u16string>& list) {
  std::u16string out;
  for (size_t k = 0; k < list.size(); ++k) {
    const std::u16string& arg = list[k];
    if (k) out += u' ';
    bool quote = arg.empty() || arg.find_first_of(u" \t\n\v\"") != std::u16string::npos;
    if (!quote) {
      out += arg;
      continue;
    }
    out += u'"';
    size_t backslashes = 0;
    for (char16_t c : arg) {
      if (c == u'\\') {
        ++backslashes;
        continue;
      }
      if (c == u'"') {
        out.append(backslashes * 2 + 1, u'\\');
      } else {
        out.append(backslashes, u'\\');
      }
      backslashes = 0;
      out += c;
    }
    out.append(backslashes * 2, u'\\');
    out += u'"';
  }
  return out;
}

bool JoinCommandLine(const std::vector<std::u16string>& args, std::u16string& line) {
  line.clear();
  if (args.empty() || (args.size() == 1 && args[0].empty())) return true;
  const std::u16string& first = args[0];
  bool needsQuotes = first.empty() || first[0] == u'"';
  for (char16_t c : first) needsQuotes = needsQuotes || IsSpaceOrControl(c);
  if (needsQuotes && first.find(u'"') != std::u16string::npos) return false;
  line = needsQuotes ? u'"' + first + u'"' : first;
  if (args.size() > 1) {
    line += u' ';
    line += BuildCommandLine(std::vector<std::u16string>(args.begin() + 1, args.end()));
  }
  return true;
}

std::vector<std::string> ReadArguments(const std::vector<std::string>& args, const std::string& ownProgram) {
  std::vector<std::u16string> wide;
  for (const std::string& a : args) wide.push_back(Utf16(a));
  std::u16string line;
  std::vector<std::u16string> split;
  // An argument 0 no line can carry (a double quote in a path with a space)
  // is taken as the starter gave it: split from a line, it would be cut at
  // its quote and the updater looked for in a folder that was never named.
  if (JoinCommandLine(wide, line)) split = SplitCommandLine(line, Utf16(ownProgram));
  else split = wide;
  std::vector<std::string> out;
  for (const std::u16string& a : split) out.push_back(Utf8(a));
  return out;
}

std::vector<std::string> UpdaterArguments(const std::vector<std::string>& list) {
  std::vector<std::u16string> wide;
  for (const std::string& a : list) wide.push_back(Utf16(a));
  // The updater's path is written in quotes, and the line's rule for
  // argument 0 ends it at the first double quote, backslashes or not: a
  // path holding one would start a program the list never named and shift
  // every later argument. Such a path stands aside while the line is built
  // and read, and the updater gets it whole.
  bool standAside = !wide.empty() && wide[0].find(u'"') != std::u16string::npos;
  if (standAside) wide[0] = u"updater";
  std::vector<std::u16string> split = SplitCommandLine(BuildCommandLine(wide), u"");
  std::vector<std::string> out;
  for (const std::u16string& a : split) out.push_back(Utf8(a));
  if (standAside) out[0] = list[0];
  return out;
}

std::string UpdaterPath(const std::string& argument0) {
  std::string path = argument0;
  size_t cut = path.find_last_of("/\\");
  std::string last = cut == std::string::npos ? path : path.substr(cut + 1);
  // A final component that names a file (not "." or "..") goes.
  if (!last.empty() && last != "." && last != "..") path.erase(cut == std::string::npos ? 0 : cut + 1);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path + kUpdaterName;
}

std::string DescribeList(const std::vector<std::string>& list) {
  std::string out = "[";
  for (size_t k = 0; k < list.size(); ++k) {
    if (k) out += ", ";
    out += '"';
    const std::string& s = list[k];
    size_t i = 0;
    while (i < s.size()) {
      size_t start = i;
      char32_t cp;
      if (!Decode(s, i, cp)) {
        cp = 0xfffd;
        i = start + 1;
      }
      switch (cp) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\'': out += "\\'"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default:
          // Control characters (C0, DEL, C1) are not printable.
          if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f)) {
            char buf[16];
            std::snprintf(buf, sizeof(buf), "\\u{%x}", unsigned(cp));
            out += buf;
          } else {
            out.append(s, start, i - start);
          }
      }
    }
    out += '"';
  }
  return out + "]";
}

}  // namespace relaystart
