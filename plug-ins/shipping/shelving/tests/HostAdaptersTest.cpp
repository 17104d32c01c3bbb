// The host adapters on a document fixture: names, the document name, the
// temporary renamer and the view matrix of the current container.
#include "HostAdapters.h"
#include "ModelSupport.h"
#include "ShelvingFixture.h"

using namespace Shelving;

namespace {

// Adds nothing to the shared fixture; the name only groups these tests in a suite of their own.
class HostAdaptersTest : public ShelvingTest {};

TEST_F(HostAdaptersTest, TheRenamerMovesANameAsideAndGivesItBack) {
  KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("Knob"));
  KDObjectHandle locus = NewOwner();
  JD_SetObjectName(gHostCallBack, locus, TXString("Marker"));
  YDNameFinder names;

  TemporaryObjectRenamer renamer;
  renamer.RenameSymbolDefinition(TXString("Marker"));  // not a symbol definition
  EXPECT_TRUE(renamer.GetTemporaryName().IsEmpty());
  renamer.RenameSymbolDefinition(TXString("Knob"));
  const TXString temporary = renamer.GetTemporaryName();
  // 36 characters is the length of a UUID text without its two braces.
  EXPECT_EQ(temporary.GetLength(), 36u);
  EXPECT_LT(temporary.Find('{'), 0);
  EXPECT_FALSE(names.NameExists(TXString("Knob")));
  // The definition itself is unchanged and can be found under the temporary name until Restore.
  EXPECT_EQ(gSDK->GetNamedObject(temporary), def);
  renamer.Restore();
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Knob")), def);
  EXPECT_TRUE(renamer.GetTemporaryName().IsEmpty());

  // Without Restore the object keeps its temporary name.
  {
    // The inner scope ends the renamer's life before the name is checked again, which shows that
    // its destructor does not restore anything. Callers must call Restore themselves.
    TemporaryObjectRenamer other;
    other.RenameNamedObject(TXString("Marker"));
    EXPECT_FALSE(names.NameExists(TXString("Marker")));
  }
  EXPECT_FALSE(names.NameExists(TXString("Marker")));
  TemporaryObjectRenamer nothing;
  // With no object of that name nothing is recorded, so the Restore after it has nothing to do.
  nothing.RenameNamedObject(TXString("Nobody"));
  nothing.Restore();
  EXPECT_TRUE(nothing.GetTemporaryName().IsEmpty());
}

TEST_F(HostAdaptersTest, TheDocumentNameComesFromTheFileService) {
  EXPECT_EQ(RJDocument().GetDocumentName(), TXString("Untitled.ydd"));
}

TEST_F(HostAdaptersTest, TheViewMatrixIsSavedAndRestored) {
  // The matrix is read when the saver is created, so it has to exist before the view is changed.
  ViewMatrixSaver saved;
  EXPECT_TRUE(saved.GetContainer());
  EXPECT_DOUBLE_EQ(saved.GetMatrix().mat[0][0], 1);
  SetIsometricView();
  TransformMatrix now;
  gSDK->GetViewMatrix(gSDK->GetCurrentContainer(), now);
  EXPECT_DOUBLE_EQ(now.mat[2][1], 0.8164965809277261);
  EXPECT_DOUBLE_EQ(now.mat[0][1], -0.4082482904638631);
  EXPECT_DOUBLE_EQ(now.mat[3][0], 0);
  saved.Restore();
  gSDK->GetViewMatrix(gSDK->GetCurrentContainer(), now);
  // Zero again after 0.816 in the isometric view, so the old matrix is really back.
  EXPECT_DOUBLE_EQ(now.mat[2][1], 0);
  EXPECT_DOUBLE_EQ(now.mat[1][1], 1);
}

}  // namespace
