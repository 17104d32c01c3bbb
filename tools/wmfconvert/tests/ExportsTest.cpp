// The exports, called through the shared library as a caller loads it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>

#include <fstream>
#include <unistd.h>

#include "TestUtil.h"

using namespace wmfconv;
using namespace wmftest;

namespace {

// Loads the conversion library at run time and tests it through its exported functions alone. One
// Library object, reached through Lib(), holds the handle and the looked-up pointers for all tests
// here. Small pictures and metafiles built in memory go in as paths, attached descriptors or
// memory blocks, and the tests check status codes, output bytes, progress values and who owns the
// source afterwards. Members initialise in declaration order, so the handle must stay first: each
// lookup below it uses it.
struct Library {
  void* handle = dlopen(WMFCONVERT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  template <class F>
  F Fn(const char* name) {
    return reinterpret_cast<F>(dlsym(handle, name));
  }
  using Convert = int16_t (*)(const ConvFileRef*, const ConvFileRef*, ConvOptions*);
  Convert load = Fn<Convert>("KOVLoadPICT");
  Convert import = Fn<Convert>("KOVImportFilter");
  Convert save = Fn<Convert>("KOVSavePICT");
  Convert exportFilter = Fn<Convert>("KOVExportFilter");
  int16_t (*isMyFile)(const char*) = Fn<int16_t (*)(const char*)>("KOVIsMyFile");
  int16_t (*toSymbols)(ConvFileRef*, ConvSymbol**, ImageDecoder*) =
      Fn<int16_t (*)(ConvFileRef*, ConvSymbol**, ImageDecoder*)>("pict2symMem");
  int16_t (*next)(const ConvSymbol*, ConvSymbol**) = Fn<int16_t (*)(const ConvSymbol*, ConvSymbol**)>("symNext");
  int16_t (*prev)(const ConvSymbol*, ConvSymbol**) = Fn<int16_t (*)(const ConvSymbol*, ConvSymbol**)>("symPrev");
  void (*freeList)(ConvSymbol*) = Fn<void (*)(ConvSymbol*)>("FreeSymbolList");
};

// The library is loaded on the first call and stays loaded for later tests, since nothing closes
// the handle.
Library& Lib() {
  static Library lib;
  return lib;
}

// Thirty painted squares of 10 by 10, each one unit further down and right. The symbol count in
// the last test relies on that number.
Bytes SamplePict() {
  Pict p(2, 0, 0, 100, 100);
  p.Op(0x1A).W16(0xFFFF).W16(0).W16(0);
  for (int i = 0; i < 30; ++i) p.Op(0x31).Rect(int16_t(i), int16_t(i), int16_t(i + 10), int16_t(i + 10));
  p.End();
  return p.b;
}

// Also serves to create an empty destination when given no bytes, because the conversions open
// their output without creating it.
void WriteFile(const std::string& path, const Bytes& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), long(b.size()));
}

// A file that cannot be opened reads as empty, which the size assertions in the callers then
// catch.
Bytes ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), {});
}

}  // namespace

TEST(Exports, ExactlyTheNamedFunctions) {
  Library& l = Lib();
  ASSERT_NE(l.handle, nullptr) << dlerror();
  EXPECT_NE(l.load, nullptr);
  EXPECT_NE(l.import, nullptr);
  EXPECT_NE(l.save, nullptr);
  EXPECT_NE(l.exportFilter, nullptr);
  EXPECT_NE(l.isMyFile, nullptr);
  EXPECT_NE(l.toSymbols, nullptr);
  EXPECT_NE(l.freeList, nullptr);
  EXPECT_EQ(dlsym(l.handle, "ConvertPictToSymbols"), nullptr);
  // The mangled C++ name of StreamOpen: finding it would mean that internal functions leak out of
  // the library.
  EXPECT_EQ(dlsym(l.handle, "_ZN7wmfconv10StreamOpenEPKNS_11ConvFileRefEPKc"), nullptr);
}

TEST(Exports, NullSymbolsAndLists) {
  // Starting from a non-null value proves that the call writes null itself rather than leaving the
  // variable alone.
  ConvSymbol* out = reinterpret_cast<ConvSymbol*>(1);
  EXPECT_EQ(Lib().next(nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<ConvSymbol*>(1);
  EXPECT_EQ(Lib().prev(nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
  Lib().freeList(nullptr);
}

TEST(Exports, FileDetectionAndConversionBothWays) {
  std::string pict = TempPath("in.pict"), wmf = TempPath("out.wmf"), back = TempPath("back.pict");
  Bytes withPreamble(512, 0);
  Bytes sample = SamplePict();
  withPreamble.insert(withPreamble.end(), sample.begin(), sample.end());
  WriteFile(pict, withPreamble);
  EXPECT_EQ(Lib().isMyFile(pict.c_str()), 1);
  WriteFile(wmf, {});
  EXPECT_EQ(Lib().isMyFile(wmf.c_str()), 0);  // fewer than 20 bytes
  // A plain path travels in the place of a ConvFileRef, so the library has to tell the two forms
  // apart from the bytes it is given.
  EXPECT_EQ(Lib().load(reinterpret_cast<const ConvFileRef*>(pict.c_str()),
                       reinterpret_cast<const ConvFileRef*>(wmf.c_str()), nullptr),
            0);
  Bytes m = ReadFile(wmf);
  ASSERT_GT(m.size(), 100u);
  EXPECT_EQ(LE32(m, 0), 0x9AC6CDD7u);
  WriteFile(back, {});
  EXPECT_EQ(Lib().save(reinterpret_cast<const ConvFileRef*>(wmf.c_str()),
                       reinterpret_cast<const ConvFileRef*>(back.c_str()), nullptr),
            0);
  Bytes p = ReadFile(back);
  ASSERT_GT(p.size(), 600u);
  // The 512 byte preamble is followed by a 2 byte size and an 8 byte frame, so the version opcode
  // stands 10 bytes after the preamble.
  EXPECT_EQ(BE16(p, 512 + 10), 0x0011);
  // The destination must exist: it is opened, not created.
  std::string none = TempPath("none.wmf");
  // Removes a file left by an earlier run, which would otherwise let the open succeed.
  unlink(none.c_str());
  EXPECT_EQ(Lib().load(reinterpret_cast<const ConvFileRef*>(pict.c_str()),
                       reinterpret_cast<const ConvFileRef*>(none.c_str()), nullptr),
            kBadDestination);
  EXPECT_EQ(Lib().save(reinterpret_cast<const ConvFileRef*>(pict.c_str()),
                       reinterpret_cast<const ConvFileRef*>(back.c_str()), nullptr),
            kNotMetafile);
  for (auto& f : {pict, wmf, back}) unlink(f.c_str());
}

TEST(Exports, ReferenceFormsAndNames) {
  ConvFileRef bad{};
  // The second byte names the kind of reference; the attached file below uses 'p' there, and 'x'
  // is refused.
  bad.bytes[1] = 'x';
  ConvFileRef mem = MemoryRef(SamplePict());
  ConvFileRef out = EmptyMemoryRef();
  EXPECT_EQ(Lib().load(&bad, &out, nullptr), kBadSource);
  EXPECT_EQ(Lib().load(&mem, &bad, nullptr), kBadDestination);
  EXPECT_EQ(Lib().save(nullptr, &out, nullptr), kBadSource);
  EXPECT_EQ(Lib().save(&mem, nullptr, nullptr), kBadDestination);
  // A name longer than the 79 characters the name buffer holds is refused, not cut.
  std::string longName = TempPath(std::string(100, 'n'));
  EXPECT_EQ(Lib().load(reinterpret_cast<const ConvFileRef*>(longName.c_str()), &out, nullptr), kBadSource);
  EXPECT_EQ(Lib().load(&mem, reinterpret_cast<const ConvFileRef*>(longName.c_str()), nullptr), kBadDestination);
  EXPECT_EQ(Lib().isMyFile(longName.c_str()), 0);
  GlobalFree(reinterpret_cast<ConvMemoryRef*>(&mem)->block);
}

TEST(Exports, AttachedFileStaysOpenAndIsReadFromItsBase) {
  std::string path = TempPath("attached.bin");
  // Filler of exactly base bytes: reading from the start of the file would meet 0xEE instead of
  // the picture.
  Bytes file(100, 0xEE);
  Bytes sample = SamplePict();
  file.insert(file.end(), sample.begin(), sample.end());
  WriteFile(path, file);
  int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ConvFileRef src{};
  src.bytes[1] = 'p';
  uint32_t base = 100;
  int64_t descriptor = fd;
  // The fields lie at offsets 6 and 10 of the byte array, which need not be aligned for their
  // types, hence memcpy.
  std::memcpy(src.bytes + 2 + 4, &base, 4);
  std::memcpy(src.bytes + 2 + 8, &descriptor, 8);
  ConvFileRef dst = EmptyMemoryRef();
  EXPECT_EQ(Lib().load(&src, &dst, nullptr), 0);
  Bytes m = RefBytes(dst);
  EXPECT_EQ(LE32(m, 0), 0x9AC6CDD7u);
  EXPECT_NE(fcntl(fd, F_GETFD), -1);  // the caller's file is not closed
  close(fd);
  unlink(path.c_str());
}

TEST(Exports, MemoryConversionWithProgressInTwoHalves) {
  // The hook is a plain function pointer, so its lambda cannot capture; the vector is static, and
  // is cleared because it would keep its values if the test ran again.
  static std::vector<int> values;
  values.clear();
  ConvOptions o{};
  o.progress = [](int16_t v) -> int16_t {
    values.push_back(v);
    return 0;
  };
  std::strcpy(o.switches, " -v -W");
  ConvFileRef src = MemoryRef(SamplePict());  // no preamble: found at offset 2, flag 31 set
  ConvFileRef dst = EmptyMemoryRef();
  ASSERT_EQ(Lib().import(&src, &dst, &o), 0);
  EXPECT_NE(o.flags & kFlagNoPreamble, 0u);
  EXPECT_NE(o.flags & kFlagNoPlaceable, 0u);
  Bytes m = RefBytes(dst);
  EXPECT_EQ(LE16(m, 0), 1);  // no placeable header with -W
  ASSERT_GE(values.size(), 4u);
  EXPECT_EQ(values.back(), 100);
  // Sorted values show that writing continues from where reading ended instead of starting again
  // at zero.
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  auto mid = std::find_if(values.begin(), values.end(), [](int v) { return v > 50; });
  ASSERT_NE(mid, values.end());
  EXPECT_TRUE(std::find(values.begin(), values.end(), 50) != values.end());  // reading ends, writing starts at 50
  EXPECT_LE(values.front(), 50);
  // The source block went back freed: the stream took it over and closed it.
  GlobalFree(reinterpret_cast<ConvMemoryRef*>(&src)->block ? GlobalHandle(reinterpret_cast<ConvMemoryRef*>(&src)->block)
                                                            : nullptr);
}

TEST(Exports, ProgressHookStopsSaving) {
  Wmf w(false);
  // Rectangle records store bottom, right, top, left, so this is a box from 0,0 to 20,20.
  for (int i = 0; i < 50; ++i) w.Rec(0x041B, {20, 20, 0, 0});
  w.End();
  ConvOptions o{};
  o.progressEnd = 100;
  o.progress = [](int16_t v) -> int16_t { return v > 10 ? 5 : 0; };
  ConvFileRef src = MemoryRef(w.b), dst = EmptyMemoryRef();
  // The hook's own nonzero answer comes back unchanged as the result of the export.
  EXPECT_EQ(Lib().exportFilter(&src, &dst, &o), 5);
}

TEST(Exports, PictToSymbolsLeavesTheSourceBlockLockedWithTheCaller) {
  size_t before = YDWin32::LiveGlobalBlocks();
  ConvFileRef ref = MemoryRef(SamplePict());
  // The handle is kept aside because the call clears the block field in the reference, and the
  // test still has to free it.
  HGLOBAL block = reinterpret_cast<ConvMemoryRef*>(&ref)->block;
  ConvSymbol* head = nullptr;
  ASSERT_EQ(Lib().toSymbols(&ref, &head, nullptr), 0);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->kind, kFrame);
  int rects = 0;
  // The count walks the list through the exported symNext; n starts as null and the loop ends when
  // no further symbol is given.
  for (ConvSymbol* s = head; s;) {
    if (s->kind == kRectangle) ++rects;
    ConvSymbol* n = nullptr;
    Lib().next(s, &n);
    s = n;
  }
  EXPECT_EQ(rects, 30);
  // Neither written back nor unlocked nor freed: the caller's own handle
  // frees it.
  EXPECT_EQ(reinterpret_cast<ConvMemoryRef*>(&ref)->block, nullptr);
  EXPECT_EQ(YDWin32::GlobalLockCount(block), 1);
  Lib().freeList(head);
  EXPECT_EQ(GlobalFree(block), nullptr);
  // Holds only after both the symbol list and the source block are released, so a block left
  // behind by either would show here.
  EXPECT_EQ(YDWin32::LiveGlobalBlocks(), before);
}

