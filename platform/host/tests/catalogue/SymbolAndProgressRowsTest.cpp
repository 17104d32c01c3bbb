// Symbols placed by their definition's handle or name, the record-format
// test under the record commands' name, and the progress dialog's 32-bit
// bar maximum and one-argument advance, and the tool statuses under each
// name callers give them.
#include "Fixture.h"
#include "HostRoutineNames.h"
#include "ISDK.h"
#include "IProgressServices.h"
#include "TXString.h"
#include "ydhost/Progress.h"
#include "ydhost/UIToolState.h"

namespace {

namespace Op = YDFC::SDKOps;
using ydhost::Document;

TEST_F(CatalogueTest, ASymbolIsPlacedByItsDefinitionsHandleAsByItsName) {
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Lamp"));
  ASSERT_NE(def, nullptr);
  // A record the definition carries goes with every new instance.
  ydhost::Object& record = doc().NewObject(ydhost::kRecordNode);
  // Only this copied id is used from here on, so the reference that NewObject gave is not relied
  // on while the following calls change the document's lists.
  const ydhost::ObjectId recordId = record.id;
  // The record leaves the list it was made in before it joins the definition's auxiliary list, so
  // that it stands in one list only.
  doc().Unlink(recordId);
  doc().LinkAtEnd(recordId, Document::IdOf(def), ydhost::ListKind::Aux);

  KDObjectHandle byHandle = JD_PlaceSymbol(cb, def, P(40, 30), 45);
  ASSERT_NE(byHandle, nullptr);
  EXPECT_EQ(obj(byHandle)->type, ydhost::kSymbolNode);
  EXPECT_EQ(JD_GetDefinition(cb, byHandle), def);
  EXPECT_DOUBLE_EQ(obj(byHandle)->location.x, 40);
  EXPECT_DOUBLE_EQ(obj(byHandle)->location.y, 30);
  EXPECT_DOUBLE_EQ(obj(byHandle)->rotation, 45);
  // Ids whose object is gone are passed over. The count must be exactly one: 0 would mean the
  // record stayed behind with the definition, 2 that it was copied twice.
  size_t records = 0;
  for (ydhost::ObjectId id : doc().ListOf(Document::IdOf(byHandle), ydhost::ListKind::Aux))
    if (doc().Find(id) && doc().Find(id)->type == ydhost::kRecordNode) ++records;
  EXPECT_EQ(records, 1u);

  // The lower-case spelling still finds "Lamp", so the lookup by name ignores case.
  KDObjectHandle byName = JD_PlaceSymbolByName(cb, TXString("lamp"), P(1, 2), 0);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(JD_GetDefinition(cb, byName), def);
  EXPECT_EQ(JD_Routine107(cb, TXString("Lamp"), P(0, 0), 0) != nullptr, true);

  // Anything but a definition places nothing.
  EXPECT_EQ(JD_PlaceSymbol(cb, nullptr, P(0, 0), 0), nullptr);
  // byName is an instance of the symbol, not the definition, so its handle is refused although it
  // leads to one.
  EXPECT_EQ(JD_PlaceSymbol(cb, byName, P(0, 0), 0), nullptr);
  EXPECT_EQ(JD_PlaceSymbol(cb, JD_CreateLine(cb, P(0, 0), P(1, 1)), P(0, 0), 0), nullptr);
  EXPECT_EQ(JD_PlaceSymbolByName(cb, TXString("No lamp"), P(0, 0), 0), nullptr);
}

TEST_F(CatalogueTest, EachToolStatusAnswersUnderEveryName) {
  auto& status = ydhost::ToolState::Of(host).status;
  // Five different values make a name wired to the wrong status show up. Statuses 644 and 649 are
  // each read under two names.
  status[644] = 1;
  status[645] = 2;
  status[648] = 3;
  status[649] = 4;
  status[647] = 5;
  EXPECT_EQ(JD_GetToolStatus(cb), 1);
  EXPECT_EQ(JD_GetToolStatusDefault(cb), 1);
  EXPECT_EQ(JD_GetToolStatusB(cb), 2);
  EXPECT_EQ(JD_GetToolStatusC(cb), 3);
  EXPECT_EQ(JD_GetToolStatusD(cb), 4);
  EXPECT_EQ(JD_GetToolStatusAlt(cb), 4);
  EXPECT_EQ(JD_GetToolStatusE(cb), 5);
}

TEST_F(CatalogueTest, TheRecordFormatTestUnderTheRecordCommandsName) {
  KDObjectHandle parametric = JD_DefineCustomObject(cb, TXString("Bench"), 0);
  ASSERT_NE(parametric, nullptr);
  EXPECT_TRUE(Wide<Op::IsParametricRecordFormat>(host)(parametric));
  EXPECT_EQ(Wide<Op::IsParametricRecordFormat>(host)(parametric), Wide<Op::IsParametricFormat>(host)(parametric));
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(1, 1));
  EXPECT_FALSE(Wide<Op::IsParametricRecordFormat>(host)(line));
  EXPECT_FALSE(Wide<Op::IsParametricRecordFormat>(host)(nullptr));
}

TEST_F(CatalogueTest, TheProgressDialogTakesAWideMaximumAndAdvancesByUnits) {
  void* out = nullptr;
  host.Query(IID_IProgressDialog, &out);
  auto* dialog = static_cast<IProgressDialog*>(out);
  ASSERT_NE(dialog, nullptr);
  // 100000 does not fit in 16 bits: a maximum cut to that width would read 34464 below.
  dialog->SetBarMaximum(100000);
  dialog->Advance(7);
  // 70000 % 65536 is 4464, which still fits the 16-bit units that the dialog records. With the 7
  // before it and the single unit of Step, the position ends at 4472.
  dialog->Advance(70000 % 65536);
  dialog->Step();
  // The dialog just queried is the last in the list, and it is read before Release gives it up.
  const auto& shown = *ydhost::Progress(host).dialogs.back();
  EXPECT_EQ(shown.maximum, 100000);
  EXPECT_EQ(shown.advances, (std::vector<uint16_t>{7, uint16_t(70000 % 65536), 1}));
  EXPECT_EQ(shown.position, 7 + 70000 % 65536 + 1);
  dialog->Release();
}

}  // namespace
