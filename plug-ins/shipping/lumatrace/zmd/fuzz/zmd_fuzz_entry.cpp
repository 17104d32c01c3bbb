// One fuzzing run over the ZMD stream reader: the first byte chooses what
// to read, the rest is a stream in memory. Whatever was read is written
// back and read once more, so the writers see what the readers made.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tessera/Animation.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseList2D.h"
#include "tessera/BaseObject.h"
#include "tessera/BaseSelect.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/Layer.h"
#include "tessera/Material.h"
#include "tessera/PluginNode.h"
#include "tessera/TextureTag.h"

namespace {

// A selection whose last selected index is small enough for the byte-array
// set operations to run quickly.
bool SmallExtent(const Tessera::BaseSelect& s) {
  const int32_t n = s.GetRangeCount();
  int32_t first = 0, last = -1;
  return n == 0 || (s.GetRange(n - 1, &first, &last) && last < (1 << 20));
}

using namespace Tessera;

// The root lists a document reads its elements with.
class FuzzList : public RootList2D {
 public:
  bool Read(HyperFile* hf, int32_t id, int32_t level) override {
    if (RootList2D::Read(hf, id, level)) return true;
    auto* e = new BaseList2D(id);
    return ReadMember(hf, e, true);
  }
  bool Write(HyperFile* hf) override { return WriteMembers(hf, false); }
};

// Materials, shaders, layers and texture tags by their member chunk ids.
class FuzzSurfaceList : public RootList2D {
 public:
  bool Read(HyperFile* hf, int32_t id, int32_t level) override {
    if (RootList2D::Read(hf, id, level)) return true;
    BaseList2D* e = nullptr;
    switch (id) {
      case 5703: e = new Material(); break;
      case 5705: e = new BaseMaterial(5705, -1); break;
      case 5707: e = new BaseShader(5707); break;
      case 5616: e = new TextureTag(); break;
      case 100004801: e = new LayerObject(); break;
      default: return false;
    }
    return ReadMember(hf, e, true);
  }
  bool Write(HyperFile* hf) override { return WriteMembers(hf, false); }
};

struct Target {
  explicit Target(int kind) : kind(kind) {}
  int kind;
  BaseContainer container;
  FuzzList list;
  BaseList2D owner{5100};
  RootTag tags{&owner};
  PluginNode node;
  CTrack track;
  CCurve curve;
  RootObject objects;
  BaseSelect selection;
  FuzzSurfaceList surfaces;
  GeData values[8];

  void Read(HyperFile& hf) {
    switch (kind) {
      case 0:
        hf.ReadContainer(&container, true);
        break;
      case 1: {
        uint8_t tag = 0;
        int32_t id = 0, level = 0;
        if (hf.ReadChunkStart(&tag) && tag == kTagChunkStart && hf.ReadChunkIds(&id, &level)) list.Read(&hf, id, level);
        break;
      }
      case 2: {
        uint8_t tag = 0;
        int32_t id = 0, level = 0;
        if (hf.ReadChunkStart(&tag) && tag == kTagChunkStart && hf.ReadChunkIds(&id, &level)) tags.Read(&hf, id, level);
        break;
      }
      case 3:
        node.ReadNodeChunks(&hf, true);
        break;
      case 4:
        track.ReadNodeChunks(&hf, true);
        break;
      case 5:
        curve.ReadNodeChunks(&hf, true);
        break;
      case 7: {
        uint8_t tag = 0;
        int32_t id = 0, level = 0;
        if (hf.ReadChunkStart(&tag) && tag == kTagChunkStart && hf.ReadChunkIds(&id, &level))
          objects.Read(&hf, id, level);
        break;
      }
      case 8: {
        uint8_t tag = 0;
        int32_t id = 0, level = 0;
        if (hf.ReadChunkStart(&tag) && tag == kTagChunkStart && hf.ReadChunkIds(&id, &level) &&
            selection.Read(&hf, id, level) && SmallExtent(selection)) {
          // Walk the set operations over what was read. They work on a byte
          // per index, so a selection reaching far (a legitimate one too)
          // costs its extent in time and memory: those are left out here.
          BaseSelect other;
          other.SelectAll(3, 40);
          selection.ToggleAll(0, 50);
          selection.Merge(&other);
          selection.Intersect(&other);
          selection.Subtract(&other);
        }
        selection.ReadRanges(&hf);
        break;
      }
      case 9: {
        uint8_t tag = 0;
        int32_t id = 0, level = 0;
        if (hf.ReadChunkStart(&tag) && tag == kTagChunkStart && hf.ReadChunkIds(&id, &level))
          surfaces.Read(&hf, id, level);
        break;
      }
      default:
        for (GeData& v : values)
          if (!v.Read(&hf)) break;
        break;
    }
  }

  void Write(HyperFile& hf) {
    switch (kind) {
      case 0:
        hf.WriteContainer(container);
        break;
      case 1:
        list.Write(&hf);
        break;
      case 2:
        tags.Write(&hf);
        break;
      case 3:
        node.WriteChunk(&hf, kTypePluginNode);
        break;
      case 4:
        track.WriteChunk(&hf, kTypeTrack);
        break;
      case 5:
        curve.WriteChunk(&hf, 110415);
        break;
      case 7:
        objects.Write(&hf);
        break;
      case 8:
        selection.Write(&hf);
        selection.WriteRanges(&hf);
        break;
      case 9:
        surfaces.Write(&hf);
        break;
      default:
        for (const GeData& v : values) v.Write(&hf);
        break;
    }
  }
};

int32_t IdentFor(int kind) { return kind == 0 ? 0 : kIdentDocument; }

void ReadFrom(const uint8_t* data, size_t size, Target& target) {
  FilePath path;
  path.AttachReadMemory(data, static_cast<int64_t>(size));
  HyperFile hf;
  if (hf.Open(IdentFor(target.kind), path, kFileRead)) target.Read(hf);
  hf.Close();
}

}  // namespace

int TesseraFuzzOne(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int kind = data[0] % 10;
  Target first(kind);
  ReadFrom(data + 1, size - 1, first);

  MemoryFile memory;
  FilePath out;
  out.AttachWriteMemory(&memory);
  {
    HyperFile hf;
    if (hf.Open(IdentFor(kind), out, kFileWrite)) first.Write(hf);
    hf.Close();
  }
  const uint8_t* joined = nullptr;
  int64_t length = 0;
  if (memory.JoinBlocks(&joined, &length)) {
    Target second(kind);
    ReadFrom(joined, static_cast<size_t>(length), second);
  }
  return 0;
}
