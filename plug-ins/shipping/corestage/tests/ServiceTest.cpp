// The import service and its options dialog, as the menu command and other
// modules use them: permission, the reader's results with their questions,
// the dialog's rules, undo of a whole import and a cancelled dialog.
#include "CorestageTest.h"
#include "HostFiling.h"
#include "IEditPermission.h"
#include "objimport/ObjImportDialog.h"
#include "objimport/ObjImportService.h"
#include <cstring>

#include "ydhost/Choosers.h"
#include "ydhost/Files.h"

namespace corestagetest {
namespace {

using ObjImport::CObjImportImpl;

class ServiceTest : public CorestageTest {
 protected:
  void SetUp() override {
    CorestageTest::SetUp();
    service = new CObjImportImpl(nullptr);
    service->AddRef();
    crate = (std::filesystem::path(YD_TEST_DATA_DIR) / "crate" / "crate.obj").string();
  }
  // The host destroys a service object through the module entry once its
  // count is back at zero; here the test does.
  void TearDown() override {
    service->Release();
    delete service;
    CorestageTest::TearDown();
  }
  int32_t WithDialog(const std::string& path) {
    Yardlow::Filing::IFileIdentifier* file = ydhost::NewFileIdentifier(path);
    int32_t r = service->ImportWithDialog(file);
    file->Release();
    return r;
  }
  void Choose(const std::string& path) {
    ydhost::ChooserAnswer answer;
    answer.confirmed = !path.empty();
    if (!path.empty()) answer.chosen.push_back(path);
    ydhost::QueueChooserAnswer(host, answer);
  }
  CObjImportImpl* service = nullptr;
  std::string crate;
};

TEST_F(ServiceTest, ImportWithTheDialogAndUndoItAll) {
  size_t before = Doc().Size();
  JD_BeginUndoEvent(gHostCallBack, 21);
  Script("select 14 2; ok");  // metres
  EXPECT_EQ(WithDialog(crate), 0);
  JD_EndUndoEvent(gHostCallBack);
  auto meshes = All(ydhost::kMeshNode);
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_EQ(All(ydhost::kTextureNode).size(), 3u);  // wood, red, glass; plain is a fill colour
  EXPECT_NEAR(Mesh(meshes[1]).vertices[0].z, 1100, 1e-9);
  EXPECT_EQ(service->GetOptions().GetScale(), 1000);  // kept for the next import
  ASSERT_TRUE(Doc().Undo());
  EXPECT_EQ(Doc().Size(), before);
  EXPECT_TRUE(All(ydhost::kMeshNode).empty());
  EXPECT_TRUE(All(ydhost::kTextureNode).empty());
}

TEST_F(ServiceTest, CancelledDialogChangesNothing) {
  size_t before = Doc().Size();
  Script("cancel");
  EXPECT_EQ(WithDialog(crate), 1);
  EXPECT_EQ(Doc().Size(), before);
  EXPECT_EQ(service->GetOptions().GetScale(), 1.0);
}

TEST_F(ServiceTest, PermissionAndMissingFiles) {
  ydhost::SetEditPermission(host, false);
  host.Log().Clear();
  EXPECT_EQ(WithDialog(crate), 1);
  EXPECT_EQ(service->ChooseAndImport(), 1);
  EXPECT_EQ(ydhost::EditPermissionAsked(host).size(), 2u);
  EXPECT_EQ(host.Log().Count("ISDK::GetActiveLayer"), 2u);  // the layer asked about
  ydhost::SetEditPermission(host, true);
  EXPECT_EQ(WithDialog((folder / "none.obj").string()), 1);
  EXPECT_TRUE(All(ydhost::kMeshNode).empty());
  // Nothing readable: the attended import says so.
  EXPECT_EQ(WithDialog(Write("empty.obj", "# nothing\n")), 1);
  ASSERT_EQ(UI().Alerts().size(), 1u);
  Choose("");  // the chooser is cancelled
  EXPECT_EQ(service->ChooseAndImport(), 0);
  EXPECT_EQ(service->Export(), 6);
  EXPECT_EQ(service->ExportWithDialog(), 6);
}

// Faces left out are not reported: a file of nothing else gets the plain
// nothing-to-import message, and an import that left some out no message.
TEST_F(ServiceTest, FacesLeftOutAreNotReported) {
  const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  EXPECT_EQ(WithDialog(Write("mixed.obj", kTriangle + "vt 0 0\nf 1/1 2 3/1\nf 2/1 3 1\n")), 1);
  ASSERT_EQ(UI().Alerts().size(), 1u);
  const ydhost::UIAlert& nothing = UI().Alerts()[0];
  ASSERT_GE(nothing.texts.size(), 2u);
  EXPECT_EQ(ydhost::ToUtf8(nothing.texts[0]), "The file holds nothing to import.");
  EXPECT_EQ(ydhost::ToUtf8(nothing.texts[1]), "No face could be read from the file, or it could not be opened.");

  // Corners outside the vertex list are left out of faces that are still
  // made; a face of two corners is not read at all.
  Script("ok");
  EXPECT_EQ(WithDialog(Write("some.obj", kTriangle + "f 1 2 3\nf 1 2 0\nf 1 2 4\nf 3 2\n")), 0);
  ASSERT_EQ(All(ydhost::kMeshNode).size(), 1u);
  EXPECT_EQ(Mesh(All(ydhost::kMeshNode)[0]).faces.size(), 3u);
  EXPECT_EQ(UI().Alerts().size(), 1u);
}

TEST_F(ServiceTest, NoMaterialsAskForAnImage) {
  Copy(std::string(YD_TEST_DATA_DIR) + "/crate/textures/wood.png", "photo.png");
  std::string obj = Write("uv.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n");
  Choose(obj);
  UI().QueueAnswer(1);  // choose an image
  Choose((folder / "photo.png").string());
  Script("cancel");
  host.Log().Clear();
  EXPECT_EQ(service->ChooseAndImport(), 0);
  EXPECT_EQ(host.Log().Count("ISDK::ShowAlertQuestion"), 1u);  // the wide interface's question
  // The chooser was used for the image too, and the texture stays although
  // the dialog was cancelled.
  const auto& runs = ydhost::ChooserRuns(host);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(ydhost::ToUtf8(runs[1].title), "Choose an image for the faces");
  ASSERT_EQ(runs[1].filters.size(), 1u);  // the extensions of every format the host reads
  EXPECT_EQ(ydhost::ToUtf8(runs[1].filters[0].first), "png;jpg;jpeg;jpe");
  // Each run follows the filters' end; the image's run on the same chooser
  // first drops the file's filter.
  EXPECT_EQ(runs[0].setUp, (std::vector<std::string>{"title", "filter obj", "end filters"}));
  ASSERT_GE(runs[1].setUp.size(), runs[0].setUp.size());
  EXPECT_EQ(std::vector<std::string>(runs[1].setUp.begin() + std::ptrdiff_t(runs[0].setUp.size()), runs[1].setUp.end()),
            (std::vector<std::string>{"clear filters", "title", "filter png;jpg;jpeg;jpe", "end filters"}));
  ASSERT_EQ(All(ydhost::kTextureNode).size(), 1u);
  EXPECT_EQ(ydhost::ToUtf8(All(ydhost::kTextureNode)[0]->name), "photo.png");
  EXPECT_TRUE(All(ydhost::kMeshNode).empty());

  // Materials missing, fewer than three coordinates: no question, the
  // material options disabled and off.
  size_t alerts = UI().Alerts().size();
  Script("ok");
  EXPECT_EQ(WithDialog(Write("plain.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")), 0);
  EXPECT_EQ(UI().Alerts().size(), alerts);
  ydhost::UIDialog* d = UI().Last();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->Find(ObjImport::UI::CDlgOBJImportOptions::kMaterials)->enabled);
  EXPECT_FALSE(d->Find(ObjImport::UI::CDlgOBJImportOptions::kTextures)->enabled);
  EXPECT_EQ(All(ydhost::kMeshNode).size(), 1u);
}

TEST_F(ServiceTest, UnattendedImport) {
  Yardlow::Filing::IFileIdentifier* file = ydhost::NewFileIdentifier(crate);
  Yardlow::Filing::SImportOBJFlags flags;
  flags.textures = 0;
  EXPECT_EQ(service->Import(file, flags), 0);
  file->Release();
  EXPECT_EQ(All(ydhost::kMeshNode).size(), 2u);
  EXPECT_TRUE(All(ydhost::kTextureNode).empty());  // textures off: fill colours only
  Yardlow::Filing::IFileIdentifier* ask =
      ydhost::NewFileIdentifier(Write("uv.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n"));
  EXPECT_EQ(service->Import(ask, flags), 1);  // would need a question
  ask->Release();
}

// The crease angle field and the units of the options dialog.
TEST_F(ServiceTest, DialogCreaseAngleAndUnits) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {{"0", true}, {"180", true}, {"45.5", true}, {"", false}, {"word", false}, {"-1", false}, {"181", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ObjImport::Data::COptions options;
    options.SetSmoothingMode(2);
    ObjImport::UI::CDlgOBJImportOptions dialog(TXString(), options);
    Script(std::string("set 11 \"") + c.text + "\"; select 14 5; ok; cancel");
    int32_t result = dialog.RunDialogLayout(TXString("DlgOBJImportOptions"));
    EXPECT_EQ(result == 1, c.accepted);  // refused: the dialog stays open until cancelled
    if (!c.accepted) continue;
    dialog.ApplyTo(options);
    EXPECT_EQ(options.GetScale(), 304.79999999999995);
    EXPECT_EQ(options.GetSmoothingMode(), 2);
  }
  // Imported normals: four smoothing choices, starting at the imported ones.
  ObjImport::Data::COptions normals;
  normals.SetSmoothingMode(3);
  ObjImport::UI::CDlgOBJImportOptions dialog(TXString(), normals);
  Script("click 4; ok");
  ASSERT_EQ(dialog.RunDialogLayout(TXString("DlgOBJImportOptions")), 1);
  ydhost::UIDialog* d = UI().Last();
  EXPECT_EQ(d->Find(ObjImport::UI::CDlgOBJImportOptions::kSmoothing)->choices.size(), 4u);
  EXPECT_FALSE(d->Find(ObjImport::UI::CDlgOBJImportOptions::kTextures)->enabled);
  dialog.ApplyTo(normals);
  EXPECT_FALSE(normals.GetImportMaterials());
  EXPECT_FALSE(normals.GetTextures());  // off although its box stays marked
  EXPECT_EQ(normals.GetSmoothingMode(), 3);
  EXPECT_EQ(ObjImport::UI::CDlgOBJImportOptions::ScaleOfUnits(6), 1609343.9999999998);
  EXPECT_EQ(ObjImport::UI::CDlgOBJImportOptions::ScaleOfUnits(7), 1.0);  // the document counts in millimetres
  // The document's unit as the host's units record gives it: an inch
  // document and a feet-and-inches one both count in inches.
  for (double unitsPerInch : {1.0, 1.0 / 12}) {
    std::vector<uint8_t> bytes(sizeof(double));
    std::memcpy(bytes.data(), &unitsPerInch, sizeof(double));
    Doc().ChangeState().preferences[152] = bytes;
    EXPECT_DOUBLE_EQ(ObjImport::UI::CDlgOBJImportOptions::ScaleOfUnits(7), 25.4) << unitsPerInch;
  }
  // A units record whose first value is 0 or less (none read) keeps the
  // model at 1.0, neither collapsed to a point nor mirrored.
  const auto* units = host.SDK().Get<YDFC::SDKOps::GetDocumentUnits>();
  ASSERT_NE(units, nullptr);
  const auto previous = *units;
  for (double given : {0.0, -25.4}) {
    host.SDK().On<YDFC::SDKOps::GetDocumentUnits>(
        [given](void* out) { static_cast<HostDocumentUnits*>(out)->unitLengthMM = given; });
    EXPECT_EQ(ObjImport::UI::CDlgOBJImportOptions::ScaleOfUnits(7), 1.0) << given;
  }
  host.SDK().On<YDFC::SDKOps::GetDocumentUnits>(previous);
}

}  // namespace
}  // namespace corestagetest
