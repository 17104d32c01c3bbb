// The preview reader against documents made by PIL and python-snappy, the
// two exports and the COM server loaded as the shell loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <snappy.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Handler.h"
#include "PreviewReader.h"

namespace fs = std::filesystem;
using namespace thumbpreview;

namespace {

const std::string& Docs() {
  static const std::string dir = [] {
    std::string t = "/tmp/thumbpreview-test-XXXXXX";
    if (!mkdtemp(t.data())) std::abort();
    std::string cmd = std::string("/usr/bin/python3 ") + THUMB_MAKE_DOCS + " " + t;
    if (std::system(cmd.c_str()) != 0) std::abort();
    return t;
  }();
  return dir;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Doc(const char* name) { return Docs() + "/" + name; }

// The library as the shell and other programs load it.
struct Library {
  // RTLD_NOW resolves the library's undefined symbols during the load, so a missing dependency
  // stops the run here and not halfway through a test. The handle stays open, which keeps the
  // function pointers valid.
  Library() {
    handle = dlopen(THUMBPREVIEW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) std::abort();
    getClassObject = reinterpret_cast<decltype(getClassObject)>(dlsym(handle, "DllGetClassObject"));
    canUnload = reinterpret_cast<decltype(canUnload)>(dlsym(handle, "DllCanUnloadNow"));
    registerServer = reinterpret_cast<decltype(registerServer)>(dlsym(handle, "DllRegisterServer"));
    unregisterServer = reinterpret_cast<decltype(unregisterServer)>(dlsym(handle, "DllUnregisterServer"));
    getFileImageData = reinterpret_cast<decltype(getFileImageData)>(dlsym(handle, "GetFileImageData"));
    extractThumbnail = reinterpret_cast<decltype(extractThumbnail)>(dlsym(handle, "ExtractThumbnail"));
  }
  void* handle;
  HRESULT (*getClassObject)(REFCLSID, REFIID, void**);
  HRESULT (*canUnload)();
  HRESULT (*registerServer)();
  HRESULT (*unregisterServer)();
  bool (*getFileImageData)(const char*, void**, size_t*);
  int32_t (*extractThumbnail)(const char*);
};
Library& Lib() {
  // One load serves all the tests, so the module's factory and lock count carry over between them.
  // A reference leaked by one test would make a later canUnload check fail.
  static Library lib;
  return lib;
}

std::string Extract(const char* name, bool* found) {
  IStream* s = nullptr;
  EXPECT_EQ(SHCreateStreamOnFileA(Doc(name).c_str(), STGM_READ, &s), S_OK);
  // Starts at a value the reader never returns, so the check for 0 below proves that a failed
  // extraction really resets the length.
  int32_t length = -1;
  uint8_t* data = ExtractJpegPreview(s, &length);
  s->Release();
  *found = data != nullptr;
  std::string out = data ? std::string(reinterpret_cast<char*>(data), size_t(length)) : std::string();
  if (!data) EXPECT_EQ(length, 0);
  // The buffer comes from malloc, so free is the matching call, and it accepts the null of a
  // failed extraction.
  std::free(data);
  return out;
}

TEST(Reader, DocumentsMadeByThePeers) {
  const std::string jpeg = Read(Doc("pic.jpg"));
  ASSERT_GT(jpeg.size(), 1000u);
  struct Case {
    const char* doc;
    bool found;
  } cases[] = {
      {"v182.ydx", true},            // plain, whatever byte 145 holds
      {"v183even.ydx", true},        // plain
      {"v183odd.ydx", true},         // snappy chunks, across a chunk border
      {"third.ydx", true},           // in the third chunk
      {"emptychunk.ydx", false},     // a chunk of no bytes fails the read
      {"cutchunk.ydx", false},       // the file ends inside a chunk
      {"notjpeg.ydx", false},        // another kind of block
      {"offset_at_body.ydx", false}, // offset not beyond the body start
      {"short.ydx", false},          // cut short
  };
  for (const Case& c : cases) {
    bool found = false;
    std::string got = Extract(c.doc, &found);
    EXPECT_EQ(found, c.found) << c.doc;
    // Comparing with EXPECT_TRUE keeps a mismatch from printing two whole JPEG files into the log.
    if (c.found) EXPECT_TRUE(got == jpeg) << c.doc;
  }
  bool found = false;
  // The block holds only its 8 leading bytes, so the JPEG length is 8 - 8 = 0. The reader then
  // allocates one byte, which is how an empty picture differs from no picture.
  EXPECT_EQ(Extract("len8.ydx", &found), "");
  EXPECT_TRUE(found);  // an empty buffer, not null
  // A damaged chunk still gives the picture, with what snappy made of that
  // chunk: the bytes of the chunk before it are whole, the picture is as
  // long as the block says and not the original.
  found = false;
  const std::string damaged = Extract("corrupt.ydx", &found);
  EXPECT_TRUE(found);
  ASSERT_EQ(damaged.size(), jpeg.size());
  // Only the part taken from the intact chunk is compared byte by byte; what snappy leaves of the
  // damaged one is not fixed, beyond the whole differing from the original.
  EXPECT_EQ(damaged.substr(0, 642), jpeg.substr(0, 642));
  EXPECT_FALSE(damaged == jpeg);
}

TEST(Reader, HeaderFields) {
  IStream* s = nullptr;
  ASSERT_EQ(SHCreateStreamOnFileA(Doc("v183odd.ydx").c_str(), STGM_READ, &s), S_OK);
  PreviewHeader h;
  ASSERT_TRUE(ReadPreviewHeader(s, h));
  EXPECT_EQ(h.lengthAt0, 100);
  EXPECT_EQ(h.lengthAt8, 50);
  EXPECT_EQ(h.version, 183);
  EXPECT_EQ(h.previewOffset, 1000);
  EXPECT_TRUE(h.compressed);
  // Sizes from the file are bounded, and the body start is summed wide.
  PreviewHeader big = h;
  big.compressed = false;
  // One byte over the limit. The offset of 1000 lies beyond the body start of 100 + 50 = 150, so
  // the position check passes and the length bound is the one that refuses it.
  big.previewLength = kMaxPreviewLength + 1;
  EXPECT_EQ(ReadPreviewBlock(s, big), nullptr);
  PreviewHeader wrap = h;
  // The 64-bit sum is 4294967264, far beyond the offset of 10, so the block is refused. Wrapped to
  // 32 bits it would be -32, and the offset would seem to lie after the body start.
  wrap.lengthAt0 = wrap.lengthAt8 = 0x7FFFFFF0;  // 32-bit sum would turn negative
  wrap.previewOffset = 10;
  EXPECT_EQ(ReadPreviewBlock(s, wrap), nullptr);
  s->Release();
}

// A document in memory built here: the header bytes one by one.
std::string Header(int16_t version, int32_t l0, int32_t l8, int32_t offset, int32_t length, uint8_t flag) {
  // The 200 bytes cover every field the header reader looks at, the last being the flag at 145.
  // The chunk test also relies on this size, since it appends the body right behind it.
  std::string h(200, '\0');
  auto put32 = [&](size_t at, int32_t v) {
    // Header numbers are big-endian: an offset of 201 is stored as 00 00 00 C9. The chunk lengths
    // in the body go the other way round.
    for (int i = 0; i < 4; ++i) h[at + size_t(i)] = char(uint32_t(v) >> (24 - 8 * i));
  };
  put32(0, l0);
  put32(8, l8);
  h[54] = char(uint16_t(version) >> 8);
  h[55] = char(version);
  put32(88, offset);
  put32(92, length);
  h[145] = char(flag);
  return h;
}

bool HeaderOk(const std::string& bytes, PreviewHeader* out) {
  HGLOBAL block = GlobalAlloc(0x0002, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  IStream* s = nullptr;
  // TRUE makes the stream own the memory block, so the Release below frees it and there is no
  // separate GlobalFree.
  CreateStreamOnHGlobal(block, TRUE, &s);
  bool ok = ReadPreviewHeader(s, *out);
  s->Release();
  return ok;
}

TEST(Reader, HeaderRequirements) {
  struct Case {
    int16_t version;
    int32_t l0, l8, offset;
    bool ok;
  } cases[] = {{146, 1, 1, 1, true},   {145, 1, 1, 1, false}, {146, 0, 1, 1, false}, {146, 1, 0, 1, false},
               {146, -1, 1, 1, false}, {146, 1, 1, 0, false}, {146, 1, 1, -5, false}};
  for (const Case& c : cases) {
    PreviewHeader h;
    EXPECT_EQ(HeaderOk(Header(c.version, c.l0, c.l8, c.offset, 9, 1), &h), c.ok) << c.version << " " << c.l0;
  }
  PreviewHeader h;
  // Up to version 182 the flag byte is not consulted, so a set low bit still means a plain body.
  ASSERT_TRUE(HeaderOk(Header(182, 1, 1, 1, 9, 1), &h));
  EXPECT_FALSE(h.compressed);
  // From version 183 only the low bit counts: 3 has it and means compressed, while 2 has another
  // bit set and does not.
  ASSERT_TRUE(HeaderOk(Header(183, 1, 1, 1, 9, 3), &h));
  EXPECT_TRUE(h.compressed);
  ASSERT_TRUE(HeaderOk(Header(183, 1, 1, 1, 9, 2), &h));
  EXPECT_FALSE(h.compressed);
}

// A chunk that decompresses to more than the chunk bound gives no preview;
// one of exactly the bound is read. The document is a few MiB: its one chunk
// is a long run of zeros.
TEST(Reader, ChunksPastTheBoundGiveNoPreview) {
  for (uint64_t plainLength : {kMaxChunkLength, kMaxChunkLength + 1}) {
    // The body starts at 100 + 100 = 200, exactly where the header ends, and the offset of 201 is
    // the first one allowed. The 16 bytes wanted are therefore bytes 1 to 16 of the only chunk.
    std::string bytes = Header(183, 100, 100, 201, 16, 1);
    std::string chunk;
    snappy::Compress(std::string(size_t(plainLength), '\0').data(), size_t(plainLength), &chunk);
    // The chunk's compressed length goes in front of it, low byte first, as the reader expects.
    for (int i = 0; i < 4; ++i) bytes += char(uint32_t(chunk.size()) >> (8 * i));
    bytes += chunk;
    HGLOBAL block = GlobalAlloc(0x0002, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    IStream* s = nullptr;
    CreateStreamOnHGlobal(block, TRUE, &s);
    PreviewHeader h;
    ASSERT_TRUE(ReadPreviewHeader(s, h));
    uint8_t* preview = ReadPreviewBlock(s, h);
    // At 67108864 bytes the chunk passes and the preview is read; one byte more and the announced
    // length is refused before anything is decompressed. The compressed size stays small in both
    // runs, so it is not what decides.
    EXPECT_EQ(preview != nullptr, plainLength <= kMaxChunkLength) << plainLength;
    std::free(preview);
    s->Release();
  }
}

TEST(Exports, ExtractThumbnailWritesBesideTheDocument) {
  std::string doc = Doc("v183odd.ydx");
  // Removes the output of an earlier run, so that a file found afterwards must come from this
  // call.
  fs::remove(doc + ".png");
  EXPECT_EQ(Lib().extractThumbnail(doc.c_str()), 0);
  EXPECT_TRUE(Read(doc + ".png") == Read(Doc("pic.jpg")));  // JPEG bytes under the ".png" name
  // The export treats an empty picture like a missing one: len8.ydx returns 1 and leaves no file,
  // although the reader itself gives it a non-null buffer.
  for (const char* none : {"len8.ydx", "notjpeg.ydx", "missing.ydx"}) {
    EXPECT_EQ(Lib().extractThumbnail(Doc(none).c_str()), 1) << none;
    EXPECT_FALSE(fs::exists(Doc(none) + ".png")) << none;
  }
  // A link at the output name is replaced, not written through.
  std::string victim = Docs() + "/victim.txt";
  std::ofstream(victim) << "keep";
  std::string plain = Doc("v182.ydx");
  // The name has to be free first, because create_symlink throws when it already exists.
  fs::remove(plain + ".png");
  fs::create_symlink(victim, plain + ".png");
  EXPECT_EQ(Lib().extractThumbnail(plain.c_str()), 0);
  EXPECT_EQ(Read(victim), "keep");
  EXPECT_FALSE(fs::is_symlink(plain + ".png"));
  // Nothing can be written (the folder is not writable): 1.
  std::string ro = Docs() + "/ro";
  fs::create_directory(ro);
  fs::copy_file(plain, ro + "/d.ydx");
  // Read and execute rights still let the document be opened, so what fails is creating the output
  // beside it.
  fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
  // Root is not held back by permission bits, so the check is left out when the tests run as root.
  if (access((ro + "/x").c_str(), F_OK) != 0 && geteuid() != 0) EXPECT_EQ(Lib().extractThumbnail((ro + "/d.ydx").c_str()), 1);
  // Gives the folder its rights back, so that its contents can be deleted later.
  fs::permissions(ro, fs::perms::owner_all);
}

TEST(Exports, GetFileImageData) {
  // Recognisable values that no successful call would return, to show that a document that cannot
  // be opened leaves both outputs untouched.
  void* data = reinterpret_cast<void*>(0x1);
  size_t size = 77;
  EXPECT_FALSE(Lib().getFileImageData(Doc("missing.ydx").c_str(), &data, &size));
  EXPECT_EQ(data, reinterpret_cast<void*>(0x1));
  EXPECT_EQ(size, 77u);
  ASSERT_TRUE(Lib().getFileImageData(Doc("third.ydx").c_str(), &data, &size));
  EXPECT_EQ(std::string(static_cast<char*>(data), size), Read(Doc("pic.jpg")));
  std::free(data);
  // An empty picture counts as success here, unlike in ExtractThumbnail, and its buffer still has
  // to be freed.
  ASSERT_TRUE(Lib().getFileImageData(Doc("len8.ydx").c_str(), &data, &size));
  EXPECT_NE(data, nullptr);
  EXPECT_EQ(size, 0u);
  std::free(data);
  // This document opens but holds no JPEG block, and then the outputs are reset to null and 0, in
  // contrast to the missing file above.
  EXPECT_FALSE(Lib().getFileImageData(Doc("notjpeg.ydx").c_str(), &data, &size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
}

// A handler made through the library's class factory.
template <typename I>
I* Create(REFIID iid, IClassFactory** factoryOut = nullptr) {
  IClassFactory* factory = nullptr;
  EXPECT_EQ(Lib().getClassObject(CLSID_YDPreviewHandler, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  void* out = nullptr;
  EXPECT_EQ(factory->CreateInstance(nullptr, iid, &out), S_OK);
  if (factoryOut) *factoryOut = factory;
  else factory->Release();
  return static_cast<I*>(out);
}

IStream* Stream(const char* doc) {
  IStream* s = nullptr;
  EXPECT_EQ(SHCreateStreamOnFileA(Doc(doc).c_str(), STGM_READ, &s), S_OK);
  return s;
}

TEST(Com, ClassObjectAndLockCount) {
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(Lib().getClassObject(CLSID_YDPreviewHandler, IID_IClassFactory, nullptr), E_POINTER);
  // Any identifier other than the handler's class will do here, and an interface identifier is at
  // hand.
  EXPECT_EQ(Lib().getClassObject(IID_IStream, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  // Holds only if the tests that ran before released all their objects, since the count belongs to
  // the whole process.
  EXPECT_EQ(Lib().canUnload(), S_OK);
  IClassFactory* factory = nullptr;
  IThumbnailProvider* t = Create<IThumbnailProvider>(IID_IThumbnailProvider, &factory);
  EXPECT_EQ(Lib().canUnload(), S_FALSE);
  // The same factory every time.
  IClassFactory* again = nullptr;
  Lib().getClassObject(CLSID_YDPreviewHandler, IID_IUnknown, reinterpret_cast<void**>(&again));
  EXPECT_EQ(again, factory);
  again->Release();
  // A non-null outer object asks for aggregation, which is refused before any handler is made.
  EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(t), IID_IThumbnailProvider, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IStream, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // The interfaces, each answering the others.
  const IID* iids[] = {&IID_IUnknown, &IID_IThumbnailProvider, &IID_IPreviewHandler, &IID_IObjectWithSite,
                       &IID_IOleWindow, &IID_IInitializeWithStream};
  for (const IID* iid : iids) {
    void* p = nullptr;
    ASSERT_EQ(t->QueryInterface(*iid, &p), S_OK) << GuidText(*iid);
    static_cast<IUnknown*>(p)->Release();
  }
  void* unknown = nullptr;
  t->QueryInterface(IID_IUnknown, &unknown);
  // COM identity asks for one IUnknown pointer per object. Here it equals the thumbnail interface
  // pointer, so the Release through t below gives back the reference this query added.
  EXPECT_EQ(unknown, static_cast<void*>(t));
  t->Release();
  EXPECT_EQ(t->QueryInterface(IID_IStream, &out), E_NOINTERFACE);
  // The lock is taken before the last references go, so that afterwards it alone keeps the module
  // loaded.
  factory->LockServer(TRUE);
  EXPECT_EQ(t->Release(), 0u);
  factory->Release();
  EXPECT_EQ(Lib().canUnload(), S_FALSE);  // the server lock
  // The factory can still be called after its last Release, because its count reaching zero does
  // not delete it.
  factory->LockServer(FALSE);
  EXPECT_EQ(Lib().canUnload(), S_OK);
}

TEST(Com, Thumbnail) {
  auto* t = Create<IThumbnailProvider>(IID_IThumbnailProvider);
  IInitializeWithStream* init = nullptr;
  t->QueryInterface(IID_IInitializeWithStream, reinterpret_cast<void**>(&init));
  EXPECT_EQ(init->Initialize(nullptr, 0), E_INVALIDARG);
  IStream* s = Stream("v183odd.ydx");
  EXPECT_EQ(init->Initialize(s, 0), S_OK);
  // The test gives up its own reference at once, so the handler must have taken one to read the
  // stream later.
  s->Release();
  HBITMAP bitmap = nullptr;
  WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
  ASSERT_EQ(t->GetThumbnail(256, &bitmap, &alpha), S_OK);
  ydwin32::BitmapData data;
  ASSERT_TRUE(ydwin32::GetBitmapData(bitmap, &data));
  // The bitmap comes back at 400 by 300 although 256 was asked for: the requested size does not
  // limit it.
  EXPECT_EQ(data.width, 400);
  EXPECT_EQ(data.height, 300);
  EXPECT_EQ(alpha, WTSAT_RGB);
  // The caller owns the returned bitmap, and the count of live bitmaps at the end would show it if
  // it were kept.
  DeleteObject(bitmap);
  // The stream was used up.
  EXPECT_EQ(t->GetThumbnail(256, &bitmap, &alpha), E_FAIL);
  // A fresh stream this time, so the failure comes from the document having no JPEG block and not
  // from a used-up stream.
  s = Stream("notjpeg.ydx");
  init->Initialize(s, 0);
  s->Release();
  EXPECT_EQ(t->GetThumbnail(256, &bitmap, &alpha), E_FAIL);
  init->Release();
  EXPECT_EQ(t->Release(), 0u);
  EXPECT_EQ(LiveComStreams(), 0);
  EXPECT_EQ(ydwin32::LiveBitmaps(), 0);
}

class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    ydwin32::ClearPaintOps();
    parent = CreateWindowExW(0, u"Host", u"pane", WS_VISIBLE, 0, 0, 1000, 1000, nullptr, nullptr, nullptr, nullptr);
    handler = Create<IPreviewHandler>(IID_IPreviewHandler);
    handler->QueryInterface(IID_IInitializeWithStream, reinterpret_cast<void**>(&init));
  }
  void TearDown() override {
    // init is a second reference to the same object. It has to go first for the handler's own
    // Release to return 0, which shows that nothing inside still holds it.
    init->Release();
    EXPECT_EQ(handler->Release(), 0u);
    DestroyWindow(parent);
    EXPECT_EQ(LiveComStreams(), 0);
  }
  void Give(const char* doc) {
    IStream* s = Stream(doc);
    init->Initialize(s, 0);
    s->Release();
  }
  HWND Window() {
    IOleWindow* w = nullptr;
    handler->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&w));
    w->Release();
    // Read from the handler class itself, because IOleWindow::GetWindow answers with the parent
    // window, as WindowLifecycle checks.
    return static_cast<CYDPreviewHandler*>(handler)->previewWindow();
  }
  HWND parent = nullptr;
  IPreviewHandler* handler = nullptr;
  IInitializeWithStream* init = nullptr;
};

TEST_F(Preview, WindowLifecycle) {
  EXPECT_EQ(handler->SetFocus(), S_FALSE);
  Give("v182.ydx");
  EXPECT_EQ(handler->DoPreview(), S_OK);  // no parent yet: no window
  EXPECT_EQ(Window(), nullptr);
  // Placed away from the origin, so the client size of 410 - 10 = 400 by 320 - 20 = 300 shows that
  // the width and height are differences and not the raw right and bottom.
  RECT r{10, 20, 410, 320};
  EXPECT_EQ(handler->SetWindow(parent, &r), S_OK);
  EXPECT_EQ(handler->SetWindow(nullptr, &r), S_OK);
  RECT other{0, 0, 5, 5};
  EXPECT_EQ(handler->SetWindow(parent, nullptr), S_OK);  // keeps the previous one
  Give("v182.ydx");
  EXPECT_EQ(handler->DoPreview(), S_OK);
  HWND w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetParent(w), parent);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);
  EXPECT_EQ(GetWindowLongPtrW(w, GWL_STYLE), LONG_PTR(0x50000800));
  EXPECT_EQ(handler->SetRect(nullptr), E_INVALIDARG);
  EXPECT_EQ(handler->SetRect(&other), S_OK);
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 5);
  EXPECT_EQ(handler->SetFocus(), S_OK);
  HWND focus = nullptr;
  EXPECT_EQ(handler->QueryFocus(&focus), S_OK);
  EXPECT_EQ(focus, w);
  EXPECT_EQ(handler->QueryFocus(nullptr), E_INVALIDARG);
  MSG m;
  // No site has been set, so there is no frame to pass the key to and the handler declines it.
  EXPECT_EQ(handler->TranslateAccelerator(&m), S_FALSE);
  IOleWindow* ole = nullptr;
  handler->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&ole));
  HWND got = nullptr;
  EXPECT_EQ(ole->GetWindow(&got), S_OK);
  EXPECT_EQ(got, parent);
  EXPECT_EQ(ole->ContextSensitiveHelp(TRUE), E_NOTIMPL);
  ole->Release();
  EXPECT_EQ(handler->Unload(), S_OK);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(handler->DoPreview(), S_OK);  // the stream is gone
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(Preview, PictureKeepsItsProportionsAsPilContains) {
  std::ifstream contain(Doc("contain.txt"));
  int W, H, cw, ch;
  while (contain >> W >> H >> cw >> ch) {
    RECT r{0, 0, W, H};
    handler->SetWindow(parent, &r);
    Give("v183odd.ydx");
    // Unload drops the window left from the previous row, so that DoPreview builds one for the new
    // rectangle. It drops the stream too, which is why the document is given again.
    handler->Unload();
    Give("v183odd.ydx");
    handler->DoPreview();
    HWND w = Window();
    ASSERT_NE(w, nullptr);
    // Clears what was logged while the window was set up, so that exactly one paint is examined:
    // the background fill, then the picture.
    ydwin32::ClearPaintOps();
    SendMessageW(w, WM_PAINT, 0, 0);
    auto ops = ydwin32::PaintOps(w);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, ydwin32::PaintOp::Fill);
    ASSERT_EQ(ops[1].kind, ydwin32::PaintOp::Image);
    const RECT& d = ops[1].rect;
    // One pixel of slack, because the left and right edges are rounded separately and the width
    // between them can differ from a width rounded on its own.
    EXPECT_NEAR(d.right - d.left, cw, 1) << W << "x" << H;
    EXPECT_NEAR(d.bottom - d.top, ch, 1) << W << "x" << H;
    // Centred: equal margins.
    EXPECT_NEAR(d.left, W - d.right, 1) << W << "x" << H;
    EXPECT_NEAR(d.top, H - d.bottom, 1) << W << "x" << H;
    // Each edge is the scaled picture's edge rounded to the nearest pixel.
    const double s = std::min(double(H) / ops[1].imageHeight, double(W) / ops[1].imageWidth);
    const double x = (W - ops[1].imageWidth * s) / 2, y = (H - ops[1].imageHeight * s) / 2;
    EXPECT_EQ(d.left, std::lround(x)) << W << "x" << H;
    EXPECT_EQ(d.top, std::lround(y)) << W << "x" << H;
    EXPECT_EQ(d.right, std::lround(x + ops[1].imageWidth * s)) << W << "x" << H;
    EXPECT_EQ(d.bottom, std::lround(y + ops[1].imageHeight * s)) << W << "x" << H;
  }
}

TEST_F(Preview, NoPictureShowsTheMessage) {
  RECT r{0, 0, 300, 200};
  handler->SetWindow(parent, &r);
  Give("notjpeg.ydx");
  handler->DoPreview();
  HWND w = Window();
  // A document without a picture still gets its window; only the painting differs.
  ASSERT_NE(w, nullptr);
  SendMessageW(w, WM_PAINT, 0, 0);
  auto ops = ydwin32::PaintOps(w);
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[1].kind, ydwin32::PaintOp::Text);
  EXPECT_EQ(ops[1].text, "Preview failed.");
  EXPECT_EQ(ops[1].font, "Arial");
  EXPECT_EQ(ops[1].points, 10.0);
  EXPECT_EQ(ops[1].color, 0xFF000000u);
  EXPECT_EQ(ops[1].rect.right, 300);
}

// A site that offers the frame interface and counts accelerators.
class Site : public IPreviewHandlerFrame {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    // With offersFrame off the site answers to IUnknown alone, which plays a host without
    // accelerator handling.
    if (iid == IID_IUnknown || (offersFrame && iid == IID_IPreviewHandlerFrame)) {
      *out = static_cast<IPreviewHandlerFrame*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++count; }
  // Sites live on the test's stack, so a count of zero deletes nothing and can be read afterwards.
  ULONG Release() override { return --count; }
  HRESULT GetWindowContext(void*) override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG*) override {
    ++accelerators;
    return S_OK;
  }
  bool offersFrame = true;
  ULONG count = 0;
  int accelerators = 0;
};

TEST_F(Preview, SiteAndFrame) {
  IObjectWithSite* withSite = nullptr;
  handler->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&withSite));
  void* out = reinterpret_cast<void*>(0x1);
  // Without a site the call fails, but it still has to clear the output pointer.
  EXPECT_EQ(withSite->GetSite(IID_IUnknown, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  Site site;
  EXPECT_EQ(withSite->SetSite(&site), S_OK);
  EXPECT_EQ(site.count, 2u);  // the site and its frame
  MSG m;
  EXPECT_EQ(handler->TranslateAccelerator(&m), S_OK);
  EXPECT_EQ(site.accelerators, 1);
  ASSERT_EQ(withSite->GetSite(IID_IUnknown, &out), S_OK);
  static_cast<IUnknown*>(out)->Release();
  Site plain;
  plain.offersFrame = false;
  // Setting another site has to release both references to the old one, the site and its frame.
  // The new one offers no frame, so accelerators are declined again.
  withSite->SetSite(&plain);
  EXPECT_EQ(site.count, 0u);
  EXPECT_EQ(handler->TranslateAccelerator(&m), S_FALSE);
  // The handler has to let go of the site before the test ends, since it outlives these stack
  // objects until TearDown.
  withSite->SetSite(nullptr);
  EXPECT_EQ(plain.count, 0u);
  withSite->Release();
}

TEST(Registration, ScriptsAndNotification) {
  ydwin32::RegClear();
  ydwin32::ClearChangeNotices();
  LCID before = GetThreadLocale();
  ASSERT_EQ(Lib().registerServer(), S_OK);
  EXPECT_EQ(GetThreadLocale(), before);
  ASSERT_EQ(ydwin32::ChangeNotices().size(), 1u);
  EXPECT_EQ(ydwin32::ChangeNotices()[0].event, SHCNE_ASSOCCHANGED);
  // Written out instead of taken from the module's constant, so that a changed class identifier is
  // noticed.
  const std::string clsid = "{DE669240-65DB-43A4-971B-2594780FC774}";
  std::string v;
  const std::string cr = "HKEY_CLASSES_ROOT", lm = "HKEY_LOCAL_MACHINE";
  ASSERT_TRUE(ydwin32::RegGetValue(cr, ".ydxw", "", &v));
  EXPECT_EQ(v, "Yardlow.WorkingFile");
  ASSERT_TRUE(ydwin32::RegGetValue(cr, "Yardlow.ProjectFile\\ShellEx\\{E357FCCD-A995-4576-B01F-234630154E96}", "", &v));
  EXPECT_EQ(v, clsid);
  ASSERT_TRUE(ydwin32::RegGetValue(cr, "SystemFileAssociations\\.ydx", "PreviewDetails", &v));
  EXPECT_EQ(v, "prop:System.SoftwareUsed;System.DateModified;System.JDSize;System.DateCreated");
  ASSERT_TRUE(ydwin32::RegGetValue(cr, "AppID\\{41ED36B2-CF19-43F2-B268-9703B02CE02C}", "", &v));
  EXPECT_EQ(v, "thumbpreview");
  const std::string key = "SOFTWARE\\Classes\\CLSID\\" + clsid;
  ASSERT_TRUE(ydwin32::RegGetValue(lm, key + "\\InprocServer32", "ThreadingModel", &v));
  EXPECT_EQ(v, "Apartment");
  ASSERT_TRUE(ydwin32::RegGetValue(lm, key + "\\InprocServer32", "", &v));
  // Both paths are made canonical, so that links or relative parts in either spelling do not
  // matter.
  EXPECT_EQ(fs::canonical(v), fs::canonical(THUMBPREVIEW_LIBRARY));
  ASSERT_TRUE(ydwin32::RegGetValue(lm, key, "AppID", &v));
  EXPECT_EQ(v, "{6d2b5079-2f0b-48dd-ab7f-97cec514d30b}");
  ASSERT_TRUE(ydwin32::RegGetValue(lm, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\PreviewHandlers", clsid, &v));
  EXPECT_EQ(v, "Yardlow PreviewHandler");
  ASSERT_TRUE(ydwin32::RegGetValue(lm, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\PropertySystem\\PropertyHandlers\\.ydxp", "", &v));
  EXPECT_EQ(v, clsid);

  ASSERT_EQ(Lib().unregisterServer(), S_OK);
  EXPECT_EQ(ydwin32::ChangeNotices().size(), 1u);  // unregistration notifies nobody
  EXPECT_FALSE(ydwin32::RegKeyExists(lm, key));
  EXPECT_FALSE(ydwin32::RegKeyExists(cr, "thumbpreview.YDPreviewHandler"));
  EXPECT_FALSE(ydwin32::RegKeyExists(cr, "Yardlow.Document\\ShellEx"));
  EXPECT_FALSE(ydwin32::RegGetValue(lm, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\PreviewHandlers", clsid, &v));
  // Keys marked to stay stay.
  EXPECT_TRUE(ydwin32::RegGetValue(cr, ".ydx", "", &v));
  EXPECT_TRUE(ydwin32::RegKeyExists(cr, "Yardlow.Document"));
  // The key stays but the value the script put on it goes, because Value rows are removed by name
  // even under a key marked to stay.
  EXPECT_FALSE(ydwin32::RegGetValue(cr, "Yardlow.Document", "PreviewDetails", &v));
  EXPECT_TRUE(ydwin32::RegKeyExists(lm, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\PreviewHandlers"));

  // A failing step is reported; the shell hears of it all the same.
  ydwin32::RegFailWrites(true);
  // The first refused write ends the registration, and the checks below show that the notification
  // and the locale reset still happen.
  EXPECT_TRUE(FAILED(Lib().registerServer()));
  // Switched off again at once, since the setting would otherwise reach later registry writes.
  ydwin32::RegFailWrites(false);
  EXPECT_EQ(ydwin32::ChangeNotices().size(), 2u);
  EXPECT_EQ(GetThreadLocale(), before);
}

}  // namespace
