// A node's memory block as the inspection tools read and write it, and the
// text object's layout lists (line starts, character widths, styles, style
// runs and tab stops) that the host hands over as little-endian records.
//
// Only user-data nodes have a block here: an 84-byte header of the host's
// own, which nobody writes, and the payload, which is the object's data.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ISDK.h"
#include "document/NodeMemory.h"
#include "document/Routines.h"
#include "ydhost/Host.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {
using namespace routines;

constexpr short kLineStartsRequest = 7001, kStylesRequest = 7002, kRunsRequest = 7003, kTabStopsRequest = 7004,
                kCharWidthsRequest = 7005;
// A character is 0.6 of its size wide, as the plan draws it.
constexpr double kCharWidthFactor = 0.6;

Object* UserData(KDObjectHandle h) { return ObjOf(h, {kUserDataNode}); }

template <class T>
void PutLE(std::vector<uint8_t>& out, size_t at, T value) {
  uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));  // the host runs little-endian
  std::copy(bytes, bytes + sizeof(T), out.begin() + long(at));
}

bool SameStyle(const TextRun& a, const TextRun& b) {
  return a.font == b.font && a.size == b.size && a.style == b.style && a.color == b.color;
}

const TextData* TextOf(void* in) {
  Object* t = ObjOf(static_cast<KDObjectHandle>(in), {kTextNode});
  return t ? t->text.get() : nullptr;
}

// Lines end at carriage returns; a text without characters has no line.
std::vector<uint8_t> LineStarts(const TextData& d) {
  std::vector<int16_t> starts;
  if (!d.chars.empty()) starts.push_back(0);
  for (size_t i = 0; i < d.chars.size() && i < 0x7FFF; ++i)
    if (d.chars[i] == u'\r' && i + 1 < d.chars.size()) starts.push_back(int16_t(i + 1));
  std::vector<uint8_t> out(starts.size() * 2);
  for (size_t i = 0; i < starts.size(); ++i) PutLE(out, i * 2, starts[i]);
  return out;
}

std::vector<uint8_t> CharWidths(const TextData& d) {
  std::vector<uint8_t> out(d.runs.size() * 8);
  for (size_t i = 0; i < d.runs.size(); ++i) {
    const double w = d.chars.size() > i && d.chars[i] == u'\r' ? 0.0 : kCharWidthFactor * d.runs[i].size;
    PutLE(out, i * 8, w);
  }
  return out;
}

// The distinct character styles in their first order, and for each change
// of style a run naming its record.
void StylesAndRuns(const TextData& d, std::vector<TextRun>& styles, std::vector<std::pair<int16_t, int16_t>>& runs) {
  for (size_t i = 0; i < d.runs.size() && i < 0x7FFF; ++i) {
    size_t k = 0;
    while (k < styles.size() && !SameStyle(styles[k], d.runs[i])) ++k;
    if (k == styles.size()) styles.push_back(d.runs[i]);
    if (runs.empty() || runs.back().second != int16_t(k)) runs.emplace_back(int16_t(i), int16_t(k));
  }
}

std::vector<uint8_t> StyleRecords(const TextData& d) {
  std::vector<TextRun> styles;
  std::vector<std::pair<int16_t, int16_t>> runs;
  StylesAndRuns(d, styles, runs);
  std::vector<uint8_t> out(styles.size() * 32, 0);
  for (size_t i = 0; i < styles.size(); ++i) {
    const size_t at = i * 32;
    const TextRun& s = styles[i];
    PutLE(out, at + 0, int16_t(std::lround(std::min(s.size, 32767.0))));
    PutLE(out, at + 2, int16_t(std::lround(std::min(0.8 * s.size, 32767.0))));
    PutLE(out, at + 4, uint16_t(s.font));
    out[at + 6] = uint8_t(s.style & 0x1F);
    PutLE(out, at + 10, uint16_t(s.color));
    PutLE(out, at + 16, s.size);
    PutLE(out, at + 24, int32_t(0));  // no named text style
    PutLE(out, at + 28, 0.0f);
  }
  return out;
}

std::vector<uint8_t> RunRecords(const TextData& d) {
  std::vector<TextRun> styles;
  std::vector<std::pair<int16_t, int16_t>> runs;
  StylesAndRuns(d, styles, runs);
  std::vector<uint8_t> out(runs.size() * 4);
  for (size_t i = 0; i < runs.size(); ++i) {
    PutLE(out, i * 4, runs[i].first);
    PutLE(out, i * 4 + 2, runs[i].second);
  }
  return out;
}

void Answer(Host& host, short request, std::vector<uint8_t> (*make)(const TextData&)) {
  // in: the text object; out: a byte vector the records are written into.
  host.Requests()[request] = [make](void* in, void* out) {
    const TextData* d = TextOf(in);
    if (!d || !out) return false;
    *static_cast<std::vector<uint8_t>*>(out) = make(*d);
    return true;
  };
}

void InstallNodeMemory(Host& host) {
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  sdk.On<SetObjectMemorySize>([](KDObjectHandle h, size_t bytes) {
    Object* o = UserData(h);
    if (!o || bytes < kUserDataHeaderBytes) return false;
    Change(o).data.resize(bytes - kUserDataHeaderBytes, 0);
    return true;
  });
  sdk.On<ReadObjectMemory>([](KDObjectHandle h, size_t offset, void* out, size_t capacity) -> size_t {
    Object* o = UserData(h);
    const size_t size = o ? kUserDataHeaderBytes + o->data.size() : 0;
    if (!o || !out || offset >= size) return 0;
    const size_t n = std::min(capacity, size - offset);
    auto* dst = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < n; ++i) {
      const size_t at = offset + i;
      dst[i] = at < kUserDataHeaderBytes ? 0 : o->data[at - kUserDataHeaderBytes];
    }
    return n;
  });
  sdk.On<WriteObjectMemory>([](KDObjectHandle h, size_t offset, const void* bytes, size_t count) {
    Object* o = UserData(h);
    if (!o || (!bytes && count) || offset < kUserDataHeaderBytes) return false;
    const size_t at = offset - kUserDataHeaderBytes;
    if (at > o->data.size() || count > o->data.size() - at) return false;
    if (count) std::memcpy(Change(o).data.data() + at, bytes, count);
    return true;
  });
  Answer(host, kLineStartsRequest, &LineStarts);
  Answer(host, kStylesRequest, &StyleRecords);
  Answer(host, kRunsRequest, &RunRecords);
  // The host's texts have no tab stops.
  Answer(host, kTabStopsRequest, [](const TextData&) { return std::vector<uint8_t>(); });
  Answer(host, kCharWidthsRequest, &CharWidths);
}

HostPart partNodeMemory("node memory", &InstallNodeMemory);

// user-data <object> <tag> <text>: a user-data node with the four-character
// tag on the object's attached list, its payload the text and a zero.
int CmdUserData(Session& s, const std::vector<std::string>& args) {
  const ObjectId owner = args.size() == 3 ? SessionObject(s, args[0]) : 0;
  if (!owner || args[1].size() != 4) {
    s.Fail("usage: user-data <object> <four-character tag> <text>");
    return 1;
  }
  Document& doc = s.host.Doc();
  Object& node = doc.NewObject(kUserDataNode);
  const std::string& t = args[1];
  node.tag = OSType(uint8_t(t[0])) << 24 | OSType(uint8_t(t[1])) << 16 | OSType(uint8_t(t[2])) << 8 | uint8_t(t[3]);
  node.data.assign(args[2].begin(), args[2].end());
  node.data.push_back(0);
  const ObjectId id = node.id;
  doc.Unlink(id);
  doc.LinkAtEnd(id, owner, ListKind::Aux);
  s.out << "user-data " << t << " on " << args[0] << "\n";
  return 0;
}

SessionCommand userDataCmd("user-data", "user-data <object> <tag> <text>", &CmdUserData);

}  // namespace
}  // namespace ydhost
