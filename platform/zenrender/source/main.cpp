// zenrender: a stand-in render-engine server for the lumatrace client.
//
//   zenrender -listen -port N -pid P [-version V] [-level L] [-portfile F]
//             [-log F] [-fault refuse|refuse-commands|short|slow|bad-done|
//             close-mid|stall|long-run] [-delay MS] [-hello-wait MS]
//
// It listens on 127.0.0.1:N (N 0 picks a free port, written to the port
// file), answers the opening handshake and the commands the client sends,
// and exits when process P ends or a client asks it to shut down. Every
// number on the wire is little-endian. Scenes arrive as scene files read
// with the scene-file library, one scene per channel (the client id of the
// handshake); a rendering draws the scene's polygons flat-shaded from its
// scene camera, deterministically, so tests can check pixels. The version
// switch selects the command forms of older engines.
//
// The stand-in trusts every local process that can reach its port, as the
// engine it stands for does: it is for tests on loopback only. What it
// takes from a request is still bounded: no request allocates more than
// kMaxRequestBytes, and an export is written only to a file of the
// exporter's own extension that is not a link.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <mutex>
#include <string>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

#include "scene.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/FilePath.h"
#include "tessera/HyperFile.h"
#include "tessera/RenderData.h"
#include "tessera/String.h"

namespace {

// The most one request may make the stand-in hold (a scene, an upload, a
// raster, a container): 256 MiB.
constexpr int64_t kMaxRequestBytes = int64_t(256) << 20;

enum class Fault { None, Refuse, RefuseCommands, Short, Slow, BadDone, CloseMid, Stall, LongRun };

struct Options {
  int port = -1;
  long parentPid = 0;
  int32_t version = 17100;
  int32_t level = 12;
  std::string portFile;
  std::string logFile;
  Fault fault = Fault::None;
  int delayMs = 3000;
  int helloWaitMs = 10000;  // for the handshake of a new connection
};

Options g_options;
std::atomic<bool> g_quit{false};
std::mutex g_logMutex;

void Log(const std::string& line) {
  if (g_options.logFile.empty()) return;
  std::lock_guard<std::mutex> lock(g_logMutex);
  if (FILE* f = std::fopen(g_options.logFile.c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

bool SendAll(int s, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    ssize_t r = ::send(s, p, n, MSG_NOSIGNAL);
    if (r <= 0) {
      if (r < 0 && errno == EINTR) continue;
      return false;
    }
    p += r;
    n -= size_t(r);
  }
  return true;
}

// The longest a receive waits (0: for ever).
void SetReceiveWait(int s, int milliseconds) {
  timeval wait{milliseconds / 1000, (milliseconds % 1000) * 1000};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
}

bool RecvAll(int s, void* data, size_t n) {
  auto* p = static_cast<uint8_t*>(data);
  while (n > 0) {
    ssize_t r = ::recv(s, p, n, 0);
    if (r <= 0) {
      if (r < 0 && errno == EINTR) continue;
      return false;
    }
    p += r;
    n -= size_t(r);
  }
  return true;
}

void Pause() {
  if (g_options.fault == Fault::Slow) std::this_thread::sleep_for(std::chrono::milliseconds(g_options.delayMs));
}

bool SendByte(int s, uint8_t b) {
  Pause();
  return SendAll(s, &b, 1);
}

bool SendInt32(int s, int32_t v) {
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  Pause();
  if (g_options.fault == Fault::Short) {
    SendAll(s, b, 2);  // half an answer, then the connection ends
    return false;
  }
  return SendAll(s, b, 4);
}

bool RecvInt32(int s, int32_t* v) {
  uint8_t b[4];
  if (!RecvAll(s, b, 4)) return false;
  *v = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
  return true;
}

// ---------------------------------------------------------------------------
// Scenes, one per channel (the client id of the handshake), and uploads kept
// by name for every channel.

struct Scene {
  Tessera::BaseDocument* doc = nullptr;
  zenrender::Image image;
  bool running = false;
  int polls = 0;
};

std::mutex g_sceneMutex;
std::map<int32_t, Scene> g_scenes;
std::map<std::string, std::vector<uint8_t>> g_uploads;

void DropDocument(Scene& scene) {
  if (scene.doc) Tessera::BaseDocument::Free(scene.doc);
}

// What is taken off the socket at a time while a block arrives.
constexpr int64_t kReceiveStep = int64_t(1) << 20;

// A client connection with the wire forms of the protocol.
struct Wire {
  int s;
  bool Recv(void* d, size_t n) { return RecvAll(s, d, n); }
  bool Send(const void* d, size_t n) {
    Pause();
    return SendAll(s, d, n);
  }
  bool I32(int32_t* v) { return RecvInt32(s, v); }
  bool I16(int16_t* v) {
    uint8_t b[2];
    if (!Recv(b, 2)) return false;
    *v = int16_t(uint16_t(b[0]) | uint16_t(b[1]) << 8);
    return true;
  }
  bool I64(int64_t* v) {
    uint8_t b[8];
    if (!Recv(b, 8)) return false;
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = u << 8 | b[i];
    *v = int64_t(u);
    return true;
  }
  bool Byte(uint8_t* v) { return Recv(v, 1); }
  bool F32(float* v) {
    int32_t bits = 0;
    if (!I32(&bits)) return false;
    std::memcpy(v, &bits, 4);
    return true;
  }
  bool Bytes(std::vector<uint8_t>* out, int64_t n) {
    if (n < 0) return false;
    if (n > kMaxRequestBytes) {
      // Refused before anything is allocated; the connection ends.
      Log("refused " + std::to_string(n) + " bytes, beyond the cap of " + std::to_string(kMaxRequestBytes));
      return false;
    }
    // Below the cap the length is still the peer's word: the buffer grows
    // with what arrives, so a length that lies costs no more than the bytes
    // really sent.
    out->clear();
    while (int64_t(out->size()) < n) {
      const size_t at = out->size();
      const size_t step = size_t(std::min<int64_t>(n - int64_t(at), kReceiveStep));
      out->resize(at + step);
      if (!Recv(out->data() + at, step)) return false;
    }
    return true;
  }
  bool Str(std::string* out) {
    int32_t n = 0;
    if (!I32(&n) || n < 0 || n > (1 << 24)) return false;
    std::vector<uint8_t> units;
    if (!Bytes(&units, int64_t(n) * 2)) return false;
    out->clear();
    for (int32_t i = 0; i < n; ++i) {
      const uint16_t u = uint16_t(units[2 * i] | units[2 * i + 1] << 8);
      out->push_back(u < 0x80 ? char(u) : '?');
    }
    return true;
  }
  bool PutI32(int32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return Send(b, 4);
  }
  bool PutI16(int16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(uint16_t(v) >> 8)};
    return Send(b, 2);
  }
  bool PutI64(int64_t v) {
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = uint8_t(uint64_t(v) >> (8 * i));
    return Send(b, 8);
  }
  bool PutF32(float v) {
    int32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    return PutI32(bits);
  }
  bool PutStr(const std::string& text) {
    if (!PutI32(int32_t(text.size()))) return false;
    for (char c : text) {
      const uint8_t b[2] = {uint8_t(c), 0};
      if (!Send(b, 2)) return false;
    }
    return true;
  }
  // The completion byte: 1, or 2 under the wrong-completion fault.
  bool Done() {
    if (g_options.fault == Fault::Short) return false;
    return SendByte(s, g_options.fault == Fault::BadDone ? 2 : 1);
  }
  // A container: int32 length, then a stream with identification 0.
  bool Container(Tessera::BaseContainer* c) {
    int32_t n = 0;
    std::vector<uint8_t> bytes;
    if (!I32(&n) || !Bytes(&bytes, n)) return false;
    c->FlushAll();
    if (n == 0) return true;
    Tessera::FilePath path;
    path.AttachReadMemory(bytes.data(), n);
    Tessera::HyperFile hf;
    return hf.Open(0, path, Tessera::kFileRead) && hf.ReadContainer(c, true);
  }
  bool PutContainer(const Tessera::BaseContainer& c) {
    Tessera::MemoryFile memory;
    Tessera::FilePath path;
    path.AttachWriteMemory(&memory);
    {
      Tessera::HyperFile hf;
      if (!hf.Open(0, path, Tessera::kFileWrite)) return false;
      hf.WriteContainer(c);
      hf.Close();
    }
    const uint8_t* d = nullptr;
    int64_t n = 0;
    if (!memory.JoinBlocks(&d, &n)) return false;
    return PutI32(int32_t(n)) && Send(d, size_t(n));
  }
};

// The image of a channel's scene, line by line or in runs of at most 64
// pixels, with the fault switches of a transfer.
bool SendImage(Wire& w, Scene& scene, bool runs) {
  const zenrender::Image& im = scene.image;
  if (!SendByte(w.s, 1) || !w.PutI32(im.width) || !w.PutI32(im.height) || !w.PutI32(4)) return false;
  auto pixels = [&](int32_t x, int32_t y, int32_t n) {
    std::vector<uint8_t> bytes(size_t(n) * 16);
    for (int32_t i = 0; i < n * 4; ++i) {
      uint32_t bits = 0;
      std::memcpy(&bits, &im.rgba[(size_t(y) * im.width + x) * 4 + i], 4);
      for (int k = 0; k < 4; ++k) bytes[size_t(i) * 4 + k] = uint8_t(bits >> (8 * k));
    }
    return w.Send(bytes.data(), bytes.size());
  };
  for (int32_t y = 0; y < im.height; ++y) {
    if (y == im.height / 2) {
      if (g_options.fault == Fault::CloseMid) return false;
      if (g_options.fault == Fault::Stall) {
        std::this_thread::sleep_for(std::chrono::milliseconds(g_options.delayMs));
        return false;
      }
    }
    if (!runs) {
      if (!pixels(0, y, im.width)) return false;
      continue;
    }
    for (int32_t x = 0; x < im.width; x += 64) {
      int32_t n = std::min(64, im.width - x);
      if (g_options.fault == Fault::LongRun && y == 0 && x == 0) {
        // A run reaching past the row: the client must refuse it unread.
        if (!w.PutI16(0) || !w.PutI16(0) || !w.PutI16(int16_t(im.width + 5))) return false;
        return false;
      }
      if (!w.PutI16(int16_t(y)) || !w.PutI16(int16_t(x)) || !w.PutI16(int16_t(n)) || !pixels(x, y, n)) return false;
    }
  }
  if (runs && !w.PutI16(-1)) return false;
  return w.Done();
}

// A document sent under a name: "__upd" names update the channel's scene,
// any other name replaces it.
void TakeDocument(int32_t channel, const std::string& name, const std::vector<uint8_t>& bytes) {
  Tessera::BaseDocument* doc = zenrender::LoadScene(bytes.data(), int64_t(bytes.size()));
  Log("document " + name + " " + std::to_string(bytes.size()) + (doc ? "" : " unreadable"));
  if (!doc) return;
  std::lock_guard<std::mutex> lock(g_sceneMutex);
  Scene& scene = g_scenes[channel];
  if (name.rfind("__upd", 0) == 0 && name.rfind("__upds", 0) != 0) {
    if (name == "__updc" && scene.doc) {
      Tessera::BaseObject* cam = doc->GetFirstObject();
      Tessera::BaseObject* target = scene.doc->GetSceneCamera();
      if (cam && target) cam->CopyNodeTo(target, 0, nullptr);
    } else if (name == "__updr" && scene.doc) {
      Tessera::RenderData* rd = doc->GetActiveRenderData();
      Tessera::RenderData* target = scene.doc->GetActiveRenderData();
      if (rd && target) rd->CopyNodeTo(target, 0, nullptr);
    } else if (name == "__updt" && scene.doc) {
      scene.doc->SetTime(doc->GetTime());
    }
    Tessera::BaseDocument::Free(doc);
    return;
  }
  DropDocument(scene);
  scene.doc = doc;
  scene.running = false;
}

// Why an export may not be written to path (empty when it may): the file
// must carry its exporter's extension (FBX 1026370, COLLADA 1022316) and must
// not be a link, so that a request cannot have the stand-in write elsewhere.
std::string ExportRefusal(int32_t exporter, const std::string& path) {
  const char* extension = exporter == 1026370 ? ".fbx" : exporter == 1022316 ? ".dae" : nullptr;
  if (!extension) return "no such exporter";
  const size_t n = std::strlen(extension);
  if (path.size() <= n || strcasecmp(path.c_str() + path.size() - n, extension) != 0)
    return std::string("not a ") + extension + " file";
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return "not a plain file";
  return {};
}

// One client connection: the handshake, then commands until it leaves.
void Serve(int s) {
  char magic[4];
  int32_t version = 0, client = 0;
  // A connection that does not say hello in time is closed, so silent ones
  // do not pile up; once it has, it may wait as long as it likes between
  // commands.
  SetReceiveWait(s, g_options.helloWaitMs);
  if (!RecvAll(s, magic, 4) || !RecvInt32(s, &version) || !RecvInt32(s, &client)) {
    ::close(s);
    return;
  }
  SetReceiveWait(s, 0);
  const bool valid = std::memcmp(magic, "v4ls", 4) == 0 && version == 1007;
  Log("hello " + std::to_string(client) + (valid ? "" : " invalid"));
  if (!valid || g_options.fault == Fault::Refuse) {
    SendByte(s, 0);
    ::close(s);
    return;
  }
  if (!SendByte(s, 1)) {
    ::close(s);
    return;
  }
  Wire w{s};
  const int32_t v = g_options.version;
  for (;;) {
    int32_t command = 0;
    if (!RecvInt32(s, &command)) break;
    Log("command " + std::to_string(command));
    bool known = false;
    switch (command) {
      case 10000: case 10003: case 10004: case 10006: case 10008: case 10009: case 10010: case 10011:
      case 10013: case 10016: case 10017: case 10018: case 10019: case 10020: case 10021: case 10022:
      case 10023: case 10024: case 10025: case 10027: case 10028: case 10029: case 10030: case 10031:
      case 10033: case 10035: case 10037: case 10038: case 10040: case 10041: case 10042: case 10100:
      case 10101:
        known = true;
        break;
      case 10026: case 10034: known = v > 15058; break;
      case 10032: known = v < 16053; break;
      case 10039: known = v >= 16053; break;
      case 10036: known = v > 17002; break;
      default: break;
    }
    if (!known || g_options.fault == Fault::RefuseCommands) {
      if (!SendByte(s, 0)) break;
      continue;
    }
    if (!SendByte(s, 1)) break;
    bool ok = true;
    switch (command) {
      case 10003:
        w.Done();
        ok = false;
        break;
      case 10021:
      case 10022: {
        int32_t pid = 0;
        if (!RecvInt32(s, &pid)) {
          ok = false;
          break;
        }
        Log((command == 10021 ? "attach " : "shutdown ") + std::to_string(pid));
        if (command == 10021) {
          g_options.parentPid = pid;
          ok = w.Done();
          break;
        }
        w.Done();
        g_quit = true;
        ok = false;
        break;
      }
      case 10023: ok = SendInt32(s, g_options.version) && w.Done(); break;
      case 10029: ok = SendInt32(s, g_options.level) && w.Done(); break;
      case 10000:
      case 10030: {
        std::string name;
        int64_t length = 0;
        int32_t small = 0;
        std::vector<uint8_t> bytes;
        ok = w.Str(&name) && (command == 10030 ? w.I64(&length) : (w.I32(&small) && ((length = small), true))) &&
             w.Bytes(&bytes, length);
        if (ok) {
          TakeDocument(client, name, bytes);
          ok = w.Done();
        }
        break;
      }
      case 10004: {
        int32_t a = 0, b = 0, c = 0;
        uint8_t d = 0, e = 0;
        ok = w.I32(&a) && w.I32(&b) && w.I32(&c) && w.Byte(&d) && w.Byte(&e);
        if (ok) {
          std::lock_guard<std::mutex> lock(g_sceneMutex);
          Scene& scene = g_scenes[client];
          // A size given with the request wins over the scene's own.
          scene.image = zenrender::Render(scene.doc, a, b);
          scene.running = true;
          scene.polls = 0;
          Log("render " + std::to_string(scene.image.width) + "x" + std::to_string(scene.image.height));
        }
        ok = ok && w.Done();
        break;
      }
      case 10006: {
        std::lock_guard<std::mutex> lock(g_sceneMutex);
        DropDocument(g_scenes[client]);
        g_scenes[client] = Scene();
        ok = w.Done();
        break;
      }
      case 10009: {
        std::lock_guard<std::mutex> lock(g_sceneMutex);
        g_scenes[client].running = false;
        ok = w.Done();
        break;
      }
      case 10011: {
        // Progress moves a quarter a poll; the fourth poll ends the run.
        bool running = false;
        float progress = 0;
        {
          std::lock_guard<std::mutex> lock(g_sceneMutex);
          Scene& scene = g_scenes[client];
          if (scene.running) {
            ++scene.polls;
            progress = float(scene.polls) * 0.25f;
            if (scene.polls >= 4) scene.running = false;
          } else if (scene.polls > 0) {
            progress = 1;
          }
          running = scene.running;
        }
        ok = SendByte(s, running ? 1 : 0) && w.PutI32(0) && w.PutF32(progress) && w.PutI32(running ? 1 : 2) &&
             w.Done();
        break;
      }
      case 10100:
      case 10101:
      case 10008:
      case 10010: {
        int32_t skip = command == 10100 ? 2 : (command == 10101 ? 3 : 0), dropped = 0;
        for (int32_t k = 0; ok && k < skip; ++k) ok = w.I32(&dropped);
        if (!ok) break;
        Scene copy;
        {
          std::lock_guard<std::mutex> lock(g_sceneMutex);
          copy.image = g_scenes[client].image;
        }
        ok = SendImage(w, copy, command == 10008 || command == 10101);
        break;
      }
      case 10013:
      case 10026:
      case 10034: {
        std::string name;
        int64_t length = 0;
        int32_t small = 0;
        uint8_t flag = 0;
        std::vector<uint8_t> bytes;
        ok = w.Str(&name) && (command == 10034 ? w.I64(&length) : (w.I32(&small) && ((length = small), true))) &&
             w.Bytes(&bytes, length) && (command == 10013 || w.Byte(&flag));
        if (ok) {
          Log("upload " + name + " " + std::to_string(bytes.size()));
          std::lock_guard<std::mutex> lock(g_sceneMutex);
          g_uploads[name] = std::move(bytes);
        }
        ok = ok && w.Done();
        break;
      }
      case 10016: {
        int32_t exporter = 0;
        std::string path;
        ok = w.I32(&exporter) && w.Str(&path);
        if (ok) {
          // The protocol has no failure answer: an export that was refused
          // or not written ends the request without its completion byte, as
          // a request beyond the cap does, so the client never takes it for
          // done.
          const std::string refusal = ExportRefusal(exporter, path);
          if (!refusal.empty()) {
            Log("export " + std::to_string(exporter) + " " + path + " refused: " + refusal);
            ok = false;
          } else {
            std::lock_guard<std::mutex> lock(g_sceneMutex);
            const bool written = zenrender::ExportCollada(g_scenes[client].doc, path);
            Log("export " + std::to_string(exporter) + " " + path + (written ? "" : " failed"));
            ok = written;
          }
        }
        ok = ok && w.Done();
        break;
      }
      case 10017:
      case 10024: {
        std::vector<std::string> names;
        {
          std::lock_guard<std::mutex> lock(g_sceneMutex);
          for (const auto& u : g_uploads) names.push_back(u.first);
        }
        ok = w.PutI32(int32_t(names.size()));
        for (const std::string& n : names) ok = ok && w.PutStr(n);
        ok = ok && w.Done();
        break;
      }
      case 10018: ok = SendByte(s, 1) && w.Done(); break;
      case 10019: {
        float f = 0;
        int32_t i = 0;
        for (int k = 0; ok && k < 9; ++k) ok = w.F32(&f);
        ok = ok && w.I32(&i) && w.I32(&i) && w.Done();
        break;
      }
      case 10020:
      case 10033: {
        int32_t i = 0;
        std::string name;
        ok = (command == 10020 ? w.I32(&i) : w.Str(&name)) && w.Done();
        break;
      }
      case 10025: {
        int32_t one = 0, flag = 0, count = 0, sixteen = 0;
        if (v > 15831) ok = w.I32(&one) && w.I32(&flag);
        ok = ok && w.I32(&count) && count >= 0;
        std::vector<uint8_t> id;
        for (int32_t k = 0; ok && k < count; ++k) ok = w.I32(&sixteen) && sixteen == 16 && w.Bytes(&id, 16);
        Log("ids " + std::to_string(count) + (v > 15831 ? " flag " + std::to_string(flag) : ""));
        ok = ok && w.Done();
        break;
      }
      case 10027: ok = w.Done(); break;
      case 10028: {
        int32_t key = 0;
        ok = w.I32(&key) && w.PutI32(key + 1) && w.Done();
        break;
      }
      case 10031:
      case 10042: {
        int64_t length = 0;
        std::vector<uint8_t> bytes;
        ok = w.I64(&length) && w.Bytes(&bytes, length);
        if (!ok) break;
        // The engine's version of the document: the document as it read it.
        Tessera::BaseDocument* doc = zenrender::LoadScene(bytes.data(), length);
        std::vector<uint8_t> back = zenrender::SaveScene(doc);
        if (doc) Tessera::BaseDocument::Free(doc);
        ok = w.PutI64(int64_t(back.size())) && (back.empty() || w.Send(back.data(), back.size())) && w.Done();
        break;
      }
      case 10032:
      case 10039: {
        int32_t key = 0;
        Tessera::BaseContainer c;
        ok = w.I32(&key) && (command == 10032 || w.Container(&c));
        c.SetInt32(1, key);
        ok = ok && w.PutContainer(c) && w.Done();
        break;
      }
      case 10035:
      case 10038: ok = w.PutStr(command == 10035 ? "zenrender" : "zenrender 2") && w.Done(); break;
      case 10036: {
        int32_t one = 0, sixteen = 0;
        std::vector<uint8_t> id;
        ok = w.I32(&one) && w.I32(&sixteen) && w.Bytes(&id, 16) && w.Done();
        break;
      }
      case 10037: {
        std::string name;
        int64_t length = 0, width = 0, height = 0, stride = 0;
        int32_t one = 0, format = 0;
        std::vector<uint8_t> bytes;
        ok = w.Str(&name) && w.I64(&length) && w.Bytes(&bytes, length) && w.I32(&one) && w.I32(&format) &&
             w.I64(&width) && w.I64(&height) && w.I64(&stride);
        if (ok) {
          Log("raster " + name + " " + std::to_string(width) + "x" + std::to_string(height));
          std::lock_guard<std::mutex> lock(g_sceneMutex);
          g_uploads[name] = std::move(bytes);
        }
        ok = ok && w.Done();
        break;
      }
      case 10040: {
        uint8_t selector = 0;
        ok = w.Byte(&selector);
        for (int k = 0; ok && k < 6; ++k) ok = w.PutF32(float(selector) + float(k));
        ok = ok && w.Done();
        break;
      }
      case 10041: {
        int32_t a = 0, b = 0, length = 0;
        std::vector<uint8_t> bytes;
        ok = w.I32(&a) && w.I32(&b) && w.I32(&length) && w.Bytes(&bytes, length) && w.Done();
        break;
      }
      default: ok = w.Done(); break;
    }
    if (!ok) break;
  }
  ::shutdown(s, SHUT_RDWR);
  ::close(s);
}

// One client's thread: what the client sends can make a scene or an upload
// fail to allocate; that ends its connection, never the engine.
void ServeClient(int s) {
  try {
    Serve(s);
  } catch (const std::exception& e) {
    Log(std::string("client dropped: ") + e.what());
    ::shutdown(s, SHUT_RDWR);
    ::close(s);
  }
}

bool ParentAlive() { return g_options.parentPid <= 0 || ::kill(pid_t(g_options.parentPid), 0) == 0 || errno != ESRCH; }

int Usage() {
  std::fprintf(stderr,
               "usage: zenrender -listen -port N -pid P [-version V] [-level L] [-portfile F] [-log F]\n"
               "                 [-fault refuse|refuse-commands|short|slow|bad-done|close-mid|stall|long-run]\n"
               "                 [-delay MS] [-hello-wait MS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool listen = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "-listen") {
      listen = true;
    } else if (a == "-port" && (v = next())) {
      g_options.port = std::atoi(v);
    } else if (a == "-pid" && (v = next())) {
      g_options.parentPid = std::atol(v);
    } else if (a == "-version" && (v = next())) {
      g_options.version = std::atoi(v);
    } else if (a == "-level" && (v = next())) {
      g_options.level = std::atoi(v);
    } else if (a == "-portfile" && (v = next())) {
      g_options.portFile = v;
    } else if (a == "-log" && (v = next())) {
      g_options.logFile = v;
    } else if (a == "-delay" && (v = next())) {
      g_options.delayMs = std::atoi(v);
    } else if (a == "-hello-wait" && (v = next())) {
      g_options.helloWaitMs = std::atoi(v);
      if (g_options.helloWaitMs <= 0) return Usage();
    } else if (a == "-fault" && (v = next())) {
      std::string f = v;
      if (f == "refuse") g_options.fault = Fault::Refuse;
      else if (f == "refuse-commands") g_options.fault = Fault::RefuseCommands;
      else if (f == "short") g_options.fault = Fault::Short;
      else if (f == "slow") g_options.fault = Fault::Slow;
      else if (f == "bad-done") g_options.fault = Fault::BadDone;
      else if (f == "close-mid") g_options.fault = Fault::CloseMid;
      else if (f == "stall") g_options.fault = Fault::Stall;
      else if (f == "long-run") g_options.fault = Fault::LongRun;
      else return Usage();
    } else {
      return Usage();
    }
  }
  if (!listen || g_options.port < 0 || g_options.port > 65535) return Usage();
  ::signal(SIGPIPE, SIG_IGN);
  Tessera::InitCodePageTables();

  int ls = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(uint16_t(g_options.port));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A port whose last connections are still closing (TIME_WAIT) can be
  // listened on again at once, as servers usually allow.
  const int reuse = 1;
  if (ls >= 0) ::setsockopt(ls, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  if (ls < 0 || ::bind(ls, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(ls, SOMAXCONN) != 0) {
    std::perror("zenrender: listen");
    return 1;
  }
  socklen_t len = sizeof sa;
  ::getsockname(ls, reinterpret_cast<sockaddr*>(&sa), &len);
  const int port = ntohs(sa.sin_port);
  if (!g_options.portFile.empty()) {
    // Written beside and renamed, so a reader never sees half a number.
    std::string tmp = g_options.portFile + ".tmp";
    if (FILE* f = std::fopen(tmp.c_str(), "w")) {
      std::fprintf(f, "%d\n", port);
      std::fclose(f);
      std::rename(tmp.c_str(), g_options.portFile.c_str());
    }
  }
  Log("listening " + std::to_string(port));

  while (!g_quit && ParentAlive()) {
    pollfd pfd{ls, POLLIN, 0};
    if (::poll(&pfd, 1, 200) <= 0) continue;
    int s = ::accept4(ls, nullptr, nullptr, SOCK_CLOEXEC);
    if (s < 0) continue;
    int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Each client has a thread of its own; one whose thread cannot start is
    // closed and the engine goes on.
    try {
      std::thread(ServeClient, s).detach();
    } catch (const std::system_error&) {
      ::close(s);
    }
  }
  ::close(ls);
  Log("exit");
  return 0;
}
