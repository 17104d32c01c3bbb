// The host's resource store: resource paths found case-insensitively below
// the resource root, ".ydstrings" files parsed and kept until they change,
// and the wide-interface operations that hand texts and files to modules.
#include "ydhost/Resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "text/HostText.h"
#include "ISDK.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace ydhost {

namespace fs = std::filesystem;

namespace {

// A file's modification time, size and inode in one number (0: no file). The
// clock moves in ticks of a few milliseconds, so a file rewritten within one
// tick keeps its time; a replaced file (a new inode) or a changed size still
// shows.
int64_t Stamp(const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  uint64_t h = 1469598103934665603ull;
  for (uint64_t part : {uint64_t(st.st_mtim.tv_sec), uint64_t(st.st_mtim.tv_nsec), uint64_t(st.st_size),
                        uint64_t(st.st_ino), uint64_t(st.st_dev)})
    h = (h ^ part) * 1099511628211ull;
  return int64_t(h | 1);
}

// Units of a string file: UTF-16 with its byte-order mark, else UTF-8 (a
// UTF-8 byte-order mark is dropped).
std::u16string DecodeFile(const std::string& bytes) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::u16string text;
  if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    bool little = byte(0) == 0xFF;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text += little ? char16_t(byte(i) | (byte(i + 1) << 8)) : char16_t((byte(i) << 8) | byte(i + 1));
    return text;
  }
  size_t start = bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF ? 3 : 0;
  return FromUtf8(bytes.substr(start));
}

struct ResourceState {
  ResourceStore store;
  std::map<std::string, std::string> announcedFolders;
  std::map<std::string, int> modes;  // by path and key
};
ResourceState& State(Host& host) { return PartStateOf<ResourceState>(host, "text.resources"); }

}  // namespace

bool ParseStringFile(const std::string& bytes, std::vector<StringEntry>& entries, int* errorLine) {
  const std::u16string text = DecodeFile(bytes);
  size_t i = 0;
  int line = 1;
  auto fail = [&]() {
    if (errorLine) *errorLine = line;
    return false;
  };
  auto skip = [&]() -> bool {
    while (i < text.size()) {
      char16_t c = text[i];
      if (c == u'\n') {
        ++line;
        ++i;
      } else if (c == u' ' || c == u'\t' || c == u'\r' || c == 0xFEFF) {
        ++i;
      } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
        while (i < text.size() && text[i] != u'\n') ++i;
      } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
        size_t end = text.find(u"*/", i + 2);
        if (end == std::u16string::npos) return false;
        line += int(std::count(text.begin() + ptrdiff_t(i), text.begin() + ptrdiff_t(end), u'\n'));
        i = end + 2;
      } else {
        break;
      }
    }
    return true;
  };
  auto quoted = [&](std::u16string& out) -> bool {
    if (i >= text.size() || text[i] != u'"') return false;
    ++i;
    while (i < text.size() && text[i] != u'"') {
      char16_t c = text[i++];
      if (c == u'\n') return false;
      if (c == u'\\' && i < text.size()) {
        char16_t e = text[i++];
        switch (e) {
          case u'n':
            out += u'\n';
            break;
          case u't':
            out += u'\t';
            break;
          case u'r':
            out += u'\r';
            break;
          default:
            out += e;  // \" \\ and any other character stand for themselves
        }
      } else {
        out += c;
      }
    }
    if (i >= text.size()) return false;
    ++i;
    return true;
  };
  while (true) {
    if (!skip()) return fail();
    if (i >= text.size()) return true;
    StringEntry entry;
    if (!quoted(entry.key)) return fail();
    if (!skip() || i >= text.size() || text[i] != u'=') return fail();
    ++i;
    if (!skip() || !quoted(entry.text)) return fail();
    if (!skip()) return fail();
    if (i < text.size() && text[i] == u';') ++i;
    entries.push_back(std::move(entry));
  }
}

ResourceStore::ResourceStore(std::string root) : fRoot(std::move(root)) {}

std::string ResourceStore::Resolve(const std::string& resourcePath) const {
  return fRoot.empty() ? std::string() : ResolveResourcePath(fRoot, resourcePath);
}

bool ResourceStore::ReadFile(const std::string& resourcePath, std::string& bytes) const {
  std::string file = Resolve(resourcePath);
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream data;
  data << in.rdbuf();
  bytes = data.str();
  return true;
}

bool ResourceStore::LoadString(const std::string& resourcePath, const std::string& key, std::u16string& text,
                               std::string* error) {
  std::string file = Resolve(resourcePath);
  if (file.empty()) return false;
  Cached& cached = fFiles[file];
  // The file's stamp is compared once per folder epoch (every user action
  // and every change the host makes on disk).
  const uint64_t epoch = FolderEpoch();
  const int64_t stamp = cached.checked == epoch && cached.stamp != 0 ? cached.stamp : Stamp(file);
  cached.checked = epoch;
  if (cached.stamp != stamp || stamp == 0) {
    cached = Cached{};
    cached.stamp = stamp;
    cached.checked = epoch;
    std::string bytes;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    int line = 0;
    cached.ok = ParseStringFile(data.str(), cached.entries, &line);
    if (!cached.ok) cached.error = file + ": not a string file (line " + std::to_string(line) + ")";
    for (size_t i = 0; i < cached.entries.size(); ++i) cached.byKey.emplace(FoldCase(cached.entries[i].key), i);
  }
  if (!cached.ok) {
    if (error) *error = cached.error;
    return false;
  }
  const auto found = cached.byKey.find(FoldCase(FromUtf8(key)));
  if (found == cached.byKey.end()) return false;
  text = cached.entries[found->second].text;
  return true;
}

ResourceStore& Resources() { return State(*Host::Current()).store; }

int LastResourceStringMode(const std::string& resourcePath, const std::string& key) {
  auto& modes = State(*Host::Current()).modes;
  auto it = modes.find(resourcePath + '\n' + key);
  return it == modes.end() ? -1 : it->second;
}

std::string AnnouncedResourceFolder(const std::string& module) {
  auto& folders = State(*Host::Current()).announcedFolders;
  auto it = folders.find(module);
  return it == folders.end() ? std::string() : it->second;
}

namespace {

void InstallResources(Host& host) {
  State(host).store = ResourceStore(host.ResourceRoot());
  host.SDK().On<YDFC::SDKOps::LoadResourceString>(
      [&host](TXString& out, const char* resourcePath, const char* key, int mode) {
        if (resourcePath && key) State(host).modes[std::string(resourcePath) + '\n' + key] = mode;
        std::u16string text;
        std::string error;
        if (resourcePath && key && State(host).store.LoadString(resourcePath, key, text, &error)) {
          SetText(out, text);
          return;
        }
        // A missing text leaves the string empty; callers test for that.
        SetText(out, u"");
        if (!error.empty()) host.Violation(error);
        host.Record("resource", std::string("missing ") + (resourcePath ? resourcePath : "(null)") + " key " +
                                    (key ? key : "(null)"));
      });
  host.SDK().On<YDFC::SDKOps::ReadResourceFile>([&host](const char* resourcePath) -> JDHandle {
    std::string bytes;
    if (!resourcePath || !State(host).store.ReadFile(resourcePath, bytes)) {
      host.Record("resource", std::string("missing ") + (resourcePath ? resourcePath : "(null)"));
      return nullptr;
    }
    return NewMemoryHandle(bytes.data(), bytes.size());
  });
  // Sent before a module builds a dialog-layout path: the host notes the
  // module's resource folder.
  host.Requests()[3602] = [&host](void* in, void*) {
    if (!in) return false;
    State(host).announcedFolders[host.CurrentModuleName()] = static_cast<const char*>(in);
    return true;
  };
}

HostPart partResources("resources", &InstallResources);

// resource-string PATH KEY: prints the text the host finds.
int CmdResourceString(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 2) {
    s.Fail("usage: resource-string <path> <key>");
    return 1;
  }
  std::u16string text;
  std::string error;
  if (!State(s.host).store.LoadString(args[0], args[1], text, &error)) {
    s.Fail(error.empty() ? "no text " + args[1] + " in " + args[0] : error);
    return 1;
  }
  s.out << args[0] << " " << args[1] << ": " << ToUtf8(text) << "\n";
  return 0;
}
SessionCommand resourceStringCmd("resource-string", "resource-string <path> <key>", &CmdResourceString);

}  // namespace
}  // namespace ydhost
