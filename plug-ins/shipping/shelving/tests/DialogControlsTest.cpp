// The picture controls that size themselves to their image, the
// right-aligned static text and the symbol display, laid out in a dialog run
// through the host's scripted user.
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "CodeLayoutDialog.h"
#include "FurnitureControls.h"
#include "HostServices.h"
#include "ShelvingFixture.h"
#include "ydfc/ui/YDSymbolDisplayCtrl.h"
#include "ydhost/FurnitureControls.h"
#include "ydhost/UI.h"

using namespace Shelving;
using YDFC::YDUI::SymbolDisplaySettings;
using YDFC::YDUI::YDSymbolDisplayCtrl;

namespace {

// A resource image path, as the panes give them.
const TXString kImage("DUVeveded/Images/frontdistancetocorpus.png");  // 48 x 32
// The same image by its file path: the image service loads resource images.
// The pictures of the DUVeveded folder lie beside the module's own resources.
const TXString kImageFile((std::string(SHELVING_RESOURCES) + "-DUVeveded/Images/frontdistancetocorpus.png").c_str());

// Each test puts its controls into a CodeLayoutDialog through the build callback, runs the dialog
// against the host's scripted user, and then checks the host's own record of the controls and its
// call log. The control objects are held by pointers in the test body, because they are made
// inside build and used again while the dialog is open. Control ids come from NextControlID in
// order of creation and begin at 5, so Find(5) is the first control made. The script must be
// queued before the dialog runs, which is why the tests go through Run.
class DialogControlsTest : public ShelvingTest {
 protected:
  // Runs the dialog with OK after the calls made while it is open.
  ydhost::UIDialog* Run(CodeLayoutDialog& dialog, std::function<void()> whileOpen = nullptr) {
    // Two steps make up the script: a call step that runs the test's function while the dialog is
    // open, then the OK that closes it. Their order matters, as the controls are changed before OK
    // is given.
    ydhost::UIStep call;
    call.verb = "call";
    // The function is captured by value, so the step stays valid inside the queued script. The
    // test for an empty function is needed because calling an empty std::function throws.
    call.call = [whileOpen](ydhost::UIDialog&) {
      if (whileOpen) whileOpen();
    };
    std::vector<ydhost::UIStep> steps{call};
    std::vector<ydhost::UIStep> ok;
    // The expectation does not stop the run, so at(0) is used next: it throws if the text parsed
    // to no step, instead of reading past an empty vector.
    EXPECT_TRUE(ydhost::UIModel::ParseSteps("ok", ok));
    steps.push_back(ok.at(0));
    ydhost::UIModel::Of(host()).QueueScript(ydhost::UIDialogScript{"", std::move(steps)});
    EXPECT_EQ(dialog.RunDialogLayout(TXString("controls")), 1);
    // The host's record of the dialog is still readable after the run, and the tests make their
    // final checks on it.
    return ydhost::UIModel::Of(host()).Last();
  }
  // Returns the value stored under the key, or -12345 when the key is absent, so that a missing
  // value can be told from a stored 0.
  static int64_t Value(const ydhost::UIControl& c, int32_t key) {
    auto it = c.values.find(key);
    return it == c.values.end() ? -12345 : it->second;
  }
};

TEST_F(DialogControlsTest, PictureControlsTakeTheSizeOfTheirImage) {
  CodeLayoutDialog dialog;
  std::unique_ptr<RJPictureControl> picture;
  std::unique_ptr<ImageControl> image, file;
  bool created = false;
  // Only stored here; the controls come into being during Run, so their pointers are null until
  // then.
  dialog.build = [&](CodeLayoutDialog& d) {
    picture = std::make_unique<RJPictureControl>(TControlID(d.NextControlID()));  // 5
    image = std::make_unique<ImageControl>(TControlID(d.NextControlID()));        // 6
    file = std::make_unique<ImageControl>(TControlID(d.NextControlID()));         // 7
    // The creations are chained with &&, so the first failure leaves the later controls uncreated.
    // The 7 by 9 start size differs from the 0 by 0 expected at the end, which shows that
    // SizeToImage really changed it.
    created = picture->CreateFromImage(&d, kImage) && image->CreateFromSize(&d, 7, 9) &&
              file->CreateFromImage(&d, kImage);
    d.AddFirstLayoutControl(*picture);
    d.AddBelowControl(*picture, *image, 0, 1);
    d.AddBelowControl(*image, *file, 0, 1);
  };
  ydhost::UIDialog* d = Run(dialog, [&] {
    picture->SetImage(kImage);
    image->SizeToImage(TXString("no/such/image.png"));
    file->SizeToImage(kImageFile);
  });
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(created);
  ydhost::UIControl* p = d->Find(5);
  ydhost::UIControl* i = d->Find(6);
  ydhost::UIControl* f = d->Find(7);
  ASSERT_TRUE(p && i && f);
  EXPECT_EQ(p->explicitWidth, 48);
  EXPECT_EQ(p->explicitHeight, 32);
  // An image that does not load gives the extents 0, 0; a file path is no
  // resource image and is not loaded either.
  for (const ydhost::UIControl* c : {i, f}) {
    EXPECT_EQ(c->explicitWidth, 0) << c->id;
    EXPECT_EQ(c->explicitHeight, 0) << c->id;
  }
  EXPECT_EQ(host().Log().Count("ISDK::SetControlImage"), 1u);
  // SetImage accounts for the one image call and for one size call; the two SizeToImage calls add
  // a size each, even for images that do not load, which makes three.
  EXPECT_EQ(host().Log().Count("ISDK::SetControlSize"), 3u);
  // Both image creations go through the host's image control.
  EXPECT_EQ(host().Log().Count("ISDK::CreateImageControl"), 2u);
  EXPECT_EQ(host().Log().Count("ISDK::CreatePictureControlFromImage"), 0u);
}

// Both picture classes stand on the plain control: their create operations
// are their own, the first two after the control's.
static_assert(!std::is_base_of_v<YDFC::YDUI::YDPictureCtrl, RJPictureControl>);
static_assert(!std::is_base_of_v<YDFC::YDUI::YDPictureCtrl, ImageControl>);
static_assert(std::is_base_of_v<YDFC::YDUI::YDControl, RJPictureControl>);

TEST_F(DialogControlsTest, AnImageObjectGoesToTheHostAndIsReleased) {
  // A counting object that starts with the one reference the test holds. It lives on the stack, so
  // Release only counts down and deletes nothing at zero.
  struct Image : IYDUnknown {
    uint32_t AddRef() override { return ++count; }
    uint32_t Release() override { return --count; }
    uint32_t count = 1;
  } object;
  CodeLayoutDialog dialog;
  std::unique_ptr<RJPictureControl> picture;
  dialog.build = [&](CodeLayoutDialog& d) {
    picture = std::make_unique<RJPictureControl>(TControlID(d.NextControlID()));
    picture->CreateFromSize(&d, 10, 10);
    d.AddFirstLayoutControl(*picture);
  };
  IYDUnknown* held = &object;
  IYDUnknown* none = nullptr;
  ydhost::UIDialog* d = Run(dialog, [&] {
    picture->SetImageObject(held);
    picture->SetImageObject(none);  // still handed to the host
  });
  ASSERT_NE(d, nullptr);
  // SetImageObject takes the pointer by reference and leaves it null. The count going from 1 to 0
  // shows that the caller's reference is given up along with it.
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(object.count, 0u);
  EXPECT_EQ(host().Log().Count("ISDK::SetControlImageObject"), 2u);
}

TEST_F(DialogControlsTest, WithoutTheImageServiceTheImageIsSetAndTheSizeIsZero) {
  // The factory is removed before the dialog runs, so SetImage finds no service to ask for the
  // image's extents. The image is still set, and the 100 by 80 start size gives way to 0 by 0.
  host().RemoveFactory(IID_IImageData);
  CodeLayoutDialog dialog;
  std::unique_ptr<RJPictureControl> picture;
  dialog.build = [&](CodeLayoutDialog& d) {
    picture = std::make_unique<RJPictureControl>(TControlID(d.NextControlID()));
    picture->CreateFromSize(&d, 100, 80);
    d.AddFirstLayoutControl(*picture);
  };
  ydhost::UIDialog* d = Run(dialog, [&] { picture->SetImage(kImage); });
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(host().Log().Count("ISDK::SetControlImage"), 1u);
  EXPECT_EQ(host().Log().Count("ISDK::SetControlSize"), 1u);
  EXPECT_EQ(d->Find(5)->explicitWidth, 0);
  EXPECT_EQ(d->Find(5)->explicitHeight, 0);
}

TEST_F(DialogControlsTest, ARightStaticTextIsAStaticTextAlignedRight) {
  CodeLayoutDialog dialog;
  std::unique_ptr<YDRightStaticTextCtrl> text, plain;
  bool created = false;
  dialog.build = [&](CodeLayoutDialog& d) {
    text = std::make_unique<YDRightStaticTextCtrl>(TControlID(d.NextControlID()));
    created = text->CreateControl(&d, TXString("Version 2"), 14);
    d.AddFirstLayoutControl(*text);
    // Through the plain text's operation the text is a plain one.
    plain = std::make_unique<YDRightStaticTextCtrl>(TControlID(d.NextControlID()));
    // The cast selects the base class's CreateControl; a call on the object itself would be looked
    // up in YDRightStaticTextCtrl first. The missing alignment value checked below shows the
    // difference.
    static_cast<YDFC::YDUI::YDStaticTextCtrl&>(*plain).CreateControl(&d, TXString("Plain"), int16_t(6));
    d.AddBelowControl(*text, *plain, 0, 1);
  };
  ydhost::UIDialog* d = Run(dialog);
  EXPECT_TRUE(created);
  ydhost::UIControl* c = d->Find(5);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, ydhost::UIControlKind::StaticText);
  EXPECT_EQ(ydhost::ToUtf8(c->text), "Version 2");
  EXPECT_EQ(c->widthChars, 14);
  EXPECT_EQ(Value(*c, ydhost::kRightAlignedText), 1);
  EXPECT_EQ(text->GetParentDialog(), &dialog);
  ydhost::UIControl* p = d->Find(6);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->kind, ydhost::UIControlKind::StaticText);
  EXPECT_EQ(Value(*p, ydhost::kRightAlignedText), -12345);
}

TEST_F(DialogControlsTest, TheSymbolDisplayRecordForCreationAndUpdate) {
  // The records as the host lays them out.
  const SymbolDisplaySettings made = YDSymbolDisplayCtrl::CreationSettings(-4, 120, -1);
  // The record is read as raw bytes at fixed offsets, so a change in field order or padding fails
  // here: the width at 0, two 16-bit settings at 12 and 14, a byte at 16, a 32-bit value at 20 and
  // a byte at 24. Copying with memcpy avoids alignment and aliasing trouble.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&made);
  int32_t width = 0;
  std::memcpy(&width, bytes, 4);
  EXPECT_EQ(width, -4);  // widened with the sign
  int16_t a = 0, b = 0;
  std::memcpy(&a, bytes + 12, 2);
  std::memcpy(&b, bytes + 14, 2);
  EXPECT_EQ(a, 9);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(bytes[16], 4);
  int32_t twenty = 0;
  std::memcpy(&twenty, bytes + 20, 4);
  EXPECT_EQ(twenty, 2);
  EXPECT_EQ(bytes[24], 0);
  // Each size goes to its own field, widened with its sign.
  const SymbolDisplaySettings sized = YDSymbolDisplayCtrl::CreationSettings(64, 48, 35);
  const SymbolDisplaySettings negative = YDSymbolDisplayCtrl::CreationSettings(64, -48, -7);
  EXPECT_EQ(sized.width, 64);
  EXPECT_EQ(sized.height, 48);
  EXPECT_EQ(sized.third, 35);
  EXPECT_EQ(negative.height, -48);
  EXPECT_EQ(negative.third, -7);
  const SymbolDisplaySettings update = YDSymbolDisplayCtrl::UpdateSettings(3, 7);
  EXPECT_EQ(update.width, -1);
  EXPECT_EQ(update.height, -1);
  EXPECT_EQ(update.third, -1);
  EXPECT_EQ(update.settingB, 3);  // the first setting
  EXPECT_EQ(update.settingA, 7);  // the second setting

  CodeLayoutDialog dialog;
  std::unique_ptr<YDSymbolDisplayCtrl> display;
  bool created = false, shown = false;
  dialog.build = [&](CodeLayoutDialog& d) {
    display = std::make_unique<YDSymbolDisplayCtrl>(TControlID(d.NextControlID()));
    created = display->CreateControl(d, -4, 120, -1);
    d.AddFirstLayoutControl(*display);
  };
  // The control as created.
  ydhost::UIControlKind kind = ydhost::UIControlKind::PushButton;
  // These start with values the created control must not have, so a capture that did not take
  // place fails the checks below.
  int32_t genericKind = 0;
  std::u16string text(u"unset");
  std::map<int32_t, int64_t> values;
  ydhost::UIDialog* d = Run(dialog, [&] {
    const ydhost::UIControl* made = ydhost::UIModel::Of(host()).Last()->Find(5);
    // The state is copied out before SetSymbol, because that call changes the same host record and
    // the created values could not be read afterwards.
    kind = made->kind, genericKind = made->genericKind, text = made->text, values = made->values;
    shown = display->SetSymbol(TXString("Knob"), 3, 7);
  });
  EXPECT_TRUE(created);
  EXPECT_TRUE(shown);
  EXPECT_EQ(kind, ydhost::UIControlKind::Generic);
  EXPECT_EQ(genericKind, ydhost::kSymbolDisplayKind);
  EXPECT_TRUE(text.empty());
  // The index operator gives 0 for a missing key. None of the values expected here is 0, so an
  // absent one still fails.
  EXPECT_EQ(values[ydhost::kSymbolDisplayWidth], -4);
  EXPECT_EQ(values[ydhost::kSymbolDisplayHeight], 120);
  EXPECT_EQ(values[ydhost::kSymbolDisplayThird], -1);
  EXPECT_EQ(values[ydhost::kSymbolDisplaySettingA], 9);
  EXPECT_EQ(values[ydhost::kSymbolDisplaySettingB], 2);
  ydhost::UIControl* c = d->Find(5);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(ydhost::ToUtf8(c->text), "Knob");
  // The values are now those of the update record: the width went from -4 to -1, setting A from 9
  // to 7 and setting B from 2 to 3.
  EXPECT_EQ(Value(*c, ydhost::kSymbolDisplayWidth), -1);
  EXPECT_EQ(Value(*c, ydhost::kSymbolDisplayThird), -1);
  EXPECT_EQ(Value(*c, ydhost::kSymbolDisplaySettingA), 7);
  EXPECT_EQ(Value(*c, ydhost::kSymbolDisplaySettingB), 3);
  EXPECT_EQ(Value(*c, ydhost::kSymbolDisplayByte16), 4);
  EXPECT_EQ(Value(*c, ydhost::kSymbolDisplayValue20), 2);
  EXPECT_EQ(Value(*c, ydhost::kSymbolDisplayFlag24), 0);
  EXPECT_EQ(Value(*c, ydhost::kSymbolDisplayUpdates), 2);
}

}  // namespace
