#include "GeomkitTestHost.h"

#include <cstring>
#include <sstream>

#include "HostRoutines.h"
#include "ModuleEntry.h"
#include "ModuleLink.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

extern "C" int32_t plugin_module_ver() { return 2500; }
const char* GetPluginResourceFolder() { return "geomkit"; }

using namespace YDFC::ExtensionSupport;

void GeomkitHostTest::SetUp() {
  host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
  host->SetStrict(true);
  // Set before Attach so that violations raised while the module registers are recorded too.
  host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  module = host->Attach("geomkit", &Geomkit::ModuleMain, &plugin_module_ver, &plugin_module_deinit);
  ASSERT_TRUE(module->registered);
  scope = std::make_unique<ydhost::ModuleScope>(*host, module);
}

void GeomkitHostTest::TearDown() {
  // The scope refers to the host and has to go first. Violations are reported last, which includes
  // those raised while unloading.
  scope.reset();
  host->UnloadAll();
  host.reset();
  for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
}

void GeomkitHostTest::Session(const std::string& line) {
  std::ostringstream out;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, ".");
  ydhost::ModuleScope asHost(*host, nullptr);
  // A failing line returns here, so its output is not added to sessionOutput.
  ASSERT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
  sessionOutput += out.str();
}

KDObjectHandle GeomkitHostTest::Labelled(const std::string& label) {
  auto& named = ydhost::Extensions::Of(*host).named;
  // Uses find because operator[] would insert an empty entry for an unknown label.
  auto it = named.find(label);
  return it == named.end() ? nullptr : it->second;
}

bool GeomkitHostTest::Call(const char* name, YDPluginLibraryArgTable& table) {
  ydhost::ModuleScope asHost(*host, nullptr);
  // The routine gets the table's own block, so its answer can be read from the same table
  // afterwards.
  return ydhost::Extensions::Of(*host).CallFunction(ydhost::FromUtf8(name), table.GetData());
}

void GeomkitHostTest::SetUnitsPerInch(double upi) {
  std::vector<uint8_t> bytes(sizeof(double));
  // Preferences are held as raw bytes, so the double is copied bit for bit.
  std::memcpy(bytes.data(), &upi, sizeof(double));
  host->Doc().ChangeState().preferences[152] = bytes;
}

KDObjectHandle GeomkitHostTest::MakePolygon(const std::vector<PolyVertex>& pts, bool closed) {
  KDObjectHandle h = JD_CreatePolygon(gHostCallBack);
  // PolyVertex holds x first and WorldPt takes y first, hence the swap.
  for (const auto& p : pts) JD_AddPolyVertex(gHostCallBack, h, WorldPt{p.y, p.x}, p.kind, p.radius, false);
  JD_SetPolyClosed(gHostCallBack, h, closed);
  return h;
}

std::vector<PolyVertex> GeomkitHostTest::Vertices(KDObjectHandle h) {
  std::vector<PolyVertex> out;
  const int n = JD_GetPolyVertexCount(gHostCallBack, h);
  // Vertex numbers start at 1 and are passed as int16_t, which limits a readable polygon to 32767
  // vertices.
  for (int i = 1; i <= n; ++i) {
    // Implausible start values make a vertex that the host did not fill in stand out in a
    // comparison.
    WorldPt pt{1e100, 1e100};
    int16_t kind = -1;
    double r = 0;
    JD_GetPolyVertex(gHostCallBack, h, int16_t(i), &pt, &kind, &r);
    out.push_back({pt.x, pt.y, kind, r});
  }
  return out;
}

bool GeomkitHostTest::IsClosed(KDObjectHandle h) { return JD_GetPolyClosed(gHostCallBack, h); }

// There is no bounds check: i must lie within the table's block. The reference is valid only as
// long as the table.
PluginLibraryValueRecord& Rec(YDPluginLibraryArgTable& t, int i) {
  return static_cast<PluginLibraryValueRecord*>(t.GetData())[i];
}

void SetPoint(YDPluginLibraryArgTable& t, int i, double x, double y, double z) {
  // Writing the raw record bypasses the argument setters, so the type tag must be set along with
  // the value.
  Rec(t, i).type = kArgVector;
  Rec(t, i).value.point3 = WorldPt3{x, y, z};
}

WorldPt3 GetPoint(YDPluginLibraryArgTable& t, int i) { return Rec(t, i).value.point3; }

std::vector<KDObjectHandle> GeomkitHostTest::Members(KDObjectHandle group) {
  std::vector<KDObjectHandle> out;
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, group); m; m = JD_NextObject(gHostCallBack, m))
    out.push_back(m);
  return out;
}

std::vector<KDObjectHandle> GeomkitHostTest::LayerObjects() {
  std::vector<KDObjectHandle> out;
  const ydhost::Document& doc = host->Doc();
  // Reads the document's list directly and turns ids into handles, so the results compare equal to
  // handles from the JD_ calls.
  for (ydhost::ObjectId id : doc.ListOf(ydhost::Document::IdOf(JD_GetActiveLayer(gHostCallBack)), ydhost::ListKind::Members))
    out.push_back(ydhost::Document::HandleOf(id));
  return out;
}
