// The control classes on a dialog built from code: item data of choice
// controls, check states, buttons and static texts, panes, colour and
// pattern pop-ups, choosers, thumbnails, image pop-ups and pictures.
#include "UITest.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace uitest {
namespace {

using namespace YDFC::YDUI;
using YDFC::Tools::CRGBColor;

// Every test gets a laid-out dialog of its own and attaches its controls to it by ID. D gives the
// dialog number with which a test looks up the host's record of a control, so that both sides of a
// call can be compared.
class ControlsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a dialog
    // without a layout.
    ASSERT_TRUE(dialog.CreateLayout(TXString("Controls"), TXString("OK"), TXString("Cancel"), true, false, false));
  }
  int32_t D() const { return dialog.GetDialogID(); }
  CodeDialog dialog;
};

// Reads the texts back one by one through the control, so the tests compare the order the control
// itself reports.
std::vector<std::string> Texts(YDPullDownMenuCtrl& p) {
  std::vector<std::string> out;
  for (int16_t i = 0; i < p.GetItemCount(); ++i) {
    TXString t;
    p.GetItemText(i, t);
    out.push_back(Utf8(t));
  }
  return out;
}

TEST_F(ControlsTest, PullDownItemDataFollowsTheItems) {
  YDPullDownMenuCtrl* p = dialog.GetPullDownMenuCtrlByID(10);
  p->CreateControl(&dialog, 10, false, 0);
  p->AddItem(TXString("A"), -1, 1);
  EXPECT_EQ(p->GetItemData(0), 1);
  p->AddItem(TXString("C"), -1, 3);
  p->InsertItemSorted(TXString("b"), 2);  // between A and C, ignoring case
  p->InsertItemSorted(TXString("a"), 9);  // after the equal A
  EXPECT_EQ(Texts(*p), (std::vector<std::string>{"A", "a", "b", "C"}));
  // The data moves with the texts on each sorted insertion: {1, 3} becomes {1, 2, 3} when "b" goes
  // in, and then the 9 goes in at index 1 together with "a".
  EXPECT_EQ(p->Data(), (std::vector<int32_t>{1, 9, 2, 3}));
  EXPECT_EQ(p->GetSelectedItemData(), 0);  // nothing selected
  EXPECT_EQ(p->GetSelectedItemText().GetLength(), 0u);
  // Replaces the 9 at index 1, so "a" and "C" both carry 3 and the search below has two
  // candidates, indexes 1 and 3.
  p->SetItemData(1, 3);
  EXPECT_TRUE(p->SelectItemByData(3));
  EXPECT_EQ(p->GetSelectedIndex(), 1);  // the lower of two items with 3
  // A failed search by data leaves the selection as it was, while a failed search by text, further
  // down, clears it to -1.
  EXPECT_FALSE(p->SelectItemByData(42));
  EXPECT_EQ(p->GetSelectedIndex(), 1);
  EXPECT_EQ(Utf8(p->GetSelectedItemText()), "a");
  p->SelectItemByText(TXString("missing"));
  EXPECT_EQ(p->GetSelectedIndex(), -1);
  // Index 0 leaves with its data, so {1, 3, 2, 3} becomes {3, 2, 3}. Index 7 is past the end and
  // reads as 0, the same answer as for no selection, so a 0 alone does not prove that an item
  // exists.
  p->RemoveItem(0);
  EXPECT_EQ(p->Data(), (std::vector<int32_t>{3, 2, 3}));
  EXPECT_EQ(p->GetItemData(7), 0);
  p->AddItemWithImage(TXString("D"), TXString("Images/d.png"), 4);
  EXPECT_EQ(p->GetItemData(3), 4);
  EXPECT_EQ(p->FindItem(TXString("D")), 3);
  p->DeleteAllItems();
  EXPECT_TRUE(p->Data().empty());
  EXPECT_EQ(p->GetItemCount(), 0);
  ExpectNoViolations();
}

TEST_F(ControlsTest, ListBoxSelectionsAndTexts) {
  YDListBoxCtrl* l = dialog.GetListBoxCtrlByID(11);
  l->CreateControl(&dialog, 10, 5);
  // Two rows, 0 and 2, carry the data 5 that is selected below, so the host's record is marked as
  // taking several selections.
  Control(D(), 11)->multiSelect = true;
  for (auto [t, v] : {std::pair{"one", 5}, std::pair{"two", 6}, std::pair{"three", 5}}) l->AddItem(TXString(t), -1, v);
  EXPECT_TRUE(l->SelectItemsByData(5));
  std::vector<size_t> selected;
  l->GetSelectedIndexes(selected);
  EXPECT_EQ(selected, (std::vector<size_t>{0, 2}));
  EXPECT_EQ(l->GetSelectedCount(), 2);
  l->DeselectAll();
  EXPECT_EQ(l->GetSelectedCount(), 0);
  l->SelectItem(1);
  // Changing the text puts a new item in the place of the old one. The selection is carried over
  // but the data 6 is not, so a caller that needs the data has to set it again after this call.
  l->SetItemText(1, TXString("TWO"));
  EXPECT_EQ(l->GetSelectedIndex(), 1);  // still selected
  EXPECT_EQ(l->GetItemData(1), 0);      // the new item's data
  TXString text;
  l->GetItemText(1, text);
  EXPECT_EQ(Utf8(text), "TWO");
  EXPECT_FALSE(l->SelectItemsByData(99));
  ExpectNoViolations();
}

// A host whose walk over the selection turns back ends the walk with the
// indexes found in order before it.
TEST_F(ControlsTest, ListBoxSelectionWalkStopsWhenTheHostTurnsBack) {
  YDListBoxCtrl* l = dialog.GetListBoxCtrlByID(11);
  l->CreateControl(&dialog, 10, 5);
  std::vector<int16_t> starts;
  // Each query starts one past the index last found: from 0 the host answers 1, from 2 it answers
  // 3, and from 4 it answers 0. That last answer lies before its start, and without a check for it
  // the walk would go round forever.
  On<YDFC::SDKOps::GetNextSelectedChoice>([&](int32_t, int32_t, int16_t start, int16_t& index) {
    starts.push_back(start);
    index = start == 0 ? 1 : start == 2 ? 3 : 0;  // from 4 on: back to the first item
  });
  std::vector<size_t> selected;
  l->GetSelectedIndexes(selected);
  EXPECT_EQ(selected, (std::vector<size_t>{1, 3}));
  EXPECT_EQ(starts, (std::vector<int16_t>{0, 2, 4}));
  EXPECT_EQ(l->GetSelectedCount(), 2);
  ExpectNoViolations();
}

TEST_F(ControlsTest, CheckBoxesButtonsAndEditFields) {
  YDCheckButtonCtrl* check = dialog.GetCheckButtonCtrlByID(12);
  check->CreateControl(&dialog, TXString("Mixed"), true);
  // The third state, 2, does not count as checked for GetState. Setting the two-state value
  // overwrites it, so the three-state value then reads 1.
  check->SetThreeState(2);
  EXPECT_EQ(check->GetThreeState(), 2);
  EXPECT_FALSE(check->GetState());
  check->SetState(true);
  EXPECT_EQ(check->GetThreeState(), 1);

  YDPushButtonCtrl* button = dialog.GetPushButtonCtrlByID(13);
  button->CreateControl(&dialog, TXString("Go"));
  EXPECT_FALSE(button->GetState());
  button->SetState(true);
  EXPECT_TRUE(button->GetState());
  button->SetImage(TXString("Images/go.png"));
  EXPECT_EQ(Utf8(Extra().Texts(D(), 13)[1414]), "Images/go.png");

  YDEditIntegerCtrl* integer = dialog.GetEditIntegerCtrlByID(14);
  integer->CreateControl(&dialog, 5, 6);
  // Written straight into the host's record, past the control, so that the field holds text that
  // is no integer. The form that returns the value gives 0 for it, which looks like an entered
  // zero; the form with an output argument returns false and tells the two apart.
  Control(D(), 14)->text = u"abc";
  EXPECT_EQ(integer->GetEditInteger(), 0);
  int32_t out = 7;
  EXPECT_FALSE(integer->GetEditInteger(out));
  YDEditRealCtrl* real = dialog.GetEditRealCtrlByID(15);
  real->CreateControl(&dialog, 2.5, 6, YDEditRealCtrl::kEditControlDimension);
  EXPECT_EQ(Control(D(), 15)->editKind, YDEditRealCtrl::kEditControlDimension);
  // The field was created with the dimension kind and is read here with the real kind; the value
  // is 2.5 either way.
  EXPECT_EQ(real->GetEditReal(YDEditRealCtrl::kEditControlReal), 2.5);

  YDEditTextCtrl* edit = dialog.GetEditTextCtrlByID(16);
  edit->CreateControl(&dialog, TXString(""), 10, 1);
  EXPECT_EQ(edit->GetEditText().GetLength(), 0u);  // empty, never missing
  edit->SetEditText(TXString("hello"));
  EXPECT_EQ(edit->SetSelection(1, 3), 1);
  int32_t start = 0, end = 0;
  EXPECT_EQ(edit->GetSelection(start, end), 1);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(Utf8(edit->GetText()), "hello");

  YDEditPasswordCtrl* password = dialog.GetEditPasswordCtrlByID(17);
  password->CreateControl(&dialog, 12);
  password->SetText(TXString("pw"));
  EXPECT_EQ(Utf8(password->GetText()), "pw");

  YDColorButtonCtrl* colour = dialog.GetColorButtonCtrlByID(18);
  colour->CreateControl(&dialog);
  colour->SetColor(RGBColor{10, 20, 30});
  // Starting from 1, 1, 1 lets the green of 20 be told from an argument that was left untouched.
  RGBColor got{1, 1, 1};
  EXPECT_EQ(colour->GetColor(got).green, 20);
  ExpectNoViolations();
}

TEST_F(ControlsTest, StaticTextColourDirectOrByClass) {
  YDStaticTextCtrl* label = dialog.GetStaticTextCtrlByID(20);
  label->CreateControl(&dialog, TXString("Label"), 10);
  // The log covers the whole test, including the creation of the label, so the calls are judged by
  // their difference from these counts.
  size_t records = host.Log().Count("ISDK::SetControlData");
  size_t direct = host.Log().Count("ISDK::SetStaticTextColor");
  label->SetColor(CRGBColor(uint8_t(255), uint8_t(0), uint8_t(0)), true);
  // The components are packed as red, green, blue: 255, 0, 0 gives 0xFF0000.
  EXPECT_EQ(Control(D(), 20)->values[1194], 0xFF0000);
  EXPECT_EQ(host.Log().Count("ISDK::SetControlData"), records);
  label->SetColor(CRGBColor(uint8_t(255), uint8_t(255), uint8_t(0)), false);
  EXPECT_EQ(Control(D(), 20)->values[536], 12);  // yellow's colour class
  // Over both SetColor calls the host sees SetStaticTextColor once, so the two forms take
  // different ways to the host.
  EXPECT_EQ(host.Log().Count("ISDK::SetStaticTextColor"), direct + 1);
  EXPECT_EQ(label->SetStyle(3), 1);
  ExpectNoViolations();
}

TEST_F(ControlsTest, PopupsConvertColoursThroughThePalette) {
  YDColorPopupCtrl* popup = dialog.GetColorPopupCtrlByID(21);
  popup->CreateControl(&dialog);
  CRGBColor off(uint8_t(250), uint8_t(3), uint8_t(7));
  popup->SetColor(off);
  CRGBColor back;
  popup->GetColor(back);
  int16_t index = 0;
  // The expected colour is worked out by sending the same input through the host's own two
  // conversions, to an index and back. The check therefore holds for whatever palette the document
  // has.
  JD_RGBToColorIndex(gHostCallBack, off, &index);
  RGBColor palette{};
  JD_ColorIndexToRGB(gHostCallBack, index, &palette);
  EXPECT_EQ(back.red, palette.red);  // the nearest document colour, not the one set
  EXPECT_EQ(back.blue, palette.blue);

  std::vector<int32_t> converted;
  // Answers with the high byte of the red component, so the index shows which colour was sent: red
  // 7 becomes index 7 and red 9 becomes index 9. That makes the order of foreground and background
  // visible in the host's pattern record.
  host.Routines().Set<YDFC::Routines::Info::RGBToColorIndex>([](const RGBColor& rgb, int16_t* out) {
    *out = int16_t(rgb.red >> 8);
  });
  YDPatternPopupCtrl* pattern = dialog.GetPatternPopupCtrlByID(22);
  pattern->CreateControl(&dialog);
  pattern->SetPattern(3, CRGBColor(uint8_t(7), uint8_t(0), uint8_t(0)), CRGBColor(uint8_t(9), uint8_t(0), uint8_t(0)));
  ydhost::UIControl* c = Control(D(), 22);
  EXPECT_EQ(c->pattern[0], 3);
  EXPECT_EQ(c->pattern[1], 7);  // foreground first
  EXPECT_EQ(c->pattern[2], 9);

  YDColorPopupCustomCtrl* custom = dialog.GetColorPopupCustomCtrlByID(23);
  custom->CreateControl(&dialog);
  custom->SetColorIndex(int16_t(-2));
  // The 16 bits of -2 are widened without their sign, which gives 65536 - 2 = 65534. Code that
  // compares this result with a negative index will not match.
  EXPECT_EQ(custom->GetColorIndex(), 65534);  // zero-extended
  ExpectNoViolations();
}

TEST_F(ControlsTest, ClassAndLayerChoosersAddMissingNames) {
  host.Doc().NewClass(u"Existing");
  YDChooseClassPopupCtrl* classes = dialog.GetChooseClassPopupCtrlByID(24);
  classes->CreateControl(&dialog, 20);
  classes->AddChoice(TXString("None"));
  classes->SelectClass(TXString("Existing"));  // a class the pop-up does not list yet
  EXPECT_EQ(classes->GetSelectedIndex(), -1);
  // The host's count query brings the document's classes in after the
  // chooser's own entries.
  EXPECT_EQ(classes->GetChoiceCount(), 2);
  // The same call gave -1 above. Now that the count query has brought "Existing" in after "None",
  // it is found at index 1.
  classes->SelectClass(TXString("Existing"));
  EXPECT_EQ(classes->GetSelectedIndex(), 1);
  // "Planned" is not listed yet. The first call adds it and the second finds that entry, so the
  // count goes from 2 to 3 and not to 4.
  classes->SelectClass(TXString("Planned"));
  classes->SelectClass(TXString("Planned"));
  EXPECT_EQ(classes->GetChoiceCount(), 3);
  EXPECT_EQ(classes->GetSelectedIndex(), 2);
  TXString name;
  classes->GetSelectedClassName(name);
  EXPECT_EQ(Utf8(name), "Planned");
  // The odd start value shows that a failed search writes 0. As "None" is also found at 0, a
  // caller has to go by the returned bool to tell a miss from a hit on the first entry.
  int64_t found = -5;
  EXPECT_FALSE(classes->FindChoice(TXString("Nope"), found));
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(classes->FindChoice(TXString("None"), found));
  EXPECT_EQ(found, 0);
  const int32_t before = classes->GetChoiceCount();
  classes->AddClassChoice(TXString("Later"));
  EXPECT_EQ(classes->GetChoiceCount(), before + 1);
  EXPECT_TRUE(classes->FindChoice(TXString("Later"), found));

  host.Doc().NewLayer(u"Sheet-1", 2);
  KDObjectHandle sheet = JD_GetLayerByName(gHostCallBack, TXString("Sheet-1"));
  TaggedValueRecord title;
  title.SetText(TXString("Elevations"));
  // Variable 162 holds the sheet layer's title, and GetDisplayName answers with it in place of the
  // layer's name.
  ASSERT_TRUE(JD_SetObjectVariable(gHostCallBack, sheet, 162, &title));
  EXPECT_EQ(Utf8(YDFC::YDObjects::YDLayerObj(sheet).GetDisplayName()), "Elevations");
  YDChooseLayerPopupCtrl* layers = dialog.GetChooseLayerPopupCtrlByID(25);
  layers->CreateControl(&dialog, 20, 1);
  // The chooser lists the document's layers, a sheet layer by its title.
  ASSERT_EQ(layers->GetChoiceCount(), 2);
  // The test itself has already called JD_GetLayerByName above, so both ways of looking up a layer
  // are measured as differences from here.
  const size_t lookUps = host.Log().Count("ISDK::GetLayerByName");
  const size_t routineLookUps = host.Log().Count("JD_GetLayerByName");
  // The list shows "Elevations", not "Sheet-1", so the name passed in has to be turned into its
  // layer and then into the title before an entry can match.
  layers->SelectLayer(TXString("Sheet-1"));
  EXPECT_EQ(layers->GetSelectedIndex(), 1);  // found by its title
  EXPECT_EQ(host.Log().Count("ISDK::GetLayerByName"), lookUps + 1);  // looked up on the wide interface
  EXPECT_EQ(host.Log().Count("JD_GetLayerByName"), routineLookUps);
  TXString layerName;
  layers->GetSelectedLayerName(layerName);
  // This is the text of the entry, so for a sheet layer it is the title and not the name that was
  // handed to SelectLayer.
  EXPECT_EQ(Utf8(layerName), "Elevations");
  layers->SelectLayer(TXString("Gone"));  // a name the document lacks is added
  EXPECT_EQ(layers->GetChoiceCount(), 3);
  EXPECT_EQ(layers->GetSelectedIndex(), 2);

  YDChooseLayerPopupCtrl* none = dialog.GetChooseLayerPopupCtrlByID(26);
  EXPECT_TRUE(none->CreateControl(&dialog, 20, 3));  // no such kind: attached, nothing made
  EXPECT_EQ(none->GetParentDialog(), &dialog);
  // A true result from CreateControl is thus no proof that the host has a control of that ID.
  EXPECT_EQ(Control(D(), 26), nullptr);
  // Drops the violations noted so far, so this test does not check for them as those ending in
  // ExpectNoViolations do.
  violations.clear();
}

TEST_F(ControlsTest, ThumbnailAndImagePopupIndexes) {
  YDThumbnailPopupCtrl* thumbs = dialog.GetThumbnailPopupCtrlByID(27);
  thumbs->CreateControl(&dialog, 0);
  thumbs->AddItem(40);
  thumbs->AddItem(50);
  EXPECT_EQ(thumbs->GetItemCount(), 2);
  EXPECT_EQ(thumbs->FindItemByValue(50), 1);
  EXPECT_EQ(thumbs->FindItemByValue(60), -1);
  size_t selects = host.Log().Count("JD_SetImagePopupSelectedItem");
  EXPECT_FALSE(thumbs->SelectItemByValue(60));
  EXPECT_EQ(host.Log().Count("JD_SetImagePopupSelectedItem"), selects);  // not asked
  EXPECT_TRUE(thumbs->SelectItemByValue(50));
  EXPECT_EQ(thumbs->GetSelectedItem(), 1);
  EXPECT_EQ(thumbs->GetSelectedItemValue(), 50);
  EXPECT_TRUE(thumbs->RemoveAllItems());
  EXPECT_EQ(thumbs->GetSelectedItem(), -1);

  // The control is made directly at the host and then given its kind, as if it had come with the
  // layout. CreateControl has nothing to make for it and returns false, yet the wrapper works on
  // the existing control.
  JD_CreateControl(gHostCallBack, D(), 28, 0, TXString(), nullptr);  // a layout's image pop-up
  ydhost::UIControl* hostPopup = Control(D(), 28);
  hostPopup->kind = ydhost::UIControlKind::ImagePopup;
  YDImagePopupCtrl* images = dialog.GetImagePopupCtrlByID(28);
  EXPECT_FALSE(images->CreateControl());
  EXPECT_EQ(images->GetSelectedItem(), -1);
  EXPECT_EQ(images->AddResourceItem(7, 0), 0);
  EXPECT_EQ(images->AddAllResourceItems(7, 3), 4);
  EXPECT_TRUE(images->SelectItem(2));
  EXPECT_EQ(images->GetSelectedItem(), 2);
  EXPECT_EQ(images->FindItemByValue(3), 3);
  On<YDFC::SDKOps::GetImagePopupSelectedName>([](TXString& out, int32_t, int32_t) { out = "current"; });
  // The getter above answers "current" and the setter notes what it is given, which shows the name
  // the control finally hands over.
  std::string passed;
  On<YDFC::SDKOps::SetImagePopupSelectedName>([&](int32_t, int32_t, const TXString& n) -> int32_t {
    passed = Utf8(n);
    return 1;
  });
  images->SelectResourceByName(TXString());
  EXPECT_EQ(passed, "current");  // an empty name keeps the current selection
  images->SelectResourceByName(TXString("Brick"));
  EXPECT_EQ(passed, "Brick");
  ExpectNoViolations();
}

TEST_F(ControlsTest, ThumbnailIndexesNeverGoBelowNone) {
  YDThumbnailPopupCtrl* thumbs = dialog.GetThumbnailPopupCtrlByID(27);
  thumbs->CreateControl(&dialog, 0);
  thumbs->AddItem(40);
  using namespace YDFC::Routines::Info;
  // A host that answers a negative item number for "no item": every answer
  // of 0 or less is -1 on this side.
  for (int16_t answer : {int16_t(0), int16_t(-1), int16_t(-4)}) {
    SCOPED_TRACE(answer);
    // The plus sign turns the lambdas below into plain function pointers, which is possible only
    // without captures. A static local can be used inside them without being captured.
    static int16_t hostAnswer;
    hostAnswer = answer;
    host.Routines().Set<GetImagePopupSelectedItem>(+[](int32_t, int32_t) -> int16_t { return hostAnswer; });
    host.Routines().Set<GetImagePopupObjectItemIndex>(+[](int32_t, int32_t, int32_t) -> int16_t { return hostAnswer; });
    EXPECT_EQ(thumbs->GetSelectedItem(), -1);
    EXPECT_EQ(thumbs->FindItemByValue(40), -1);
    // With -1 from the search there is no valid item, so selecting by value has to return false
    // before it reaches the host; the unchanged count shows that.
    size_t selects = host.Log().Count("JD_SetImagePopupSelectedItem");
    EXPECT_FALSE(thumbs->SelectItemByValue(40));
    EXPECT_EQ(host.Log().Count("JD_SetImagePopupSelectedItem"), selects);  // nothing to select
  }
  host.Routines().Set<GetImagePopupSelectedItem>(+[](int32_t, int32_t) -> int16_t { return 3; });
  // The host counts items from one and this side from zero, so 3 becomes 2. An answer of 0 would
  // become -1 by the same step, while lower ones need the limit tested above.
  EXPECT_EQ(thumbs->GetSelectedItem(), 2);
  violations.clear();
}

// Counts its references without ever deleting itself, so it can live on the stack and be looked at
// after the last release. It starts at 1, the reference held by the test.
class CountedImage : public IYDUnknown {
 public:
  uint32_t AddRef() override { return ++count; }
  uint32_t Release() override { return --count; }
  uint32_t count = 1;
};

TEST_F(ControlsTest, PictureImageObjectIsReleasedEvenWhenTheHostThrows) {
  YDPictureCtrl* picture = dialog.GetPictureCtrlByID(29);
  picture->CreateControl(&dialog, 40, 30);
  CountedImage image;
  IYDUnknown* holder = &image;
  // The call takes over the caller's reference: afterwards the count is 0 and the caller's pointer
  // is null, so the caller must not release it again.
  picture->SetImageObject(holder);
  EXPECT_EQ(image.count, 0u);
  EXPECT_EQ(holder, nullptr);
  On<YDFC::SDKOps::SetControlImageObject>([](int32_t, int32_t, IYDUnknown*) { throw std::runtime_error("host"); });
  // The first call used up the only reference, so the count goes back to 1 to give the second call
  // one to take over.
  image.count = 1;
  holder = &image;
  EXPECT_THROW(picture->SetImageObject(holder), std::runtime_error);
  // The reference is given up while the exception leaves the call, so a handler must not release
  // the object either.
  EXPECT_EQ(image.count, 0u);
  EXPECT_EQ(holder, nullptr);
  ExpectNoViolations();
}

TEST_F(ControlsTest, SliderPanesAndLineAttributes) {
  YDSliderCtrl* slider = dialog.GetSliderCtrlByID(30);
  slider->CreateControl(&dialog, 12);
  EXPECT_EQ(slider->GetSliderValue(), 12);
  slider->SetSliderValue(80);
  // Read from the host's record, which shows that the new value went there and was not merely kept
  // in the wrapper.
  EXPECT_EQ(Control(D(), 30)->value, 80);
  EXPECT_EQ(slider->SetFlag(true), 1);

  YDSwapCtrl* swap = dialog.GetSwapCtrlByID(31);
  swap->CreateControl(&dialog);
  for (TControlID id : {32, 33}) {
    dialog.GetSwapPaneCtrlByID(id)->CreateControl(&dialog, 0);
    swap->AddSwapPane(*dialog.GetSwapPaneCtrlByID(id));
  }
  swap->SelectSwapPane(1);
  size_t tabQueries = host.Log().Count("JD_GetSelectedTabPane");
  EXPECT_EQ(swap->GetSelectedSwapPane(), 1);
  EXPECT_EQ(host.Log().Count("JD_GetSelectedTabPane"), tabQueries + 1);  // the tab control's query

  YDLineAttributePopupCtrl* line = dialog.GetLineAttributePopupCtrlByID(34);
  line->CreateControl(&dialog);
  // The negative style has to keep its sign on the way to the host and back; style and weight are
  // returned through integers of different width, 32 and 16 bits.
  line->SetLineAttribs(-4, 18);
  int32_t style = 0;
  int16_t weight = 0;
  line->GetLineAttribs(style, weight);
  EXPECT_EQ(style, -4);
  EXPECT_EQ(weight, 18);
  line->SelectClassChoice(true);
  EXPECT_TRUE(line->IsClassChoiceSelected());
  ExpectNoViolations();
}

}  // namespace
}  // namespace uitest
