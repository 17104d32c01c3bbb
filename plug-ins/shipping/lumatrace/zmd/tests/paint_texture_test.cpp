// Paint-texture files: PackBits rows, the file layout, alpha channels read
// back, and the reader's handling of odd rows.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "TestSupport.h"
#include "tessera/PaintTexture.h"

using namespace Tessera;
using namespace tessera_test;

namespace {

int32_t ReadBE(const Bytes& b, size_t at) {
  return int32_t((uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3]);
}

// An image in memory: a colour plane of `bytes per pixel` interleaved
// channels and one-byte alpha channels.
class MemoryImage : public PaintBitmapAccess {
 public:
  bool Create(int32_t w, int32_t h, int32_t m) override {
    width = w, height = h, mode = m;
    created = true;
    return !refuseCreate;
  }
  bool AddAlpha(int32_t index, int32_t w, int32_t h, int32_t m) override {
    added.push_back({index, w, h, m});
    const int64_t n = int64_t(w) * h;
    alpha.emplace_back(size_t(n > 0 && n < (1 << 20) ? n : 0), 0);
    return !refuseAlpha;
  }
  void SetAlphaRow(int32_t index, int32_t x, int32_t y, int32_t w, const uint8_t* bytes) override {
    rowsSet.push_back({index, x, y, w});
    std::vector<uint8_t>& a = alpha.back();
    for (int32_t i = 0; i < w && size_t(y * width + x + i) < a.size(); ++i) a[size_t(y * width + x + i)] = bytes[i];
  }
  int32_t GetWidth() override { return width; }
  int32_t GetHeight() override { return height; }
  int32_t GetMode() override { return mode; }
  void GetRow(int32_t x, int32_t y, int32_t w, uint8_t* buffer) override {
    const int32_t c = mode == 2 || mode == 3 ? 1 : 3;
    for (int32_t i = 0; i < w * c; ++i) buffer[i] = colour[size_t((y * width + x) * c + i)];
  }
  int32_t GetAlphaCount() override { return int32_t(alpha.size()); }
  void GetAlphaRow(int32_t index, int32_t x, int32_t y, int32_t w, uint8_t* buffer) override {
    for (int32_t i = 0; i < w; ++i) buffer[i] = alpha[size_t(index)][size_t(y * width + x + i)];
  }

  struct Call {
    int32_t a, b, c, d;
  };
  int32_t width = 0, height = 0, mode = 0;
  bool created = false, refuseCreate = false, refuseAlpha = false;
  std::vector<uint8_t> colour;
  std::vector<std::vector<uint8_t>> alpha;
  std::vector<Call> added, rowsSet;
};

Bytes SaveImage(MemoryImage& image, bool* ok = nullptr) {
  MemoryFile memory;
  FilePath path;
  path.AttachWriteMemory(&memory);
  {
    K3DImageFilter filter;
    const bool saved = filter.Save(path, &image);
    if (ok) *ok = saved;
  }
  Bytes out;
  for (int32_t i = 0; i < memory.BlockCount(); ++i) {
    const uint8_t* d = nullptr;
    int64_t n = 0;
    memory.GetBlock(i, &d, &n);
    out.insert(out.end(), d, d + n);
  }
  return out;
}

bool LoadImage(const Bytes& file, MemoryImage& image) {
  FilePath path;
  path.AttachReadMemory(file.data(), int64_t(file.size()));
  K3DImageFilter filter;
  return filter.Load(path, &image);
}

Bytes Pack(const Bytes& row) {
  Bytes out(row.size() * 2 + 2);
  const int32_t n = PackRow(row.data(), int32_t(row.size()), out.data(), int32_t(out.size()));
  out.resize(size_t(n));
  return out;
}

TEST(PaintTexture, ImageAccessOperationsKeepTheirSlots) {
  using A = PaintBitmapAccess;
  EXPECT_EQ(SlotOf(&A::Create), 0);
  EXPECT_EQ(SlotOf(&A::AddAlpha), 1);
  EXPECT_EQ(SlotOf(&A::SetAlphaRow), 3);
  EXPECT_EQ(SlotOf(&A::GetWidth), 4);
  EXPECT_EQ(SlotOf(&A::GetHeight), 5);
  EXPECT_EQ(SlotOf(&A::GetMode), 6);
  EXPECT_EQ(SlotOf(&A::GetRow), 7);
  EXPECT_EQ(SlotOf(&A::GetAlphaCount), 8);
  EXPECT_EQ(SlotOf(&A::GetAlphaRow), 9);
  // The alpha record is a chunk of its own, not a layer; both answer the
  // channel operations right after the chunk's.
  EXPECT_FALSE((std::is_base_of_v<K3DPaintLayer, K3DAlpha>));
  EXPECT_TRUE((std::is_base_of_v<PrivateChunk, K3DAlpha>));
  const std::ptrdiff_t last = SlotOf(&PrivateChunk::GetChunkLevel);
  EXPECT_EQ(SlotOf(&K3DAlpha::AddChannel), last + 1);
  EXPECT_EQ(SlotOf(&K3DPaintLayer::GetChannelRow), last + 4);
}

TEST(PaintTexture, PackBitsRows) {
  EXPECT_EQ(Pack(Bytes{'a', 'a', 'a', 'b'}), (Bytes{0xFE, 'a', 0x00, 'b'}));
  EXPECT_EQ(Pack(Bytes{'a', 'a', 'b', 'b'}), (Bytes{0x03, 'a', 'a', 'b', 'b'}));
  // 1000 equal bytes: seven packets of 128 and one of 104.
  const Bytes same = Pack(Bytes(1000, 7));
  ASSERT_EQ(same.size(), 16u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(same[size_t(2 * i)], uint8_t(int8_t(-127)));
  EXPECT_EQ(same[14], uint8_t(int8_t(-103)));
  // Literal packets close at 128 bytes.
  Bytes ramp(300);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i);
  const Bytes lit = Pack(ramp);
  ASSERT_EQ(lit.size(), 303u);
  EXPECT_EQ(lit[0], 127);
  EXPECT_EQ(lit[129], 127);
  EXPECT_EQ(lit[258], 43);
  Bytes back(300);
  EXPECT_TRUE(UnpackRow(lit.data(), int32_t(lit.size()), back.data(), 300));
  EXPECT_EQ(back, ramp);
  // The capacity is a hard bound.
  Bytes small(3);
  EXPECT_EQ(PackRow(ramp.data(), 10, small.data(), 3), 0);
  // Unpacking: 0x80 is skipped; bytes left over or missing answer false.
  Bytes out(4);
  EXPECT_TRUE(UnpackRow(Bytes{0x80, 0xFD, 9}.data(), 3, out.data(), 4));
  EXPECT_EQ(out, (Bytes{9, 9, 9, 9}));
  EXPECT_FALSE(UnpackRow(Bytes{0xFD, 9, 1}.data(), 3, out.data(), 4));
  EXPECT_FALSE(UnpackRow(Bytes{0x01, 5, 6}.data(), 3, out.data(), 4));
  EXPECT_FALSE(UnpackRow(Bytes{0xFD}.data(), 1, out.data(), 4));
}

TEST(PaintTexture, ImageWithAlphaRoundTrips) {
  MemoryImage image;
  image.width = 5, image.height = 3, image.mode = 5;
  for (int32_t i = 0; i < 15 * 3; ++i) image.colour.push_back(uint8_t(i));
  image.alpha.push_back(Bytes(15, 200));
  Bytes second(15);
  for (size_t i = 0; i < second.size(); ++i) second[i] = uint8_t(i * 3);
  image.alpha.push_back(second);
  bool ok = false;
  const Bytes file = SaveImage(image, &ok);
  ASSERT_TRUE(ok);
  MemoryImage back;
  ASSERT_TRUE(LoadImage(file, back));
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.mode, 4);  // bit 0 cleared
  ASSERT_EQ(back.added.size(), 2u);
  EXPECT_EQ(back.added[0].d, 2);
  // Reading passes every layer with the same index; the last one read is
  // the second channel.
  EXPECT_EQ(back.added[1].a, 0);
  EXPECT_EQ(back.alpha[0], Bytes(15, 200));
  EXPECT_EQ(back.alpha[1], second);
  EXPECT_EQ(back.rowsSet.size(), 6u);
}

TEST(PaintTexture, ImageWithoutAlphaWritesNoAlphaRecord) {
  MemoryImage image;
  image.width = 4, image.height = 2, image.mode = 2;
  image.colour = Bytes(8, 1);
  const Bytes file = SaveImage(image);
  auto has = [&](int32_t id) {
    for (size_t i = 0; i + 4 < file.size(); ++i)
      if (file[i] == 1 && ReadBE(file, i + 1) == id) return true;
    return false;
  };
  EXPECT_TRUE(has(PaintIds::kTexture));
  EXPECT_TRUE(has(PaintIds::kTextureHeader));
  EXPECT_FALSE(has(PaintIds::kAlpha));
  MemoryImage back;
  ASSERT_TRUE(LoadImage(file, back));
  EXPECT_TRUE(back.created);
  EXPECT_TRUE(back.added.empty());
  // A colour mode other than grey or RGB is not written.
  MemoryImage odd;
  odd.width = 1, odd.height = 1, odd.mode = 8;
  bool ok = true;
  SaveImage(odd, &ok);
  EXPECT_FALSE(ok);
  // An image of size 0 writes the rows header only and reads back.
  MemoryImage empty;
  empty.mode = 4;
  const Bytes none = SaveImage(empty, &ok);
  EXPECT_TRUE(ok);
  MemoryImage emptyBack;
  EXPECT_TRUE(LoadImage(none, emptyBack));
  EXPECT_EQ(emptyBack.width, 0);
}

// A file written by hand: one alpha layer whose rows the test chooses.
Bytes LayerFile(int32_t layerMode, int32_t width, int32_t channels,
                const std::function<void(HyperFile&)>& rows,
                const std::function<void(HyperFile&)>& beforeRows = {}) {
  return WriteStream(PaintIds::kIdent, [&](HyperFile& hf) {
    hf.WriteChunkStart(PaintIds::kTexture, 0);
    hf.WriteChunkStart(PaintIds::kTextureHeader, 1);
    hf.WriteInt32(width);
    hf.WriteInt32(1);
    hf.WriteInt32(2);
    hf.WriteChunkEnd();
    hf.WriteChunkStart(PaintIds::kAlpha, 0);
    hf.WriteChunkStart(PaintIds::kList, 0);
    hf.WriteChunkStart(PaintIds::kLayer, 0);
    hf.WriteChunkStart(PaintIds::kLayerRecord, 0);
    hf.WriteInt32(layerMode);
    const uint8_t zero = 0;
    hf.WriteMemory(&zero, 1);
    hf.WriteInt32(0);
    hf.WriteFloat(1.0);
    hf.WriteBool(false);
    hf.WriteInt32(0);
    hf.WriteInt32(0);
    hf.WriteString(String("Alpha"));
    hf.WriteInt32(0);
    hf.WriteInt32(0);
    hf.WriteBool(false);
    hf.WriteChunkEnd();
    if (beforeRows) beforeRows(hf);
    hf.WriteChunkStart(PaintIds::kRows, 1);
    hf.WriteInt32(0);
    hf.WriteInt32(0);
    hf.WriteInt32(width);
    hf.WriteInt32(1);
    hf.WriteInt32(channels);
    rows(hf);
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
}

TEST(PaintTexture, OddRowsAreHandledSafely) {
  // Packed bytes left over after the width: that channel's row is zeros.
  const Bytes leftover = LayerFile(2, 4, 1, [](HyperFile& hf) {
    const Bytes packed{0xFD, 9, 0x00, 5};
    hf.WriteUChar(1);
    hf.WriteMemory(packed.data(), 4);
  });
  MemoryImage a;
  ASSERT_TRUE(LoadImage(leftover, a));
  ASSERT_EQ(a.alpha.size(), 1u);
  EXPECT_EQ(a.alpha[0], Bytes(4, 0));
  // A raw block shorter than the width: the missing bytes are zeros.
  const Bytes shortRaw = LayerFile(2, 4, 1, [](HyperFile& hf) {
    const Bytes raw{7, 8};
    hf.WriteUChar(0);
    hf.WriteMemory(raw.data(), 2);
  });
  MemoryImage b;
  ASSERT_TRUE(LoadImage(shortRaw, b));
  EXPECT_EQ(b.alpha[0], (Bytes{7, 8, 0, 0}));
  // A layer of mode 5 (four bytes a pixel) with one channel in the file:
  // the conversion stays inside the row.
  const Bytes wide = LayerFile(5, 4, 1, [](HyperFile& hf) {
    const Bytes raw{30, 60, 90, 120};
    hf.WriteUChar(0);
    hf.WriteMemory(raw.data(), 4);
  });
  MemoryImage c;
  ASSERT_TRUE(LoadImage(wide, c));
  EXPECT_EQ(c.alpha[0][0], uint8_t((60 + 90 + 120) / 3));
  // Mode 4 averages three channels.
  const Bytes rgb = LayerFile(4, 1, 3, [](HyperFile& hf) {
    for (uint8_t v : {uint8_t(10), uint8_t(20), uint8_t(61)}) {
      hf.WriteUChar(0);
      hf.WriteMemory(&v, 1);
    }
  });
  MemoryImage d;
  ASSERT_TRUE(LoadImage(rgb, d));
  EXPECT_EQ(d.alpha[0][0], 30);
  // Sizes the file cannot hold are refused before any row buffer is made.
  const Bytes huge = LayerFile(2, 0x7FFFFFFF, 1, [](HyperFile& hf) {
    hf.WriteUChar(0);
    hf.WriteMemory("x", 1);
  });
  MemoryImage e;
  EXPECT_FALSE(LoadImage(huge, e));
  EXPECT_TRUE(e.rowsSet.empty());
  // The error a rows chunk leaves on the stream: a negative channel count
  // asks for a row buffer that cannot be had, a size past the stream is a
  // read error.
  struct Case {
    int32_t width, channels, error;
  } cases[] = {{4, -1, kFileErrMemory}, {0x7FFFFFFF, 1, kFileErrRead}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    const Bytes rows = WriteStream(PaintIds::kIdent, [&](HyperFile& hf) {
      hf.WriteChunkStart(PaintIds::kRows, 1);
      for (int32_t v : {0, 0, c.width, 1, c.channels}) hf.WriteInt32(v);
      hf.WriteUChar(0);
      hf.WriteMemory("x", 1);
      hf.WriteChunkEnd();
    });
    K3DImageFilter filter;
    MemoryImage image;
    filter.image = &image;
    ReadStream in(rows, PaintIds::kIdent);
    ASSERT_TRUE(in.opened);
    in.hf.SetOwner(&filter);
    uint8_t tag = 0;
    int32_t id = 0, level = 0;
    ASSERT_TRUE(in.hf.ReadChunkStart(&tag) && in.hf.ReadChunkIds(&id, &level));
    K3DPaintLayer layer;
    EXPECT_FALSE(layer.Read(&in.hf, id, level));
    EXPECT_EQ(in.hf.GetError(), c.error);
    EXPECT_TRUE(image.rowsSet.empty());
  }
}

TEST(PaintTexture, ChunksNotTakenAreSkippedAndReadingGoesOn) {
  const auto raw = [](HyperFile& hf) {
    const Bytes row{7, 8, 9};
    hf.WriteUChar(0);
    hf.WriteMemory(row.data(), 3);
  };
  // A chunk of a kind the layer does not take, ahead of its rows: the rows
  // are still read, and so is the rest of the file.
  const Bytes file = LayerFile(2, 3, 1, raw, [](HyperFile& hf) {
    hf.WriteChunkStart(4242, 0);
    hf.WriteInt32(5);
    hf.WriteChunkEnd();
  });
  MemoryImage image;
  ASSERT_TRUE(LoadImage(file, image));
  ASSERT_EQ(image.alpha.size(), 1u);
  EXPECT_EQ(image.alpha[0], (Bytes{7, 8, 9}));
  EXPECT_EQ(image.rowsSet.size(), 1u);
  // A channel the image refuses fails the load, and its rows reach no
  // channel.
  MemoryImage refusing;
  refusing.refuseAlpha = true;
  EXPECT_FALSE(LoadImage(LayerFile(2, 3, 1, raw), refusing));
  EXPECT_TRUE(refusing.rowsSet.empty());
}

TEST(PaintTexture, RefusedImageAndOldColourRowsFail) {
  MemoryImage image;
  image.width = 2, image.height = 2, image.mode = 4;
  image.colour = Bytes(12, 3);
  const Bytes file = SaveImage(image);
  MemoryImage refusing;
  refusing.refuseCreate = true;
  EXPECT_FALSE(LoadImage(file, refusing));
  const Bytes old = WriteStream(PaintIds::kIdent, [](HyperFile& hf) {
    hf.WriteChunkStart(PaintIds::kTexture, 0);
    hf.WriteChunkStart(PaintIds::kRows, 1);
    hf.WriteInt32(0);
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
  MemoryImage back;
  EXPECT_FALSE(LoadImage(old, back));
  // Without the filter as the stream's owner nothing is read.
  ReadStream in(file, PaintIds::kIdent);
  K3DTexture texture;
  EXPECT_FALSE(texture.Read(&in.hf, PaintIds::kTextureHeader, 1));
}

}  // namespace
