// The fill settings records and their stream layouts, the attributes
// record with its fill records and the line style it carries by definition
// and name, and the presenters of the four fill settings dialogs.
#include <algorithm>
#include <cstring>
#include <vector>

#include "AttributesModel.h"
#include "FillSettingsDialogs.h"
#include "HostRoutines.h"
#include "ModelSupport.h"
#include "ObjectWithAttributes.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/tools/StringConv.h"
#include "ydhost/TextureMappings.h"
#include "ClassModel.h"
#include "ShelvingFixture.h"
#include "FillSettingsDialogViews.h"
#include "StringResLoader.h"
#include "ydhost/UI.h"

using namespace Shelving;
using namespace ShelvingTesting;

namespace {

class FillAttributesTest : public ShelvingTest {};

// Writes the record twice, first to a sizer and then to a buffer of exactly that size. Both passes
// must emit the same number of bytes; the final expectation checks that the writer stopped at the
// end of the buffer.
template <class Record>
std::vector<uint8_t> RecordBytes(const Record& r) {
  YDDataObjectSizer sizer;
  r.Write(sizer);
  std::vector<uint8_t> out(sizer.GetSize());
  YDDataObjectWriter writer(out.data());
  r.Write(writer);
  EXPECT_EQ(writer.Position(), out.data() + out.size());
  return out;
}
// Reads into a default-constructed record, so a field that Read skips shows its default. The
// reader is bounded by the end of the bytes and must not have failed; bytes left over are not
// checked.
template <class Record>
Record ReadRecord(const std::vector<uint8_t>& bytes) {
  Record r;
  YDDataObjectReader reader(bytes.data(), bytes.data() + bytes.size());
  r.Read(reader);
  EXPECT_FALSE(reader.Failed());
  return r;
}

TEST_F(FillAttributesTest, RecordDefaultsAndLayouts) {
  EXPECT_DOUBLE_EQ(FillGradientSettings().GetLengthJ(), 0);
  EXPECT_DOUBLE_EQ(FillGradientSettings().GetLengthI(), 25.4);
  EXPECT_DOUBLE_EQ(FillHatchSettings().GetLengthJ(), 25.4);
  EXPECT_DOUBLE_EQ(FillImageSettings().GetLengthJ(), 25.4);
  EXPECT_TRUE(FillGradientSettings().GetGradientFlag());
  EXPECT_TRUE(FillImageSettings().GetImageFlag());
  EXPECT_FALSE(FillHatchSettings().GetMappingEnabled());
  EXPECT_EQ(FillGradientSettings().GetGradientType(), 1);

  // The hatch record takes 43 bytes: the mapping flag at 0, five doubles of 8 bytes from 1 to 40,
  // and the two flips at 41 and 42. The offset 1.5 is 0x3FF8 followed by zeros, so its first two
  // bytes are enough to show the byte order.
  FillHatchSettings hatch;
  hatch.SetMappingEnabled(true);
  hatch.SetOffsetX(1.5);
  hatch.SetFlipJ(true);
  const std::vector<uint8_t> h = RecordBytes(hatch);
  ASSERT_EQ(h.size(), 43u);
  EXPECT_EQ(h[0], 1);                                                  // the flag first
  EXPECT_EQ(std::vector<uint8_t>(h.begin() + 1, h.begin() + 3), Bytes({0x3f, 0xf8}));  // 1.5, big-endian
  EXPECT_EQ(h[41], 0);
  EXPECT_EQ(h[42], 1);

  // The image record has the same size but another order: the doubles fill 0 to 39, the flips 40
  // and 41, and its own flag 42. The flag is cleared because it is true by default, so the 0 at
  // the end must come from the setter.
  FillImageSettings image;
  image.SetImageFlag(false);
  image.SetFlipI(true);
  const std::vector<uint8_t> i = RecordBytes(image);
  ASSERT_EQ(i.size(), 43u);
  EXPECT_EQ(i[40], 1);  // flipI after the five doubles
  EXPECT_EQ(i[42], 0);  // the kind's flag last

  // The gradient record has no leading flag: five doubles, two flips at 40 and 41, the form as a
  // 16-bit big-endian number at 42 and 43, and the flag at 44, which makes 45 bytes. Form 3 with
  // the default flag therefore ends in 0, 3, 1.
  FillGradientSettings gradient;
  gradient.SetGradientType(3);
  gradient.SetAngle(30);
  std::vector<uint8_t> g = RecordBytes(gradient);
  ASSERT_EQ(g.size(), 45u);
  EXPECT_EQ(std::vector<uint8_t>(g.begin() + 42, g.end()), Bytes({0, 3, 1}));
  const FillGradientSettings back = ReadRecord<FillGradientSettings>(g);
  EXPECT_EQ(back.GetGradientType(), 3);
  EXPECT_DOUBLE_EQ(back.GetAngle(), 30);
  EXPECT_DOUBLE_EQ(back.GetLengthJ(), 0);
  // A stored form outside 1 to 4 reads as 1; a flag byte is taken as read.
  for (int stored : {0, 5, -1}) {
    // The form is put in place high byte first: 5 becomes 00 05 and -1 becomes FF FF. The values 0
    // and 5 lie just outside the accepted range on either side.
    g[42] = uint8_t(stored >> 8), g[43] = uint8_t(stored);
    EXPECT_EQ(ReadRecord<FillGradientSettings>(g).GetGradientType(), 1) << stored;
  }
  g[44] = 2;
  EXPECT_TRUE(ReadRecord<FillGradientSettings>(g).GetGradientFlag());
  g[44] = 0;
  EXPECT_FALSE(ReadRecord<FillGradientSettings>(g).GetGradientFlag());
}

// The model carries the name and settings of the hatch, tile, gradient and image together,
// whatever its fill kind. Here the kind is Gradient, yet the other three records must come back
// too, so changing the kind does not cost the user the settings of another one.
TEST_F(FillAttributesTest, AttributesKeepTheirFillRecordsAndNames) {
  AttributesModel model(4);
  model.SetFillKind(FillKind::Gradient);
  model.SetHatchName(TXString("Cross \xd0\xb6"));  // a letter Mac Roman lacks
  FillHatchSettings hatch;
  hatch.SetMappingEnabled(true);
  hatch.SetLengthJ(12);
  model.SetHatchSettings(hatch);
  model.SetTileName(TXString("Tiles"));
  FillHatchSettings tile;
  tile.SetAngle(45);
  model.SetTileSettings(tile);
  model.SetGradientName(TXString("Sunset"));
  FillGradientSettings gradient;
  gradient.SetGradientType(4);
  // SetFlipped sets both flips at once, which is why FlipI and FlipJ are both expected after
  // reading.
  gradient.SetFlipped(true);
  model.SetGradientSettings(gradient);
  model.SetImageName(TXString("Oak"));
  FillImageSettings image;
  image.SetOffsetY(-7);
  image.SetImageFlag(false);
  model.SetImageSettings(image);
  model.SetTexture(1, TXString("Walnut"));

  // The reading model starts with group -1, so the 4 expected below can only come from the stream.
  AttributesModel read(-1);
  ASSERT_TRUE(ReadBytes(read, StreamBytes(model)));
  EXPECT_EQ(read.GetConstructionGroupId(), 4);
  EXPECT_EQ(read.GetFillKind(), FillKind::Gradient);
  // This name is stored in Mac Roman, so the Cyrillic letter, two bytes in UTF-8, comes back as a
  // single question mark. The line type name in a later test is stored differently and survives
  // whole.
  EXPECT_EQ(read.GetHatchName().GetStdString(), "Cross ?");
  EXPECT_TRUE(read.GetHatchSettings().GetMappingEnabled());
  EXPECT_DOUBLE_EQ(read.GetHatchSettings().GetLengthJ(), 12);
  EXPECT_EQ(read.GetTileName().GetStdString(), "Tiles");
  EXPECT_DOUBLE_EQ(read.GetTileSettings().GetAngle(), 45);
  EXPECT_EQ(read.GetGradientName().GetStdString(), "Sunset");
  EXPECT_EQ(read.GetGradientSettings().GetGradientType(), 4);
  EXPECT_TRUE(read.GetGradientSettings().GetFlipI());
  EXPECT_TRUE(read.GetGradientSettings().GetFlipJ());
  EXPECT_EQ(read.GetImageName().GetStdString(), "Oak");
  EXPECT_DOUBLE_EQ(read.GetImageSettings().GetOffsetY(), -7);
  EXPECT_FALSE(read.GetImageSettings().GetImageFlag());
  EXPECT_EQ(read.GetTextureName().GetStdString(), "Walnut");
  EXPECT_EQ(AttributesModel::GetRecordTag(), kAttributesModelTag);
}

// The group id and the texture have their own setters; what they set is
// what the record carries.
TEST_F(FillAttributesTest, TheGroupAndTheTextureAreSetOneByOne) {
  AttributesModel model(4);
  model.SetConstructionGroupId(9);
  model.SetTextureMode(kTextureNone);
  model.SetTextureName(TXString("Ash"));
  AttributesModel read(-1);
  ASSERT_TRUE(ReadBytes(read, StreamBytes(model)));
  EXPECT_EQ(read.GetConstructionGroupId(), 9);
  // The mode set as kTextureNone reads back as 2, and the name is kept although the mode says that
  // no texture is used.
  EXPECT_EQ(read.GetTextureMode(), 2);
  EXPECT_EQ(read.GetTextureName().GetStdString(), "Ash");
}

// A line type's number belongs to one document, so the stream carries the definition and the name
// instead. On reading, the name is looked up first, and the stored definition is used only when no
// line type has that name.
TEST_F(FillAttributesTest, TheLineStyleTravelsByDefinitionAndName) {
  const double longDash[] = {6, 3};
  const int32_t first = gSDK->GetDashLineType(longDash, 2, 0);
  ASSERT_LT(first, 0);
  const TXString name("Long Dash \xce\xa9\xe2\x82\xac");  // kept whole in UTF-8
  ASSERT_TRUE(gSDK->SetLineTypeName(first, name));
  AttributesModel model(2);
  AttributeLineStyle style;
  // The host refers to line types by negative numbers, while the style holds the negated, positive
  // number. Each crossing between the two therefore changes the sign, here and in the checks
  // below.
  style.dashNumber = -first;
  style.weight = 12;
  model.SetDashLineStyle(style);
  const std::vector<uint8_t> stream = StreamBytes(model);

  // A line type of that name in the document is reused.
  ASSERT_TRUE(gSDK->SetLineTypeName(first, TXString("Moved Aside")));
  // The name is moved to a line type with other lengths, 1 and 1 instead of 6 and 3. Getting the
  // second line type back shows that the name outranks the stored definition.
  const double shortDash[] = {1, 1};
  const int32_t second = gSDK->GetDashLineType(shortDash, 2, 0);
  ASSERT_NE(second, first);
  ASSERT_TRUE(gSDK->SetLineTypeName(second, name));
  AttributesModel reused(-1);
  ASSERT_TRUE(ReadBytes(reused, stream));
  EXPECT_EQ(reused.GetDashLineStyle().dashNumber, -second);
  EXPECT_EQ(reused.GetDashLineStyle().weight, 12);

  // Without one, a line type of the stored definition takes the name.
  ASSERT_TRUE(gSDK->SetLineTypeName(second, TXString("Short")));
  // No line type bears the name now, as both have been renamed. The same stream must therefore
  // yield a line type with lengths 6 and 3 that carries the stored name.
  AttributesModel made(-1);
  ASSERT_TRUE(ReadBytes(made, stream));
  const int32_t reference = -made.GetDashLineStyle().dashNumber;
  // The flag starts at 9 so that the expected 0 must have been written by the call. The array has
  // room for ten lengths, and that capacity is passed along.
  uint8_t flag = 9;
  int32_t count = 0;
  double lengths[10] = {};
  ASSERT_TRUE(gSDK->GetLineTypeDefinition(reference, flag, count, lengths, 10));
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(count, 2);
  EXPECT_DOUBLE_EQ(lengths[0], 6);
  EXPECT_DOUBLE_EQ(lengths[1], 3);
  TXString found;
  // The lookup takes the positive index, so the negative reference is negated once more.
  gSDK->GetNameByIndex(-reference, found);
  EXPECT_EQ(found.GetStdString(), name.GetStdString());
}

TEST_F(FillAttributesTest, ALineStyleOfMoreThanTenLengthsKeepsTheFieldsAfterIt) {
  const double dash[] = {6, 3};
  const int32_t line = gSDK->GetDashLineType(dash, 2, 0);
  ASSERT_TRUE(gSDK->SetLineTypeName(line, TXString("Long")));
  AttributesModel model(2);
  // The texture mode and name follow the line style in the stream. They are given values here so
  // that a reader which loses its place in the lengths is found out by the fields after them.
  model.SetDashLineStyle(AttributeLineStyle{-line, 13, false});
  model.SetTextureMode(kTextureNamed);
  model.SetTextureName(TXString("Oak"));
  std::vector<uint8_t> stream = StreamBytes(model);
  // The definition's count (2) and lengths 6 and 3, big-endian: make it
  // twelve lengths, the ten beyond them all 1.
  auto be = [](double d) {
    // Yields the eight bytes of a double from the highest to the lowest, whatever the byte order
    // of the machine, since the shifts work on the value and not on memory.
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    std::vector<uint8_t> out;
    for (int i = 7; i >= 0; --i) out.push_back(uint8_t(bits >> (8 * i)));
    return out;
  };
  // The sought run is 20 bytes long: the count 2 in four bytes, then the doubles 6 and 3.
  // Searching for the whole run finds the definition without tying the test to an offset in the
  // stream.
  std::vector<uint8_t> pattern = {0, 0, 0, 2};
  for (double d : dash) for (uint8_t b : be(d)) pattern.push_back(b);
  auto at = std::search(stream.begin(), stream.end(), pattern.begin(), pattern.end());
  ASSERT_NE(at, stream.end());
  // Only the low byte of the count needs changing, as 12 fits into it. It is changed before the
  // insertion, because inserting into a vector may move its storage and invalidate the iterator.
  at[3] = 12;
  std::vector<uint8_t> more;
  for (int i = 0; i < 10; ++i) for (uint8_t b : be(1)) more.push_back(b);
  // Ten more doubles, 80 bytes, go in directly after the two that are there, so the stream agrees
  // with its new count of twelve. A reader that stopped after ten lengths would take the remaining
  // 16 bytes for the name.
  stream.insert(at + pattern.size(), more.begin(), more.end());
  // The name after the lengths is read whole: the document's line type of
  // that name is reused; the fields after the line style are intact.
  AttributesModel read(-1);
  ASSERT_TRUE(ReadBytes(read, stream));
  EXPECT_EQ(read.GetDashLineStyle().dashNumber, -line);
  EXPECT_EQ(read.GetDashLineStyle().weight, 13);
  EXPECT_EQ(read.GetTextureMode(), 1);
  EXPECT_EQ(read.GetTextureName().GetStdString(), "Oak");
}

TEST_F(FillAttributesTest, FirstVersionRecordsKeepTheirShortDashNumbers) {
  // The number of line types is noted first and compared at the end: reading a version 1 record
  // must not add a line type to the document.
  const int32_t before = gSDK->CollectLineTypes(nullptr, 0);
  // The record is written field by field, since the model itself writes the present layout. The
  // order and width of each write define the version 1 layout, so they must not be tidied up or
  // adapted when the model changes.
  const std::vector<uint8_t> v1 = VersionedStream(1, [](YDDataObjectStreamer& s) {
    s.WriteInt32(7);  // group
    s.WriteInt32(2), s.WriteString(TXString(), kStreamMacRoman);  // class
    s.WriteInt32(3);  // fill kind
    s.WriteInt16(0);
    for (int i = 0; i < 6; ++i) s.WriteInt32(0);
    s.WriteBool(0);
    for (int i = 0; i < 3; ++i) s.WriteInt32(0);
    // The four fill records in turn: hatch and tile begin with a mapping flag, the gradient ends
    // with its form and flag, and the image ends with its flag. In between, each has five doubles
    // and two flips, as in the single records tested above.
    for (int k = 0; k < 4; ++k) {
      s.WriteString(TXString(), kStreamMacRoman);
      if (k < 2) s.WriteBool(0);
      for (int d = 0; d < 5; ++d) s.WriteDouble(1);
      s.WriteBool(0), s.WriteBool(0);
      if (k == 2) s.WriteInt16(2), s.WriteBool(1);
      if (k == 3) s.WriteBool(1);
    }
    s.WriteInt32(3);  // pen kind
    s.WriteBool(0);
    for (int i = 0; i < 3; ++i) s.WriteInt32(0);
    // The first value is the by-class flag, which is why byClass is expected to be true below
    // along with the weight 5.
    s.WriteBool(1), s.WriteInt16(99), s.WriteInt16(5);  // solid weight: dropped value, then 5
    s.WriteBool(0);
    for (int i = 0; i < 3; ++i) s.WriteInt32(0);
    s.WriteBool(0), s.WriteInt16(-3), s.WriteInt16(9);  // dash number -3, weight 9
    s.WriteInt32(2), s.WriteString(TXString("T"), kStreamMacRoman);
  });
  AttributesModel read(-1);
  ASSERT_TRUE(ReadBytes(read, v1));
  EXPECT_EQ(read.GetConstructionGroupId(), 7);
  EXPECT_EQ(read.GetSolidPenWeight().weight, 5);
  EXPECT_TRUE(read.GetSolidPenWeight().byClass);
  // The 16-bit -3 is widened with its sign and kept as it stands; it is not turned into a line
  // type.
  EXPECT_EQ(read.GetDashLineStyle().dashNumber, -3);
  EXPECT_EQ(read.GetDashLineStyle().weight, 9);
  EXPECT_EQ(read.GetTextureMode(), 2);
  EXPECT_EQ(read.GetTextureName().GetStdString(), "T");
  EXPECT_EQ(gSDK->CollectLineTypes(nullptr, 0), before);
}

TEST_F(FillAttributesTest, ARecordWithoutALineTypeKeepsTheDashNumber) {
  AttributesModel model(1);  // dash number 2 names no line type here
  AttributesModel read(-1);
  ASSERT_TRUE(ReadBytes(read, StreamBytes(model)));
  EXPECT_EQ(read.GetDashLineStyle().dashNumber, 2);
}

// A fill name is collected only from a model whose fill kind uses it, and a texture name only for
// mode 1. Names are not made unique: groups 3 and 1 both use Grid, so the hatch list has two
// entries.
TEST_F(FillAttributesTest, NameCollectorsFollowTheFillKinds) {
  ConstructionGroupAttributes attributes;
  // Group -1 holds the default attributes. Its hatch name is set but its fill kind is not Hatch,
  // so the name must not appear in the list.
  attributes.GetOrCreate(-1)->SetHatchName(TXString("Unused"));
  AttributesModel* a = attributes.GetOrCreate(3);
  a->SetFillKind(FillKind::Hatch), a->SetHatchName(TXString("Grid"));
  AttributesModel* b = attributes.GetOrCreate(1);
  b->SetFillKind(FillKind::Hatch), b->SetHatchName(TXString("Grid")), b->SetTexture(1, TXString("Oak"));
  AttributesModel* c = attributes.GetOrCreate(2);
  c->SetFillKind(FillKind::Image), c->SetImageName(TXString("Photo")), c->SetTexture(2, TXString("Ash"));
  TXStringArray hatches, images, textures, tiles;
  attributes.CollectHatchNames(hatches);
  attributes.CollectImageNames(images);
  attributes.CollectTextureNames(textures);
  attributes.CollectTileNames(tiles);
  ASSERT_EQ(hatches.GetSize(), 2u);  // duplicates kept, the default's kind is solid
  EXPECT_EQ(hatches[0].GetStdString(), "Grid");
  ASSERT_EQ(images.GetSize(), 1u);
  // Oak is set with mode 1 and counts; Ash is set with mode 2 and is left out.
  ASSERT_EQ(textures.GetSize(), 1u);
  EXPECT_EQ(textures[0].GetStdString(), "Oak");
  EXPECT_TRUE(tiles.IsEmpty());
}

// A view that records what the presenter shows.
struct RecordingView : IFillGradientSettingsDialogView, IFillHatchSettingsDialogView, IFillImageSettingsDialogView {
  // One override here serves every base interface that declares the same operation, so a single
  // view can be handed to the gradient, hatch, tile and image presenters.
  void SetOffsetX(double v) override { offsetX = v; }
  void SetOffsetY(double v) override { offsetY = v; }
  void SetLengthI(double v) override { lengthI = v; }
  void SetLengthJ(double v) override { lengthJ = v; }
  void SetAngle(double v) override { angle = v; }
  // The calls are counted besides the state being kept, so that a test can show that a change did
  // not touch OK at all, which the state alone would not reveal.
  void EnableOk(bool e) override { ok = e, ++okCalls; }
  void SelectGradientType(int32_t i) override { selected = i; }
  int32_t SetGradientTypes(const TXStringArray& names) override {
    types = names;
    return int32_t(names.GetSize());
  }
  void EnableLengthI(bool e) override { lengthEnabled = e; }
  void EnableAngle(bool e) override { angleEnabled = e; }
  void SetGradientFlag(bool on) override { flag = on; }
  void SetFlip(bool on) override { flip = on; }
  void SetFlipI(bool on) override { flipI = on; }
  void SetFlipJ(bool on) override { flipJ = on; }
  void SetMappingEnabled(bool on) override { mapping = on; }
  void SetImageFlag(bool on) override { flag = on; }
  // The numbers start at -1, which the tests do not expect to be shown, so a value the presenter
  // failed to pass on stands out.
  double offsetX = -1, offsetY = -1, lengthI = -1, lengthJ = -1, angle = -1;
  bool ok = false, lengthEnabled = false, angleEnabled = false, flag = false, flip = false, flipI = false,
       flipJ = false, mapping = false;
  int okCalls = 0;
  int32_t selected = -1;
  TXStringArray types;
};

// Form 4 needs no length: its length field is disabled and OK is enabled even at 0. The other
// forms need a length above the tolerance, so 1e-13 and -5 disable OK while 2e-13 enables it. The
// angle is disabled only for form 2.
TEST_F(FillAttributesTest, GradientDialogEnablesOkAngleAndLength) {
  struct Case {
    int type;
    double lengthI;
    bool ok, angle, length;
  };
  const Case cases[] = {{4, 0, true, true, false},     {1, 0, false, true, true},   {2, 25, true, false, true},
                        {3, 1e-13, false, true, true}, {3, 2e-13, true, true, true}, {1, -5, false, true, true}};
  for (const Case& c : cases) {
    FillGradientSettings record;
    record.SetGradientType(c.type);
    record.SetLengthI(c.lengthI);
    // Only FlipJ is set, while the dialog has a single flip box for both; the box must still show
    // as checked.
    record.SetOffsetX(3), record.SetAngle(15), record.SetFlipJ(true);
    RecordingView view;
    FillGradientSettingsDialogPresenter presenter(&record);
    // The view has to be set before UpdateView, which is what fills it from the record.
    presenter.SetView(&view);
    presenter.UpdateView();
    SCOPED_TRACE(testing::Message() << c.type << " " << c.lengthI);
    EXPECT_EQ(view.ok, c.ok);
    EXPECT_EQ(view.angleEnabled, c.angle);
    EXPECT_EQ(view.lengthEnabled, c.length);
    // The pull-down counts from 0 and the forms from 1, so form 3 is selected as index 2.
    EXPECT_EQ(view.selected, c.type - 1);
    EXPECT_EQ(view.types.GetSize(), 4u);
    EXPECT_TRUE(view.flip);  // either flip shows checked
    EXPECT_DOUBLE_EQ(view.offsetX, 3);
    EXPECT_DOUBLE_EQ(view.angle, 15);
  }
  // A change of the form alone can change OK. The default form 1 with length 0 disables it, and
  // index 3, form 4, enables it because that form ignores the length.
  FillGradientSettings record;
  record.SetLengthI(0);
  RecordingView view;
  FillGradientSettingsDialogPresenter presenter(&record);
  presenter.SetView(&view);
  presenter.UpdateView();
  EXPECT_FALSE(view.ok);
  presenter.ChangeGradientType(3);  // index 3: form 4
  EXPECT_EQ(record.GetGradientType(), 4);
  EXPECT_TRUE(view.ok);
  const int calls = view.okCalls;
  presenter.ChangeOffsetX(8), presenter.ChangeOffsetY(9), presenter.ChangeAngle(10), presenter.ChangeGradientFlag(false);
  EXPECT_EQ(view.okCalls, calls);  // offsets, angle and flags leave OK alone
  presenter.ChangeFlip(true);
  EXPECT_TRUE(record.GetFlipI() && record.GetFlipJ());
  // Going back to form 1 makes the length count again, and it is still 0 here; the length of 4 set
  // next is what enables OK.
  presenter.ChangeGradientType(0);
  presenter.ChangeLengthI(4);
  EXPECT_TRUE(view.ok);
  EXPECT_DOUBLE_EQ(record.GetOffsetY(), 9);
  EXPECT_FALSE(record.GetGradientFlag());
}

// The view's operations by field: a field the kind lacks does nothing, the
// labels count in their order.
TEST_F(FillAttributesTest, ViewFieldsAnswerByWhatTheyStandFor) {
  using Role = FillSettingsDialogView::Role;
  FillHatchSettings record;
  FillHatchSettingsDialogPresenter presenter(&record);
  // The view is built over a presenter and makes its controls in CreateDialogLayout. Only after
  // that can the host find the dialog by its id.
  FillSettingsDialogView view(FillDialogKind::Hatch, presenter);
  ASSERT_TRUE(view.CreateDialogLayout());
  ydhost::UIDialog* dialog = ydhost::UIModel::Of(host()).Find(view.GetDialogID());
  ASSERT_NE(dialog, nullptr);
  // Each control's text from the layout table (11023) and help from the
  // help table (11024); 0: none.
  struct Texts {
    TControlID id;
    int16_t text, help;
  };
  // The odd ids 11 to 19 are labels with a text and no help, and the even ids 12 to 20 are fields
  // with help and no text of their own. The ids 10, 21 and 22 have both.
  const Texts texts[] = {{10, 4, 3},  {11, 5, 0},  {12, 0, 4},  {13, 6, 0},  {14, 0, 5},   {15, 7, 0},  {16, 0, 6},
                         {17, 8, 0},  {18, 0, 7},  {19, 9, 0},  {20, 0, 8},  {21, 10, 9}, {22, 11, 10}};
  for (const Texts& t : texts) {
    const ydhost::UIControl* c = dialog->Find(t.id);
    ASSERT_NE(c, nullptr) << t.id;
    if (t.text) EXPECT_EQ(TXString(c->text).GetStdString(), LoadListText(11023, t.text).GetStdString()) << t.id;
    if (t.help) EXPECT_EQ(TXString(c->help).GetStdString(), LoadListText(11024, t.help).GetStdString()) << t.id;
  }
  EXPECT_EQ(view.GetFieldControlId(Role::OffsetX), 12u);
  EXPECT_EQ(view.GetFieldControlId(Role::FlipJ), 22u);
  // Id 0 stands for a field this kind of dialog lacks. EnableGradientType, called next, must
  // accept that and do nothing.
  EXPECT_EQ(view.GetFieldControlId(Role::Type), 0u);  // no gradient form here
  view.EnableGradientType(false);
  view.SetFieldText(Role::OffsetX, TXString("12.5"));
  EXPECT_EQ(std::u16string(dialog->Find(12)->text), u"12.5");
  view.EnableField(Role::FlipI, false);
  EXPECT_FALSE(dialog->Find(21)->enabled);
  EXPECT_TRUE(dialog->Find(22)->enabled);
  view.ShowField(Role::LengthJ, false);
  EXPECT_FALSE(dialog->Find(18)->visible);
  // The count is taken before the calls, as building the dialog may already have logged some; only
  // the difference matters.
  const size_t selects = host().Log().Count("JD_SelectEditText");
  view.FocusField(Role::FlipJ);  // no edit field: nothing
  EXPECT_EQ(host().Log().Count("JD_SelectEditText"), selects);
  view.FocusField(Role::Angle);
  EXPECT_EQ(host().Log().Count("JD_SelectEditText"), selects + 1);
  // Labels are addressed by a position from 0, and each step moves on by two ids: position 1 is
  // control 13 and position 4 is control 19.
  view.EnableLabel(1, false);
  EXPECT_FALSE(dialog->Find(13)->enabled);
  EXPECT_TRUE(dialog->Find(11)->enabled);
  view.SetLabelText(4, TXString("Turn"));
  EXPECT_EQ(std::u16string(dialog->Find(19)->text), u"Turn");
  view.SetLabelText(5, TXString("None"));  // only five labels
  // Position 5 would land on control 21 by the same step of two, which is the first flip box. The
  // loop therefore looks through the whole range of ids to see that no control took the text.
  for (TControlID id = 10; id <= 22; ++id)
    if (dialog->Find(id)) EXPECT_NE(std::u16string(dialog->Find(id)->text), u"None") << id;
}

// The gradient form comes from the event's item, whatever the pull-down
// shows; a pull-down or a check box then tells the presenter's children
// with notice 0.
TEST_F(FillAttributesTest, TheDialogsTakeTheChosenFormFromTheEventAndTellTheirChildren) {
  // A child presenter that only notes the reason of each notice, so the test can check both how
  // many notices arrive and what they say.
  struct Listener : DialogPresenter {
    std::vector<int32_t> reasons;
    void UpdateView() override {}
    void OnModelChanged(const PresenterUpdateNotice& n) override { reasons.push_back(n.GetReason()); }
  };
  FillGradientSettings record;
  FillGradientSettingsDialogPresenter presenter(&record);
  Listener child;
  presenter.AddChild(&child);
  FillSettingsDialogView view(presenter);
  ASSERT_TRUE(view.CreateDialogLayout());
  presenter.UpdateView();
  // The pull-down is set to the first entry while the event names item 2. Reading form 3 from the
  // record afterwards shows that the event's item was used, since the pull-down would have given
  // form 1.
  view.SelectGradientType(0);
  int32_t item = 2;
  YDFC::YDUI::YDDialogEventArgs chosen(view.GetDialogID(), 11, &item);
  view.DispatchEvent(11, chosen);
  EXPECT_EQ(record.GetGradientType(), 3);
  int32_t changed = 0;
  YDFC::YDUI::YDDialogEventArgs checked(view.GetDialogID(), 21, &changed);
  view.DispatchEvent(21, checked);
  // Two notices for two events: one from the pull-down, control 11, and one from the check box,
  // control 21.
  EXPECT_EQ(child.reasons, (std::vector<int32_t>{0, 0}));

  FillImageSettings image;
  FillImageSettingsDialogPresenter imagePresenter(&image);
  Listener imageChild;
  imagePresenter.AddChild(&imageChild);
  FillSettingsDialogView imageView(imagePresenter);
  ASSERT_TRUE(imageView.CreateDialogLayout());
  YDFC::YDUI::YDDialogEventArgs flipped(imageView.GetDialogID(), 22, &changed);
  imageView.DispatchEvent(22, flipped);
  EXPECT_EQ(imageChild.reasons, (std::vector<int32_t>{0}));
}

TEST_F(FillAttributesTest, HatchTileAndImageNeedTheirAxes) {
  struct Case {
    bool mapping;
    double i, j;
    bool hatchOk, imageOk;
  };
  // A hatch or tile needs its lengths only while the mapping is on, so 0 by 0 is accepted with it
  // off. An image has no such switch and needs both lengths in every case. A length of 1e-13
  // counts as none, as in the gradient dialog.
  const Case cases[] = {{false, 0, 0, true, false}, {true, 0, 10, false, false}, {true, 10, 10, true, true},
                        {true, 10, 1e-13, false, false}, {false, 10, 10, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mapping << " " << c.i << " " << c.j);
    FillHatchSettings hatch;
    hatch.SetMappingEnabled(c.mapping), hatch.SetLengthI(c.i), hatch.SetLengthJ(c.j);
    RecordingView hv;
    // The tile presenter edits a hatch settings record, as tiles and hatches share one record
    // type.
    FillTileSettingsDialogPresenter tile(&hatch);
    tile.SetView(&hv);
    tile.UpdateView();
    EXPECT_EQ(hv.ok, c.hatchOk);
    EXPECT_EQ(hv.mapping, c.mapping);
    FillImageSettings image;
    image.SetLengthI(c.i), image.SetLengthJ(c.j);
    RecordingView iv;
    FillImageSettingsDialogPresenter presenter(&image);
    presenter.SetView(&iv);
    presenter.UpdateView();
    EXPECT_EQ(iv.ok, c.imageOk);
    EXPECT_TRUE(iv.flag);
  }
  // Switching the mapping on with a zero length disables OK at once.
  FillHatchSettings hatch;
  // With the mapping off by default, the zero length does not matter yet and OK starts enabled.
  // The other length keeps its default of 25.4, so the second one alone decides once the mapping
  // is on.
  hatch.SetLengthJ(0);
  RecordingView view;
  FillHatchSettingsDialogPresenter presenter(&hatch);
  presenter.SetView(&view);
  presenter.UpdateView();
  EXPECT_TRUE(view.ok);
  presenter.ChangeMappingEnabled(true);
  EXPECT_FALSE(view.ok);
  presenter.ChangeLengthJ(3);
  EXPECT_TRUE(view.ok);
  presenter.ChangeFlipI(true);
  EXPECT_TRUE(hatch.GetFlipI());
  EXPECT_FALSE(hatch.GetFlipJ());
}

}  // namespace

namespace {

// Resource fills on generated objects: the pattern on the object, the
// placement and the fill properties on an extrude's first member.
class ObjectAttributesTest : public ShelvingTest {
 protected:
  // Makes a new 10 by 10 rectangle in the document on each call. The top is the larger number,
  // because y grows upwards.
  KDObjectHandle Rect() {
    WorldRect r;
    r.left = 0, r.top = 10, r.right = 10, r.bottom = 0;
    return JD_CreateRectangle(gHostCallBack, r);
  }
  // Gives the first byte of a property's value, or 0xff when the object has no such property. The
  // checks expect small numbers, so a missing property cannot pass for one of them.
  uint8_t Property(KDObjectHandle h, int16_t property) {
    TaggedValueRecord record;
    return gSDK->GetObjectProperty(h, property, &record) ? record.value[0] : 0xff;
  }
};

TEST_F(ObjectAttributesTest, ResourceFillsLieWhereTheirRecordsSay) {
  const ydhost::ObjectId cross = doc().NewResource(66, u"Cross").id;
  KDObjectHandle rect = Rect();
  FillHatchSettings hatch;
  hatch.SetMappingEnabled(true);
  hatch.SetOffsetX(1), hatch.SetOffsetY(2), hatch.SetLengthI(10), hatch.SetLengthJ(20), hatch.SetAngle(90);
  hatch.SetFlipJ(true);
  YDObjectWithAttributes(rect).SetHatchFill(TXString("Cross"), hatch);
  // A resource fill is held as the negated id of the resource, which keeps it apart from the
  // positive pattern numbers.
  EXPECT_EQ(doc().Get(rect)->attrs.fillPattern, -int32_t(cross));
  EXPECT_EQ(Property(rect, 697), 1);
  YDFC::YDObjects::YDObjectAttr attr(rect);
  // Point A is the offset (1, 2). Point B lies 10 along the first axis, and turning (10, 0) by 90
  // degrees about A gives (0, 10), hence (1, 12). Point C lies 20 along the second axis, reversed
  // by FlipJ: (0, -20) turns into (20, 0), hence (21, 2).
  const auto a = attr.GetFillPointA(), b = attr.GetFillPointB(), c = attr.GetFillPointC();
  EXPECT_NEAR(a.x, 1, 1e-12);
  EXPECT_NEAR(a.y, 2, 1e-12);
  EXPECT_NEAR(b.x, 1, 1e-12);  // (11, 2) turned by 90 degrees about the origin
  EXPECT_NEAR(b.y, 12, 1e-12);
  EXPECT_NEAR(c.x, 21, 1e-12);  // (1, -18), the second axis reversed
  EXPECT_NEAR(c.y, 2, 1e-12);

  // Without a mapping of its own only the fill and the switch are set.
  KDObjectHandle plain = Rect();
  hatch.SetMappingEnabled(false);
  YDObjectWithAttributes(plain).SetTileFill(TXString("Cross"), hatch);
  EXPECT_EQ(doc().Get(plain)->attrs.fillPattern, -int32_t(cross));
  EXPECT_EQ(Property(plain, 697), 0);
  // The first point is still beyond 1e99, so no placement was written, although the record holds
  // an offset and lengths.
  EXPECT_GT(YDFC::YDObjects::YDObjectAttr(plain).GetFillPointA().x, 1e99);

  // Gradients always map and carry their form and flag.
  doc().NewResource(120, u"Sunset");
  KDObjectHandle shaded = Rect();
  FillGradientSettings gradient;
  gradient.SetGradientType(3);
  gradient.SetGradientFlag(false);
  YDObjectWithAttributes(shaded).SetGradientFill(TXString("Sunset"), gradient);
  EXPECT_EQ(Property(shaded, 697), 1);
  EXPECT_EQ(Property(shaded, 78), 3);
  EXPECT_EQ(Property(shaded, 75), 0);
}

TEST_F(ObjectAttributesTest, KindsOutsideTheirTablesChangeNothing) {
  KDObjectHandle rect = Rect();
  // The attributes are copied by value before the calls; a reference would follow the changes and
  // make the comparison meaningless.
  const ydhost::Attributes before = doc().Get(rect)->attrs;
  YDObjectWithAttributes object(rect);
  // Kinds 5 and 7 and the empty class name must be ignored without touching the object. The kinds
  // 1 and 8 used further down do take effect, which shows that the same object can still be
  // changed.
  object.SetFillKind(5);
  object.SetPenKind(7);
  object.SetClass(TXString());
  EXPECT_EQ(doc().Get(rect)->attrs.fillPattern, before.fillPattern);
  EXPECT_EQ(doc().Get(rect)->attrs.byClass, before.byClass);
  object.SetFillKind(1);
  EXPECT_EQ(doc().Get(rect)->attrs.fillPattern, 0);
  object.SetFillKind(8);
  EXPECT_NE(doc().Get(rect)->attrs.byClass, 0);
  RGBColor red{};
  red.red = 65535;
  object.SetPenColor(red);
  // A pen colour is written to foreground and background alike. The test compares the two with
  // each other, not with the red that was set.
  EXPECT_EQ(doc().Get(rect)->attrs.colors.penFore, doc().Get(rect)->attrs.colors.penBack);
}

// Each fill and pen kind the applier writes with the values that go with
// it: a solid fill in one colour front and back, a pattern by its index,
// the solid and the dashed pen with their weights, the dash with its type.
TEST_F(ObjectAttributesTest, TheApplierWritesEachFillAndPenKindWithItsValues) {
  const AttributeColor red{65535, 0, 0, false}, blue{0, 0, 65535, false}, byClass{0, 0, 0, true};
  struct Case {
    FillKind fill;
    PenKind pen;
    AttributeColor color;
    int32_t fillPattern;  // as the object holds it afterwards
    int16_t lineWeight;
    int16_t lineType;
    bool weightByClass;
  };
  // Each row gives the input first and then what the object must hold. A solid fill is stored as
  // pattern 1, no fill as 0, and a pattern under its own index, here 6. The solid pen takes weight
  // 14 and line type 2, the dashed pen weight 21 and its dash number -3.
  const Case cases[] = {
      {FillKind::Solid, PenKind::Solid, red, 1, 14, 2, false},
      {FillKind::Pattern, PenKind::Dash, blue, 6, 21, -3, false},
      {FillKind::Solid, PenKind::Dash, byClass, 1, 21, -3, true},
      {FillKind::None, PenKind::None, red, 0, 0, 0, false},
  };
  FurnitureClassModel furnitureClass;
  for (const Case& c : cases) {
    KDObjectHandle rect = Rect();
    AttributesModel model(1);
    // Every model gets the values for all of the kinds under test, also those its row does not
    // use. A value taken from the wrong kind, such as weight 14 on a dashed pen, therefore shows
    // up.
    model.SetFillKind(c.fill);
    model.SetSolidFillColor(c.color);
    AttributePattern pattern;
    pattern.index = 6;
    pattern.foreground = red;
    pattern.background = blue;
    model.SetPattern(pattern);
    model.SetPenKind(c.pen);
    model.SetSolidPenWeight(AttributeLineWeight{14, false});
    model.SetSolidPenColor(c.color);
    model.SetDashPenColor(c.color);
    model.SetDashLineStyle(AttributeLineStyle{-3, 21, c.weightByClass});
    AttributesApplier(model, furnitureClass).ApplyAll(rect);
    const ydhost::Attributes& a = doc().Get(rect)->attrs;
    const auto label = ::testing::Message() << "fill " << int(c.fill) << ", pen " << int(c.pen);
    EXPECT_EQ(a.fillPattern, c.fillPattern) << label;
    EXPECT_EQ(a.lineType, c.lineType) << label;
    EXPECT_EQ((a.byClass & ydhost::kLineWeightByClass) != 0, c.weightByClass) << label;
    // The weight is compared only where the pen sets one itself; with no pen or a weight by class,
    // the object's number is not looked at.
    if (c.pen != PenKind::None && !c.weightByClass) EXPECT_EQ(a.lineWeight, c.lineWeight) << label;
    YDFC::YDObjects::YDObjectAttr attr(rect);
    if (c.fill == FillKind::Solid && !c.color.byClass) {
      // The model's colours run to 65535 and the object's are read here with a range up to 255, so
      // full red appears as 255.
      EXPECT_EQ(attr.GetFillBackColor().GetRed(), 255) << label;
      EXPECT_EQ(a.colors.fillFore, a.colors.fillBack) << label;
    }
    if (c.fill == FillKind::Pattern) {
      EXPECT_EQ(attr.GetFillForeColor().GetRed(), 255) << label;
      EXPECT_EQ(attr.GetFillBackColor().GetBlue(), 255) << label;
    }
  }
}

// A texture lies on parts 0 and 6; part 3's mapping turns by the angle and
// loses its flag, part 6 carries the same mapping turned by 90 degrees.
TEST_F(ObjectAttributesTest, TexturesTurnTheirMappingsByTheAngle) {
  const ydhost::ObjectId oak = doc().NewResource(97, u"Oak").id;
  KDObjectHandle rect = Rect();
  int32_t oakIndex = -1;
  ASSERT_TRUE(gSDK->GetIndexByName(TXString("Oak"), oakIndex));
  ASSERT_NE(oak, 0u);
  YDObjectWithAttributes object(rect);
  object.SetTexture(TXString("Oak"), 30);
  EXPECT_EQ(gSDK->GetObjectTexturePart(rect, 0), oakIndex);
  EXPECT_EQ(gSDK->GetObjectTexturePart(rect, 6), oakIndex);
  auto mapping = [&](int16_t part) {
    // Copies the host's raw mapping bytes into the typed record. If the part has no mapping the
    // expectation fails, and the default record is returned so that the test can go on.
    PartTextureMapping m;
    const auto* bytes = ydhost::TextureMappingOf(host(), ydhost::Document::IdOf(rect), part);
    EXPECT_NE(bytes, nullptr) << part;
    if (bytes) std::memcpy(&m, bytes->data(), sizeof m);
    return m;
  };
  // The angle is given in degrees and stored in radians: 30 becomes about 0.5236.
  EXPECT_NEAR(mapping(3).rotation, 30 * 0.017453292519943295, 1e-15);
  EXPECT_EQ(mapping(3).flag, 0);
  EXPECT_NEAR(mapping(3).scale, 1, 0);  // the rest of the host's record kept
  // Part 6 ends up at exactly 90 degrees, about 1.5708. The 30 degrees given for part 3 are not
  // added, or the result would be 120.
  EXPECT_NEAR(mapping(6).rotation, 1.5707963267948966, 1e-15);
  EXPECT_EQ(mapping(6).flag, 0);

  // A name that is no resource and a reset take the texture away.
  object.SetTexture(TXString("Teak"), 45);
  // An unknown name removes the texture, but the angle is still written: part 3 now holds 45
  // degrees.
  EXPECT_EQ(gSDK->GetObjectTexturePart(rect, 0), -1);
  EXPECT_NEAR(mapping(3).rotation, 45 * 0.017453292519943295, 1e-15);
  object.SetTexture(TXString("Oak"), 10);
  object.ResetTexture();
  EXPECT_EQ(gSDK->GetObjectTexturePart(rect, 6), -1);
  // ResetTexture also takes the turn back to 0, so the 10 degrees of the call before do not stay
  // behind for a later texture.
  EXPECT_NEAR(mapping(3).rotation, 0, 0);
}

// The grain's turn by construction group and the profile's proportions.
TEST_F(ObjectAttributesTest, TextureAnglesFollowTheGroupAndTheProportions) {
  // Groups 0 to 3, 5 and 10 give 90 degrees unless the profile is taller than wide, and then 0.
  // Groups 6 and 7 do the opposite. Group 4 gives 90 and groups 8 and 9 give 0 in both cases.
  // Tallness is judged relative to the size: at 400 a difference of 4e-12 counts as square and one
  // of 4e-10 as tall, while at width 0 a height of 1e-12 is already tall.
  struct Case {
    double width, height;
    double angles[11];  // groups 0 to 10
  } cases[] = {
      {600, 19, {90, 90, 90, 90, 90, 90, 0, 0, 0, 0, 90}},        // wider than tall
      {19, 600, {0, 0, 0, 0, 90, 0, 90, 90, 0, 0, 0}},            // taller than wide
      {400, 400, {90, 90, 90, 90, 90, 90, 0, 0, 0, 0, 90}},       // square
      {400, 400 * (1 + 1e-14), {90, 90, 90, 90, 90, 90, 0, 0, 0, 0, 90}},  // nearly square
      {400, 400 * (1 + 1e-12), {0, 0, 0, 0, 90, 0, 90, 90, 0, 0, 0}},      // just taller
      {0, 1e-14, {90, 90, 90, 90, 90, 90, 0, 0, 0, 0, 90}},       // no extent
      {0, 1e-12, {0, 0, 0, 0, 90, 0, 90, 90, 0, 0, 0}},
      {1e-13, 2e-13, {90, 90, 90, 90, 90, 90, 0, 0, 0, 0, 90}},  // an extent of the tolerance is none
  };
  for (const Case& c : cases)
    for (int group = 0; group <= 10; ++group)
      EXPECT_EQ(AttributesApplier::TextureAngle(group, c.width, c.height), c.angles[group])
          << c.width << " x " << c.height << ", group " << group;
}

// Applying a model's texture: an extrude's profile decides the angle, a
// non-extrude counts as square; mode 0 and 2 take the texture away.
TEST_F(ObjectAttributesTest, TheApplierTurnsTexturesOfTallBoards) {
  doc().NewResource(97, u"Oak");
  int32_t oakIndex = -1;
  ASSERT_TRUE(gSDK->GetIndexByName(TXString("Oak"), oakIndex));
  // The profile is 19 wide and 600 tall, and the board is extruded from 0 to 400. Only the
  // profile's extents enter the angle; the depth of 400 does not.
  YDPolygon2D tall;
  tall.AddVertex(0, 0), tall.AddVertex(19, 0), tall.AddVertex(19, 600), tall.AddVertex(0, 600);
  tall.SetClosed(true);
  YDFC::YDObjects::YDExtrudeObj side(tall, 0, 400);
  double w = -1, h = -1;
  AttributesApplier::ProfileExtents(side.GetHandle(), w, h);
  EXPECT_NEAR(w, 19, 1e-9);
  EXPECT_NEAR(h, 600, 1e-9);
  KDObjectHandle rect = Rect();
  // Both values are set back to -1 so that the call on a plain rectangle can be seen to leave them
  // untouched.
  w = h = -1;
  AttributesApplier::ProfileExtents(rect, w, h);
  EXPECT_EQ(w, -1);  // no extrude: left as it was

  FurnitureClassModel furnitureClass;
  // Returns the turn of part 3 in degrees, or -1 when the object has no mapping there, an angle
  // the test does not expect.
  auto rotation = [&](KDObjectHandle object) {
    PartTextureMapping m;
    const auto* bytes = ydhost::TextureMappingOf(host(), ydhost::Document::IdOf(object), 3);
    if (bytes) std::memcpy(&m, bytes->data(), sizeof m);
    return bytes ? m.rotation / 0.017453292519943295 : -1;
  };
  // The tall board and the rectangle must come out opposite for these groups: group 6 gives 90 on
  // the board and 0 on the rectangle, which counts as square, and group 1 gives 0 and 90.
  for (const auto& [group, expected] : {std::pair{6, 90.0}, std::pair{1, 0.0}}) {
    AttributesModel model(group);
    model.SetTexture(1, TXString("Oak"));
    AttributesApplier(model, furnitureClass).ApplyAll(side.GetHandle());
    EXPECT_EQ(gSDK->GetObjectTexturePart(side.GetHandle(), 0), oakIndex);
    EXPECT_NEAR(rotation(side.GetHandle()), expected, 1e-9) << group;
    AttributesApplier(model, furnitureClass).ApplyAll(rect);
    EXPECT_NEAR(rotation(rect), group == 1 ? 90 : 0, 1e-9) << group;
  }
  for (int mode : {0, 2}) {
    AttributesModel model(1);
    model.SetTexture(1, TXString("Oak"));
    // The texture is applied first in each round; otherwise the -1 expected afterwards would also
    // hold for a board that never had one.
    AttributesApplier(model, furnitureClass).ApplyAll(side.GetHandle());
    model.SetTexture(mode, TXString("Oak"));
    AttributesApplier(model, furnitureClass).ApplyAll(side.GetHandle());
    EXPECT_EQ(gSDK->GetObjectTexturePart(side.GetHandle(), 0), -1) << mode;
  }
  // Another mode leaves the texture as it is.
  AttributesModel keep(1);
  keep.SetTexture(1, TXString("Oak"));
  AttributesApplier(keep, furnitureClass).ApplyAll(side.GetHandle());
  // Mode 5 comes with an empty name, so the texture could not survive if the applier acted on the
  // name regardless of the mode.
  keep.SetTexture(5, TXString());
  AttributesApplier(keep, furnitureClass).ApplyAll(side.GetHandle());
  EXPECT_EQ(gSDK->GetObjectTexturePart(side.GetHandle(), 0), oakIndex);
}


// The class goes by the group's display name: the active-class entry names
// no class, so the object keeps the class it was made in unless a class of
// that very name exists; a stored name is taken as it is.
TEST_F(ObjectAttributesTest, TheClassGoesByTheGroupsDisplayName) {
  const int32_t carcass = int32_t(doc().NewClass(u"Carcass"));
  // The active class and the object's own class are made to differ. If the applier resolved the
  // entry to the active class, the object would move to Carcass, and the first check would show
  // it.
  JD_SetActiveClass(gHostCallBack, carcass);
  KDObjectHandle rect = Rect();
  const int32_t none = JD_GetNoneClassIndex(gHostCallBack);
  YDFC::YDObjects::YDObject(rect).SetObjectClass(YDFC::YDObjects::YDClass(none));
  FurnitureClassModel furnitureClass;
  AttributesModel model(1);
  AttributesClassModel active;
  active.SetClassName(TXString());  // mode 2: "<Active Class>"
  ASSERT_EQ(active.GetMode(), 2);
  model.SetClassModel(active);
  AttributesApplier(model, furnitureClass).ApplyAll(rect);
  EXPECT_EQ(YDFC::YDObjects::YDObject(rect).GetObjectClass().GetClassName().GetStdString(),
            YDFC::YDObjects::YDClass(none).GetClassName().GetStdString());
  // Nothing changes but the document: once a class with the display name exists, applying the same
  // model moves the object into it.
  doc().NewClass(model.GetClassDisplayName().GetStdWString());
  AttributesApplier(model, furnitureClass).ApplyAll(rect);
  EXPECT_EQ(YDFC::YDObjects::YDObject(rect).GetObjectClass().GetClassName(), model.GetClassDisplayName());
  AttributesClassModel named;
  named.SetClassName(TXString("Carcass"));
  model.SetClassModel(named);
  AttributesApplier(model, furnitureClass).ApplyAll(rect);
  EXPECT_EQ(YDFC::YDObjects::YDObject(rect).GetObjectClass().GetClassName().GetStdString(), "Carcass");
}

}  // namespace

namespace {

class GroupSelectionTest : public ShelvingTest {};

// GetForSelection only looks, and answers with the default model while the chosen group has none.
// GetSelectedModel makes the missing model in the attributes the selection was built over. Display
// code should use the first, since a call to the second adds a record for the group.
TEST_F(GroupSelectionTest, TheChosenGroupFallsBackToTheDefaultUntilItIsMade) {
  ConstructionGroupAttributes attributes;
  ConstructionGroupSelection selection(&attributes);
  selection.SetIds({0, 8, 6, -1});
  EXPECT_EQ(selection.GetCount(), 4);
  EXPECT_EQ(selection.GetId(1), 8);
  // Position 9 lies past the four ids and gives -1, the same number as the default group, so
  // callers cannot tell the two apart by the id alone.
  EXPECT_EQ(selection.GetId(9), -1);
  EXPECT_TRUE(selection.GetName(3).IsEmpty());
  EXPECT_FALSE(selection.GetName(0).IsEmpty());
  EXPECT_NE(selection.GetName(1).GetStdString(), selection.GetName(2).GetStdString());
  EXPECT_EQ(selection.GetSelectedId(), -1);
  selection.SetSelectedId(8);
  AttributesModel* shown = attributes.GetForSelection(selection);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetConstructionGroupId(), -1);
  EXPECT_EQ(attributes.Find(8), nullptr);  // not made by looking
  AttributesModel* made = selection.GetSelectedModel();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetConstructionGroupId(), 8);
  // The same pointer comes back from both ways now, so an edit through one is seen through the
  // other.
  EXPECT_EQ(attributes.GetForSelection(selection), made);
}

}  // namespace
