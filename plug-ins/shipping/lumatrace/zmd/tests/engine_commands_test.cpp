// The engine commands against the stand-in engine (scenes rendered from
// their camera, checked pixel by pixel) under each version and fault
// switch, and against a scripted peer for replies the stand-in never gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "EngineSupport.h"
#include "TestSupport.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Camera.h"
#include "tessera/GeData.h"
#include "tessera/Light.h"
#include "tessera/ParamPath.h"
#include "tessera/PolygonObject.h"
#include "tessera/RenderData.h"

using namespace Tessera;
using namespace tessera_engine_test;

namespace {

// These tests drive a Job, the client side, through connect, handshake and commands, and compare
// what comes back with values worked out by hand. OnEngine runs a command sequence against a
// StandIn and reads its log afterwards. AgainstScript runs one against a Scripted peer that
// replies with fixed bytes, which allows malformed answers. Image data arrives through
// Picture::Take, and results leave the job through variables captured by reference, so they are
// checked after Job::Run returns. Many of these variables start at the opposite of the expected
// value, so that a call which was skipped fails the test.
constexpr int kW = 64, kH = 48;

// A quad of 200 x 200 at the origin facing a camera 500 in front of it,
// with a light beside the camera.
BaseDocument* QuadScene(double quadHalf = 100) {
  // The caller owns the document and has to free it. The objects go in as quad, camera, light, and
  // the tests rely on that order: the light is reached as the second neighbour of the first
  // object.
  BaseDocument* doc = BaseDocument::Alloc();
  PolygonObject* quad = AllocPolygonObject(4, 1);
  Vector* p = quad->GetPointsWritable();
  p[0] = Vector(-quadHalf, -quadHalf, 0);
  p[1] = Vector(-quadHalf, quadHalf, 0);
  p[2] = Vector(quadHalf, quadHalf, 0);
  p[3] = Vector(quadHalf, -quadHalf, 0);
  CPolygon* q = quad->GetPolygonsWritable();
  q[0] = {0, 1, 2, 3};
  doc->InsertObject(quad, nullptr, nullptr);
  BaseObject* camera = AllocListElementByType(CameraIds::kType);
  camera->SetRelativePosition(Vector(0, 0, -500));
  doc->InsertObject(camera, nullptr, quad);
  BaseObject* light = AllocListElementByType(LightIds::kType);
  light->SetRelativePosition(Vector(0, 0, -500));
  doc->InsertObject(light, nullptr, camera);
  doc->SetSceneCamera(camera);
  // The aspect 64/48 matches the pixel grid, so pixels are square and a square quad covers the
  // same number of pixels in both directions.
  doc->GetActiveRenderData()->SetOutputSize(kW, kH, 1, double(kW) / kH);
  return doc;
}

// Collects what the image calls hand to their callback: the last channel count, the number of
// pieces, the widest piece and the pixels themselves as four floats each.
struct Picture {
  int32_t channels = 0;
  int32_t pieces = 0;
  int32_t widest = 0;
  // Filled with -1, so a pixel that was never delivered differs from a background pixel, whose
  // alpha is 0.
  std::vector<float> rgba = std::vector<float>(size_t(kW) * kH * 4, -1.0f);
  static void Take(void* user, int32_t x, int32_t y, int32_t n, int32_t channels, const float* pixels) {
    auto* p = static_cast<Picture*>(user);
    p->channels = channels;
    ++p->pieces;
    // Takes the count as delivered, before the clipping below, so an overlong piece shows here
    // even though its excess pixels are not stored.
    p->widest = std::max(p->widest, n);
    // Pixels right of column 63 or below row 47 are dropped, as are channels beyond the fourth.
    // With fewer than four channels the rest keep their -1.
    for (int32_t i = 0; i < n && x + i < kW && y < kH; ++i)
      for (int c = 0; c < std::min(4, channels); ++c) p->rgba[(size_t(y) * kW + x + i) * 4 + c] = pixels[i * channels + c];
  }
  float At(int x, int y, int c) const { return rgba[(size_t(y) * kW + x) * 4 + c]; }
};

// Connects, runs the body on the job thread, and reports whether it ran.
bool OnEngine(const StandIn& engine, int32_t client, const std::function<void(Job&)>& body, int32_t idle = 10) {
  // Set on the job thread and returned after Run, so a failed handshake gives false and the body
  // is skipped. A fatal assertion inside the body leaves just the body: OnEngine still returns
  // true and the test goes on, with the failure recorded.
  bool connected = false;
  Job job([&](Job& j) {
    connected = j.ConnectAndHandshake(engine.Address().c_str(), client, 5, idle, 0);
    if (connected) body(j);
  });
  job.Run();
  return connected;
}

}  // namespace

TEST_F(EngineTest, DocumentCommandsByLength) {
  EXPECT_EQ(DocumentCommandFor(100), EngineCommand::kDocument);
  EXPECT_EQ(DocumentCommandFor(2147483647), EngineCommand::kDocument);
  // 3 << 30 is 3221225472, more than a signed 32-bit length can hold, hence the large form. The
  // cast comes before the shift because the shift would overflow an int.
  EXPECT_EQ(DocumentCommandFor(int64_t(3) << 30), EngineCommand::kDocumentLarge);
}

TEST_F(EngineTest, RendersTheSceneFromItsCameraAsLinesAndRuns) {
  StandIn engine({});
  ASSERT_TRUE(engine.Ready());
  BaseDocument* doc = QuadScene();
  Picture lines, runs;
  std::vector<double> progress;
  bool flag = false;
  ASSERT_TRUE(OnEngine(engine, 310003001, [&](Job& j) {
    ASSERT_TRUE(j.SendDocument(FilePath(""), doc));
    ASSERT_TRUE(j.StartRender(0, 0, 0, false, false));
    // At most ten polls, so an engine that never finishes cannot hang the test. The reply that
    // says the render has stopped ends the loop before its progress is recorded, which is why
    // three values are expected and no 1.0.
    for (int k = 0; k < 10; ++k) {
      bool running = false;
      int32_t code = -1, state = 0;
      double p = 0;
      ASSERT_TRUE(j.GetRenderStatus(&running, &code, &p, &state));
      EXPECT_EQ(code, 0);
      if (!running) break;
      progress.push_back(p);
    }
    // Both calls fetch the same finished render, once by lines and once by runs. The second passes
    // no flag pointer, so that argument is optional.
    ASSERT_TRUE(j.GetImage(&Picture::Take, &lines, &flag));
    ASSERT_TRUE(j.GetImageRuns(&Picture::Take, &runs, nullptr));
    EXPECT_TRUE(j.Disconnect(false));
  }));
  // Quarters have exact binary forms, so the doubles can be compared for equality.
  EXPECT_EQ(progress, (std::vector<double>{0.25, 0.5, 0.75}));
  EXPECT_TRUE(flag);
  EXPECT_EQ(lines.channels, 4);
  EXPECT_EQ(lines.pieces, kH);
  EXPECT_EQ(runs.pieces, kH);  // rows of 64 pixels: one run each
  // The quad covers the middle: its half-width 100 at 500 in front of a
  // lens of 36 on a 36 film is 100/500 * 36/18 = 0.4 of the half-image, so
  // it spans x from 19.2 to 44.8 and y from 11.2 to 36.8 (pixel centres
  // at .5 decide).
  EXPECT_FLOAT_EQ(lines.At(kW / 2, kH / 2, 3), 1);
  EXPECT_EQ(lines.At(0, 0, 3), 0);
  // 0.4 of the half-width 32 is 12.8 pixels, so the edges are 32 - 12.8 = 19.2 and 32 + 12.8 =
  // 44.8. Pixel 18 has its centre at 18.5, outside, and pixel 19 at 19.5, inside. On the right
  // 44.5 is inside and 45.5 outside.
  EXPECT_EQ(lines.At(18, kH / 2, 3), 0);
  EXPECT_EQ(lines.At(19, kH / 2, 3), 1);
  EXPECT_EQ(lines.At(44, kH / 2, 3), 1);
  EXPECT_EQ(lines.At(45, kH / 2, 3), 0);
  // The same 12.8 pixels around row 24 give 11.2 and 36.8: the centres 10.5 and 37.5 miss the
  // quad, 11.5 and 36.5 hit it.
  EXPECT_EQ(lines.At(kW / 2, 10, 3), 0);
  EXPECT_EQ(lines.At(kW / 2, 11, 3), 1);
  EXPECT_EQ(lines.At(kW / 2, 36, 3), 1);
  EXPECT_EQ(lines.At(kW / 2, 37, 3), 0);
  // Flat shading: 0.2 + 0.8 |cos| of the angle between the normal and the
  // way to the light from each triangle's centroid, (-100/3, 100/3, 0) for
  // the triangle holding the centre pixel.
  const double c = 100.0 / 3;
  // With c = 33.33 the distance to the light is about 502.2, the cosine about 0.9956 and the
  // expected shade about 0.9965. The tolerance leaves room for the pixel being a float.
  EXPECT_NEAR(lines.At(kW / 2, kH / 2, 0), 0.2 + 0.8 * 500 / std::sqrt(500 * 500 + 2 * c * c), 1e-6);
  EXPECT_EQ(lines.At(kW / 2, kH / 2, 1), lines.At(kW / 2, kH / 2, 0));
  // An exact comparison of the whole buffers: both transfers have to deliver the same floats to
  // the same places, and a pixel missing from one would show as -1.
  EXPECT_EQ(runs.rgba, lines.rgba);
  BaseDocument::Free(doc);
}

TEST_F(EngineTest, UpdatesChangeTheChannelsScene) {
  StandIn engine({});
  ASSERT_TRUE(engine.Ready());
  BaseDocument* doc = QuadScene();
  Picture before, after;
  bool refused = true;
  ASSERT_TRUE(OnEngine(engine, 310003002, [&](Job& j) {
    ASSERT_TRUE(j.SendDocument(FilePath(""), doc));
    ASSERT_TRUE(j.StartRender(0, 0, 0, false, false));
    ASSERT_TRUE(j.GetImage(&Picture::Take, &before, nullptr));
    // The camera moves back: the quad shrinks to half its size.
    BaseObject* cam = doc->GetSceneCamera();
    // This changes the local document alone. The engine learns of it through UpdateCamera, since
    // the document is not sent again before the second render.
    cam->SetRelativePosition(Vector(0, 0, -1000));
    ASSERT_TRUE(j.UpdateCamera(cam, true));
    // The variable holds the call's return value, so false is the refusal expected below. It
    // starts as true, so a body that stops early fails the check.
    refused = j.UpdateCamera(doc->GetFirstObject()->GetNext()->GetNext(), true);  // a light
    ASSERT_TRUE(j.StartRender(0, 0, 0, false, false));
    ASSERT_TRUE(j.GetImage(&Picture::Take, &after, nullptr));
    ASSERT_TRUE(j.UpdateTime(BaseTime(1, 1)));
    const int32_t ids[2] = {4, 5};
    ASSERT_TRUE(j.UpdateIdList(ids, 2, true));
    j.Disconnect(false);
  }));
  EXPECT_FALSE(refused);
  // Pixel 20 has its centre at 20.5. At distance 500 the quad starts at 19.2 and covers it. At
  // 1000 the half-width is 6.4 pixels, the quad starts at 32 - 6.4 = 25.6, and the pixel is
  // background.
  EXPECT_EQ(before.At(20, kH / 2, 3), 1);
  EXPECT_EQ(after.At(20, kH / 2, 3), 0);  // now from 25.6 to 38.4
  EXPECT_EQ(after.At(kW / 2, kH / 2, 3), 1);
  const std::string log = engine.Log();
  EXPECT_NE(log.find("document __updc"), std::string::npos);
  EXPECT_NE(log.find("document __updt"), std::string::npos);
  EXPECT_NE(log.find("document __updl"), std::string::npos);
  // The light was refused before anything went out: exactly two camera
  // updates would have shown twice.
  EXPECT_EQ(log.find("document __updc"), log.rfind("document __updc"));
  BaseDocument::Free(doc);
}

TEST_F(EngineTest, UploadsQueriesExportAndExchanges) {
  StandIn engine({});
  ASSERT_TRUE(engine.Ready());
  ScratchDir dir;
  BaseDocument* doc = QuadScene();
  BaseContainer names, exchanged;
  int32_t value = 0;
  String text;
  Vector a, b;
  BaseDocument* echoed = nullptr;
  BaseList2D* object = nullptr;
  bool flag = false;
  ASSERT_TRUE(OnEngine(engine, 310003003, [&](Job& j) {
    const uint8_t png[5] = {1, 2, 3, 4, 5};
    // A length of 0 is refused, and the connection stays usable for the upload that follows. The
    // name list is later expected to start with tex.png, so the refused name must not have taken
    // the first place.
    EXPECT_FALSE(j.SendImageData(String("none.png"), png, 0, false));
    ASSERT_TRUE(j.SendImageData(String("tex.png"), png, 5, true));
    ASSERT_TRUE(j.GetStringList(&names));
    ASSERT_TRUE(j.QueryValue(41, &value));
    ASSERT_TRUE(j.QueryString(&text));
    ASSERT_TRUE(j.QueryVectorPair(2, &a, &b));
    ASSERT_TRUE(j.QueryFlag(&flag));
    ASSERT_TRUE(j.SendDocument(FilePath(""), doc));
    ASSERT_TRUE(j.ExportScene(FilePath(dir.File("scene.dae").c_str()), 1022316));
    // The container travels both ways. Entry 5 has to survive the trip, and entry 1 has to come
    // back holding the 9 passed as the first argument.
    exchanged.SetInt32(5, 55);
    ASSERT_TRUE(j.ExchangeContainer(9, &exchanged));
    // Both results are new objects that this test has to release: the document with
    // BaseDocument::Free, the element with DeleteObj.
    echoed = j.ExchangeDocument(doc);
    object = j.ExchangeElement(doc->GetFirstObject(), 0);
    uint8_t id[16] = {1};
    EXPECT_TRUE(j.SendId16(id));
    const uint8_t ids[2][16] = {{1}, {2}};
    EXPECT_TRUE(j.SendIdList(ids, 2, true));
    const uint8_t raster[8] = {};
    // This call is refused and the next, with 48 and 4 in place of 32 and 2, goes through on the
    // same connection, so a refusal must not close it.
    EXPECT_FALSE(j.SendRasterData(String("r"), raster, 32, 2, 2, 2));
    EXPECT_TRUE(j.SendRasterData(String("r"), raster, 48, 2, 2, 4));
    EXPECT_TRUE(j.SendBlob(1, 2, raster, 8));
    EXPECT_TRUE(j.SendVectorData(Vector(1, 2, 3), Vector(4, 5, 6), 7, 8, 9, 10, 11));
    EXPECT_TRUE(j.SendByteValue(3));
    EXPECT_TRUE(j.SendName(String("n")));
    EXPECT_TRUE(j.SendBareCommand());
    // An empty file goes over as a document of no bytes.
    {
      // Opening for writing creates the file and closing it at once leaves it with length 0. It
      // has to exist before SendFile opens it.
      std::FILE* f = std::fopen(dir.File("empty.zmd").c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fclose(f);
    }
    EXPECT_TRUE(j.SendFile(FilePath(dir.File("empty.zmd").c_str())));
    EXPECT_TRUE(j.StopRender());
    EXPECT_TRUE(j.FreeScene());
    j.Disconnect(false);
  }));
  EXPECT_EQ(names.GetString(0), String("tex.png"));
  // The query was sent with 41, and the vector pair below with 2 as the start of six consecutive
  // numbers. Replies that depend on the argument prove that it reached the engine.
  EXPECT_EQ(value, 42);
  EXPECT_EQ(text, String("zenrender"));
  EXPECT_EQ(a, Vector(2, 3, 4));
  EXPECT_EQ(b, Vector(5, 6, 7));
  EXPECT_TRUE(flag);
  EXPECT_EQ(exchanged.GetInt32(1), 9);
  EXPECT_EQ(exchanged.GetInt32(5), 55);
  ASSERT_NE(echoed, nullptr);
  // The quad, the camera and the light.
  EXPECT_EQ(echoed->GetObjectList()->GetMemberCount(), 3);
  BaseDocument::Free(echoed);
  ASSERT_NE(object, nullptr);
  EXPECT_NE(PolygonObject::ToPolygonObject(static_cast<BaseObject*>(object)), nullptr);
  // The element stands in no list, so no document will free it, and deleting it directly is right.
  EXPECT_EQ(object->GetList(), nullptr);
  DeleteObj(object);
  const std::string dae = ReadFile(dir.File("scene.dae"));
  EXPECT_NE(dae.find("<COLLADA"), std::string::npos);
  // Four points of three coordinates make 12 numbers. The next check wants the quad kept as one
  // polygon of four corners in their original order, not split into triangles.
  EXPECT_NE(dae.find("count=\"12\""), std::string::npos);
  EXPECT_NE(dae.find("<vcount>4</vcount><p>0 1 2 3</p>"), std::string::npos);
  const std::string log = engine.Log();
  // 10026 and 10039 are the newer image and container commands. The next test shows which versions
  // get 10013 and 10032 instead.
  EXPECT_NE(log.find("command 10026"), std::string::npos);
  EXPECT_NE(log.find("command 10039"), std::string::npos);
  EXPECT_NE(log.find("ids 2 flag 1"), std::string::npos);
  BaseDocument::Free(doc);
}

TEST_F(EngineTest, OlderEnginesGetTheOlderCommandForms) {
  // Each row gives a version and the log text expected for it. 17002 and 17003 differ in SendId16
  // alone, so they pin its limit exactly.
  struct Case {
    const char* version;
    const char* imageCommand;
    const char* containerCommand;
    bool id16;
    // The older form ends in a newline within the searched text, so a log line that goes on with a
    // flag does not match it.
    const char* ids;
  } cases[] = {{"15000", "command 10013", "command 10032", false, "ids 1\n"},
               {"15830", "command 10026", "command 10032", false, "ids 1\n"},
               {"16053", "command 10026", "command 10039", false, "ids 1 flag 0"},
               {"17002", "command 10026", "command 10039", false, "ids 1 flag 0"},
               {"17003", "command 10026", "command 10039", true, "ids 1 flag 0"}};
  for (const Case& c : cases) {
    StandIn engine({"-version", c.version});
    ASSERT_TRUE(engine.Ready());
    // Starts as the opposite of the expected result, so a body that stops before SendId16 fails
    // the comparison.
    bool id16 = !c.id16;
    ASSERT_TRUE(OnEngine(engine, 5, [&](Job& j) {
      const uint8_t png[3] = {1, 2, 3};
      EXPECT_TRUE(j.SendImageData(String("t"), png, 3, false));
      BaseContainer bc;
      EXPECT_TRUE(j.ExchangeContainer(3, &bc));
      EXPECT_EQ(bc.GetInt32(1), 3);
      const uint8_t ids[1][16] = {{7}};
      EXPECT_TRUE(j.SendIdList(ids, 1, false));
      uint8_t id[16] = {};
      id16 = j.SendId16(id);
      // Versions below 17003 refuse SendId16, and that refusal has to leave the connection open.
      EXPECT_NE(j.GetConnection(), nullptr) << c.version;
      j.Disconnect(false);
    }));
    const std::string log = engine.Log();
    EXPECT_NE(log.find(c.imageCommand), std::string::npos) << c.version;
    EXPECT_NE(log.find(c.containerCommand), std::string::npos) << c.version;
    EXPECT_NE(log.find(c.ids), std::string::npos) << c.version;
    EXPECT_EQ(id16, c.id16) << c.version;
  }
}

TEST_F(EngineTest, FaultsFailTheCommandAndCloseTheConnection) {
  // A fault strikes at one of two points: bad-done fails SendDocument already, the others let it
  // through and fail the image call.
  struct Case {
    const char* fault;
    bool imageOk;
  } cases[] = {{"bad-done", false}, {"close-mid", false}, {"long-run", false}, {"stall", false}};
  for (const Case& c : cases) {
    StandIn engine({"-fault", c.fault, "-delay", "3000"});
    ASSERT_TRUE(engine.Ready());
    BaseDocument* doc = QuadScene();
    Picture picture;
    // The image result starts as true and the closed flag as false, the opposite of what a fault
    // should give.
    bool sent = false, image = true, closed = false;
    // The last argument lowers the idle limit from its default of 10 to 1, so that a stalled
    // engine makes the client give up soon.
    ASSERT_TRUE(OnEngine(
        engine, 6,
        [&](Job& j) {
          sent = j.SendDocument(FilePath(""), doc);
          if (std::string(c.fault) == "bad-done") {
            closed = j.GetConnection() == nullptr;
            return;
          }
          j.StartRender(0, 0, 0, false, false);
          // An overlong run can occur just in the run transfer, so that fault needs GetImageRuns.
          // The others are seen through the line transfer.
          image = std::string(c.fault) == "long-run" ? j.GetImageRuns(&Picture::Take, &picture, nullptr)
                                                     : j.GetImage(&Picture::Take, &picture, nullptr);
          // Read inside the body, right after the failing call, so that it shows what the command
          // itself did to the connection.
          closed = j.GetConnection() == nullptr;
        },
        1));
    if (std::string(c.fault) == "bad-done") {
      EXPECT_FALSE(sent);
    } else {
      EXPECT_TRUE(sent) << c.fault;
      EXPECT_EQ(image, c.imageOk) << c.fault;
      // The overlong run must be turned down before the callback sees it. Take would clip the
      // pixels but still record the full width.
      EXPECT_LE(picture.widest, kW) << c.fault;
    }
    EXPECT_TRUE(closed) << c.fault;
    BaseDocument::Free(doc);
  }
}

// ---------------------------------------------------------------------------
// A scripted peer: it answers each command with the given bytes.

namespace {

// Serves one connection on its own thread: it reads the 12-byte greeting, answers 1, reads one
// command number and then sends the whole reply at once, whatever the command was. The client may
// read that reply over several commands.
class Scripted : public IpCommunicationThread {
 public:
  Scripted(IpConnection* listening, std::vector<uint8_t> reply) : listening_(listening), reply_(std::move(reply)) {}
  // The thread has to end here, not in the base destructor, because the members that Main uses are
  // destroyed before the base class is.
  ~Scripted() override { End(true); }
  void Main() override {
    int32_t code = 0;
    connection_ = IpConnection::Accept(listening_, this, &code);
    if (!connection_) return;
    char hello[12];
    if (!ReadBytes(hello, 12) || !SendByte(1)) return;
    int32_t command = 0;
    if (!ReadInt32(&command)) return;
    received = command;
    uint8_t extra[64];
    int32_t n = 0;
    // Whatever else the client sends is read and kept.
    SendBytes(reply_.data(), int64_t(reply_.size()));
    while (connection_ && n < 64 && ReadBytes(extra + n, 1)) sent.push_back(extra[n++]);
  }
  int32_t received = 0;
  // Bytes the client sent after its command number, not bytes sent by this peer. Read them after
  // End, when the thread no longer appends.
  std::vector<uint8_t> sent;

 private:
  IpConnection* listening_;
  std::vector<uint8_t> reply_;
};

// Writes each value in its lowest width bytes, lowest byte first: LE({2, -1}, 2) gives 02 00 FF
// FF. The conversion to unsigned keeps the shift well defined for negative values.
std::vector<uint8_t> LE(std::initializer_list<int64_t> values, int width) {
  std::vector<uint8_t> out;
  for (int64_t v : values)
    for (int i = 0; i < width; ++i) out.push_back(uint8_t(uint64_t(v) >> (8 * i)));
  return out;
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Copies the bit pattern instead of converting the number: 0.5f is 0x3F000000 and goes out as 00
// 00 00 3F.
std::vector<uint8_t> F32(float f) {
  int32_t bits = 0;
  std::memcpy(&bits, &f, 4);
  return LE({bits}, 4);
}

template <typename F>
void AgainstScript(const std::vector<uint8_t>& reply, F&& body, Scripted** out = nullptr) {
  int32_t code = -1;
  // Listening starts before the peer thread and the job, so the port is known and the client can
  // connect even if the peer has not reached Accept yet.
  IpConnection* listening = ListenOnFreePort(&code);
  ASSERT_NE(listening, nullptr);
  Scripted peer(listening, reply);
  ASSERT_TRUE(peer.Start(true, 0));
  Job job([&](Job& j) {
    const std::string address = "127.0.0.1:" + std::to_string(listening->GetLocalPort());
    ASSERT_TRUE(j.ConnectAndHandshake(address.c_str(), 1, 5, 5, 0));
    body(j);
    // Closing the client's end lets the peer's read loop finish before End waits for it below.
    j.CloseConnection();
  });
  job.Run();
  // The peer has to end before the listening connection is closed, because its thread uses that
  // pointer.
  peer.End(true);
  IpConnection::Close(&listening);
  if (out) *out = nullptr;
}

}  // namespace

TEST_F(EngineTest, StatusProgressKeepsItsFraction) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // The whole part is cut towards zero and the sign stays: 2.25 gives 0.25 and -0.5 stays -0.5,
  // where rounding down would give 0.5. Infinity has no fraction and gives 0, and NaN passes
  // through.
  const struct {
    float sent;
    double expected;
  } rows[] = {{2.25f, 0.25}, {0.5f, 0.5}, {1.0f, 0.0}, {-0.5f, -0.5}, {inf, 0.0}, {nan, double(nan)}};
  for (const auto& row : rows) {
    double progress = -1;
    // The reply is two bytes of 1, the code 0, the progress as a float, the state 3 and a closing
    // 1.
    AgainstScript(Cat({{1, 1}, LE({0}, 4), F32(row.sent), LE({3}, 4), {1}}), [&](Job& j) {
      bool running = false;
      int32_t code = 0, state = 0;
      EXPECT_TRUE(j.GetRenderStatus(&running, &code, &progress, &state));
      EXPECT_TRUE(running);
      EXPECT_EQ(state, 3);
    });
    // NaN is unequal to itself, so it needs its own check.
    if (std::isnan(row.expected))
      EXPECT_TRUE(std::isnan(progress)) << progress;
    else
      EXPECT_DOUBLE_EQ(progress, row.expected) << row.sent;
  }
}

TEST_F(EngineTest, ImageRepliesAreHeldToTheImage) {
  const auto header = [](int32_t w, int32_t h, int32_t ch) { return Cat({{1, 1}, LE({w, h, ch}, 4)}); };
  // No runs at all: the callback never runs, the call succeeds.
  {
    Picture p;
    bool ok = false;
    // A row of -1 ends the list of runs, and a closing 1 ends the reply.
    AgainstScript(Cat({header(4, 2, 4), LE({-1}, 2), {1}}),
                  [&](Job& j) { ok = j.GetImageRuns(&Picture::Take, &p, nullptr); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.pieces, 0);
  }
  // A run is row, column and count in 16 bits each. For an image 4 wide and 2 high, row 2 is one
  // too many, column 3 with count 2 ends at 5, and -2 is a negative row but not the end mark. A
  // width of 0x40000000 with 4 channels of 4 bytes makes a row of 2^34 bytes, which wraps to 0 in
  // 32 bits.
  struct Bad {
    std::vector<uint8_t> reply;
    const char* what;
  } bad[] = {
      {Cat({header(4, 2, 4), LE({2, 0, 1}, 2)}), "row at the height"},
      {Cat({header(4, 2, 4), LE({-2, 0, 1}, 2)}), "negative row"},
      {Cat({header(4, 2, 4), LE({0, 3, 2}, 2)}), "run past the row"},
      {Cat({header(4, 2, 4), LE({0, -1, 1}, 2)}), "negative column"},
      {Cat({header(0x40000000, 1, 4), LE({0, 0, 1}, 2)}), "row too large"},
      {Cat({header(4, 2, -1)}), "negative channels"},
      {Cat({header(-1, 2, 4)}), "negative width"},
  };
  for (const Bad& b : bad) {
    Picture p;
    bool ok = true, closed = false;
    AgainstScript(b.reply, [&](Job& j) {
      ok = j.GetImageRuns(&Picture::Take, &p, nullptr);
      closed = j.GetConnection() == nullptr;
    });
    EXPECT_FALSE(ok) << b.what;
    EXPECT_TRUE(closed) << b.what;
    // The bad values have to be caught before any piece is handed on, not after.
    EXPECT_EQ(p.pieces, 0) << b.what;
  }
  // A run at the last possible place is taken.
  {
    Picture p;
    std::vector<uint8_t> pixels;
    // Two pixels of four channels, eight floats in all.
    for (int i = 0; i < 2 * 4; ++i) {
      auto f = F32(0.5f);
      pixels.insert(pixels.end(), f.begin(), f.end());
    }
    bool ok = false;
    // Row 1 is the last row, and column 2 with count 2 ends at 4, exactly the width. The limit
    // itself is allowed.
    AgainstScript(Cat({header(4, 2, 4), LE({1, 2, 2}, 2), pixels, LE({-1}, 2), {1}}),
                  [&](Job& j) { ok = j.GetImageRuns(&Picture::Take, &p, nullptr); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.pieces, 1);
    EXPECT_EQ(p.At(3, 1, 0), 0.5f);
  }
}

// Images without width or without channels carry no pixel bytes; their
// lines and runs still reach the callback, with a count or channels of 0.
TEST_F(EngineTest, EmptyImagesStillHandOnTheirPieces) {
  const auto header = [](int32_t w, int32_t h, int32_t ch) { return Cat({{1, 1}, LE({w, h, ch}, 4)}); };
  Picture lines;
  bool ok = false;
  // Width 0 and height 3: three lines of no pixels, with the closing 1 directly after the header.
  AgainstScript(Cat({header(0, 3, 4), {1}}), [&](Job& j) { ok = j.GetImage(&Picture::Take, &lines, nullptr); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(lines.pieces, 3);
  EXPECT_EQ(lines.widest, 0);
  Picture runs;
  ok = false;
  // The run at row 1, column 1 with count 2 is followed at once by the end mark. A reader that
  // expected pixel bytes here would swallow it and lose its place.
  AgainstScript(Cat({header(4, 2, 0), LE({1, 1, 2}, 2), LE({-1}, 2), {1}}),
                [&](Job& j) { ok = j.GetImageRuns(&Picture::Take, &runs, nullptr); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(runs.pieces, 1);
  EXPECT_EQ(runs.widest, 2);
  EXPECT_EQ(runs.channels, 0);
}

// A container exchange that fails after the engine accepted it leaves the
// two sides out of step: the connection is closed. Only a reply stream that
// cannot even be opened keeps it.
TEST_F(EngineTest, FailedContainerTransfersCloseTheConnection) {
  BaseContainer c;
  c.SetInt32(1, 7);
  bool ok = true, open = true;
  // The engine accepts 10039 and waits for the container, which cannot be
  // written: memory runs out.
  AgainstScript(Cat({{1}, LE({EngineCommand::kVersionContainer}, 4), {1}, {1}}), [&](Job& j) {
    // The allocator fails just around the exchange, because the rest of the test needs memory too.
    // The scripted reply names kVersionContainer as the engine's version, which leads the client
    // to 10039.
    tessera_test::FailingAllocator::Install(0);
    ok = j.ExchangeContainer(5, &c);
    tessera_test::FailingAllocator::Remove();
    open = j.GetConnection() != nullptr;
  });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(open);
  // An older engine answers 10032 with a stream whose header is sound but
  // whose container is not.
  const std::vector<uint8_t> header = {'Q', 'Z', 'M', 'D', 0, 0, 0, 0, 0, 0, 0x32, 0xC8, 0};
  const std::vector<uint8_t> broken = Cat({header, {0xFF, 0xFF, 0xFF}});
  const std::vector<uint8_t> unopenable = {'N', 'O', 'P', 'E', 0, 0, 0, 0, 0, 0, 0, 0};
  // Both streams make the exchange fail. They differ in what happens to the connection, which the
  // second value of each pair gives.
  for (const auto& [stream, keeps] : {std::pair{broken, false}, std::pair{unopenable, true}}) {
    ok = true;
    open = !keeps;
    // The leading 0 refuses the client's first request, so it learns no version and uses the older
    // command. Then come the acceptance, the stream's length in four bytes, the stream and a
    // closing 1.
    AgainstScript(Cat({{0}, {1}, LE({int64_t(stream.size())}, 4), stream, {1}}), [&](Job& j) {
      ok = j.ExchangeContainer(5, &c);
      open = j.GetConnection() != nullptr;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(open, keeps);
  }
}

TEST_F(EngineTest, RefusingEnginesKeepTheConnectionForQueries) {
  String s("kept");
  bool ok = false, open = false;
  // The single 0 refuses the command. The query still returns true and leaves the caller's string
  // alone, so true does not mean that a value arrived.
  AgainstScript({0}, [&](Job& j) {
    ok = j.QueryString(&s);
    open = j.GetConnection() != nullptr;
  });
  EXPECT_TRUE(ok);
  EXPECT_TRUE(open);
  EXPECT_EQ(s, String("kept"));
  // An empty string goes out as four zero bytes.
  Scripted* none = nullptr;
  std::vector<uint8_t> seen;
  int32_t code = -1;
  IpConnection* listening = ListenOnFreePort(&code);
  ASSERT_NE(listening, nullptr);
  // The peer is set up by hand here, as AgainstScript does it, because its received and sent
  // members are read after the run.
  Scripted peer(listening, {1});
  ASSERT_TRUE(peer.Start(true, 0));
  Job job([&](Job& j) {
    const std::string address = "127.0.0.1:" + std::to_string(listening->GetLocalPort());
    ASSERT_TRUE(j.ConnectAndHandshake(address.c_str(), 1, 5, 5, 0));
    EXPECT_EQ(j.SendCommand(EngineCommand::kName, true), 0);
    j.SendString(String());
    // Gives the peer time to read the four bytes before the connection is closed.
    SleepMs(200);
    j.CloseConnection();
  });
  job.Run();
  // Ends the peer's thread before the test reads the members which that thread fills.
  peer.End(true);
  IpConnection::Close(&listening);
  (void)none;
  EXPECT_EQ(peer.received, EngineCommand::kName);
  EXPECT_EQ(peer.sent, (std::vector<uint8_t>{0, 0, 0, 0}));
}
