// The two modal dialogs over the document's OpenGL and Lumatrace blocks.
// The OpenGL dialog shows its changes live while the active layer renders
// in OpenGL and puts every field back when it is cancelled; the Lumatrace
// dialog stores its fields only when it ends with OK.
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Rendersetup.h"
#include "TXResourceString.h"

namespace Rendersetup {

namespace {

// Set-up arrives through the same item parameter as the clicks; its negative code keeps it apart
// from the positive item numbers.
constexpr int32_t kSetUp = -12605;
constexpr int32_t kOK = 1, kCancel = 2;
constexpr int16_t kOpenGLLayout = 14000, kLumatraceLayout = 14002;
// The error list and the OpenGL layout share the number 14000 but go to different calls, one for
// indexed strings and one for layouts.
constexpr int16_t kChoiceList = 10000, kErrorList = 14000;
constexpr int16_t kOpenGLRenderMode = 11;
constexpr short kRenderRefreshRequest = 4133, kHandleCheckRequest = 2004;

CallBackBlock* Cb() { return gHostCallBack; }

// A variable that cannot be read counts as off, so the items that depend on it stay disabled.
bool HostSwitch(int16_t number) {
  uint8_t v = 0;
  return gSDK->GetHostVariable(number, &v) && v != 0;
}

// The host's size check of a block: 0 when it may be used.
bool BlockUsable(KDObjectHandle block) {
  struct Input {
    KDObjectHandle handle;
    int32_t kind;
  } in{block, 104};
  // Starts at 1 so that a request that succeeds without writing an answer still refuses the block.
  int32_t answer = 1;
  return block && JD_HostRequest(Cb(), kHandleCheckRequest, &in, &answer) && answer == 0;
}

// Switch 6781 is off while the dialog handles an event and put back after.
class QuietScope {
 public:
  QuietScope() {
    // The old value is read before the switch is cleared. If that read fails, fHad stays false and
    // the destructor leaves the switch alone rather than writing a made-up value.
    fHad = gSDK->GetHostVariable(6781, &fValue);
    const uint8_t off = 0;
    gSDK->SetHostVariable(6781, &off);
  }
  ~QuietScope() {
    if (fHad) gSDK->SetHostVariable(6781, &fValue);
  }

 private:
  uint8_t fValue = 0;
  bool fHad = false;
};

bool Ticked(int32_t d, int32_t item) {
  bool v = false;
  JD_GetBooleanItem(Cb(), d, item, &v);
  return v;
}
void Tick(int32_t d, int32_t item, bool v) { JD_SetBooleanItem(Cb(), d, item, v); }
void Enable(int32_t d, int32_t item, bool on) { JD_EnableItem(Cb(), d, item, on); }
// Gives -1 when the host reports no selection; ValueOfChoice turns that into the stored value 1.
int32_t Choice(int32_t d, int32_t item) {
  int32_t index = -1;
  JD_GetSelectedChoiceIndex(Cb(), d, item, &index);
  return index;
}
// Choice i takes string 49 + i, so a count of 3 uses strings 49 to 51. A stored 3 selects index 2,
// and a stored value outside 1 to 4 selects index 0.
void FillChoices(int32_t d, int32_t item, int count, uint16_t stored) {
  for (int i = 0; i < count; ++i)
    gSDK->InsertChoice(d, item, TXIndexedResourceString(kChoiceList, int16_t(49 + i), 1), int16_t(i));
  JD_SelectChoice(Cb(), d, item, ChoiceOfValue(stored), true);
}
// `out` may already hold the rejected number when this returns false, so callers must test the
// result before using it.
bool IntegerIn(int32_t d, int32_t item, int32_t low, int32_t high, int32_t& out) {
  return JD_GetEditInteger(Cb(), d, item, &out) && out >= low && out <= high;
}
void RedrawAll() {
  gSDK->RedrawRect(WorldRect{DBL_MAX, -DBL_MAX, -DBL_MAX, DBL_MAX});
}
bool RendersInOpenGL() { return gSDK->GetLayerRenderMode(gSDK->GetActiveLayer()) == kOpenGLRenderMode; }

// ---- OpenGL --------------------------------------------------------------

struct OpenGLDialog {
  KDObjectHandle block = nullptr;
  // The whole block as it was at set-up. Cancel compares against it and then restores from it.
  uint8_t copy[kOpenGLSize] = {};
  // Read once at set-up and used at cancel, where it picks the rule for flag1.
  bool switch6715 = false;
  OpenGLDialogResult flags;
};
// The module's own state of the OpenGL dialog: its flags and the copy taken
// at set-up. The dialog's environment is the 'rdgl' block itself.
OpenGLDialog gOpenGLDialog;

uint8_t* Bytes(KDObjectHandle block) { return View(block).bytes; }

// These four helpers use the machine's own byte order, for the crease at 98 and the sample count
// at 100. The fields at 84, 88 and 94 are high byte first and need GetBE16 and SetBE16; mixing
// them up on a little-endian machine would turn 70 into 17920.
uint16_t Get16(const uint8_t* b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b + at, 2);
  return v;
}
void Put16(uint8_t* b, size_t at, uint16_t v) { std::memcpy(b + at, &v, 2); }
uint32_t Get32(const uint8_t* b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b + at, 4);
  return v;
}
void Put32(uint8_t* b, size_t at, uint32_t v) { std::memcpy(b + at, &v, 4); }

void OpenGLSetUp(int32_t d, OpenGLDialog& s) {
  uint8_t* b = Bytes(s.block);
  // Must come before any live change, or cancel would restore altered values.
  std::memcpy(s.copy, b, kOpenGLSize);
  const bool s594 = HostSwitch(594), s595 = HostSwitch(595), s593 = HostSwitch(593);
  Tick(d, 14, b[96] != 0);
  Tick(d, 3, b[86] != 0);
  if (s594) Tick(d, 8, b[92] != 0);
  JD_SetEditInteger(Cb(), d, 16, int16_t(Get16(b, 98)));
  JD_SetEditInteger(Cb(), d, 18, int32_t(Get32(b, 100)));
  if (s595) {
    Tick(d, 9, b[91] != 0);
    Tick(d, 10, b[93] != 0);
  }
  FillChoices(d, 12, 3, GetBE16(b + 94));
  FillChoices(d, 5, 4, GetBE16(b + 88));
  Enable(d, 6, s593);
  // With switch 593 off the item shows unticked even when byte 90 is set.
  Tick(d, 6, s593 && b[90] != 0);
  const bool s240 = HostSwitch(240);
  s.switch6715 = HostSwitch(6715);
  Enable(d, 14, true);
  Enable(d, 3, s240);
  Enable(d, 8, s240 && s594);
  // The crease and sample items and their neighbours follow byte 92, just as items 10 to 12 follow
  // byte 91 below.
  for (int32_t item : {15, 16, 17, 18}) Enable(d, item, s240 && s594 && b[92] != 0);
  Enable(d, 9, s240 && s595);
  for (int32_t item : {10, 11, 12}) Enable(d, item, s240 && s595 && b[91] != 0);
}

// Expects the caller to have checked the crease and sample ranges already; the zeros here are just
// starting values for the second read.
void StoreFromItems(int32_t d, uint8_t* b) {
  b[96] = Ticked(d, 14);
  b[86] = Ticked(d, 3);
  SetBE16(b + 88, ValueOfChoice(Choice(d, 5)));
  b[90] = Ticked(d, 6);
  b[92] = Ticked(d, 8);
  int32_t crease = 0, samples = 0;
  JD_GetEditInteger(Cb(), d, 16, &crease);
  JD_GetEditInteger(Cb(), d, 18, &samples);
  Put16(b, 98, uint16_t(crease));
  Put32(b, 100, uint32_t(samples));
  SetBE16(b + 94, ValueOfChoice(Choice(d, 12)));
  b[91] = Ticked(d, 9);
  b[93] = Ticked(d, 10);
}

// What a cancel reports, from the fields the live changes left.
OpenGLDialogResult CancelFlags(const uint8_t* now, const uint8_t* was, bool switch6715) {
  // Compares raw bytes, so the byte order of a field does not matter.
  auto differs = [&](size_t at, size_t n) { return std::memcmp(now + at, was + at, n) != 0; };
  OpenGLDialogResult r;
  r.flag2 = differs(86, 1) || differs(96, 1);
  r.update = differs(86, 1) || differs(88, 2) || differs(90, 1) || differs(91, 1) || differs(92, 1) ||
             differs(93, 1) || differs(94, 2) || differs(96, 1) || differs(98, 2) || differs(100, 4);
  if (switch6715) {
    // With switch 6715 on, a change of the value at 88 is the sole thing that raises flag1.
    r.flag1 = differs(88, 2);
  } else {
    // A change at 94 counts towards flag1 when it enters or leaves the value 1: going from 1 to 3
    // raises it, going from 2 to 3 does not.
    const uint16_t oldLines = GetBE16(was + 94), newLines = GetBE16(now + 94);
    r.flag1 = differs(91, 1) || differs(88, 2) || differs(86, 1) || differs(96, 1) ||
              (differs(94, 2) && (oldLines == 1 || newLines == 1));
  }
  return r;
}

// Set-up, OK and cancel are dealt with first and return; other items reach the live part below.
// The environment is the block handle, while the copy and the flags live in gOpenGLDialog between
// events.
void OpenGLEvent(int32_t d, int32_t* item, void*, void* environment) {
  OpenGLDialog* s = &gOpenGLDialog;
  s->block = static_cast<KDObjectHandle>(environment);
  if (!s->block || !item) return;
  // Placed ahead of the block check so that the destructor restores the switch on each return that
  // follows.
  QuietScope quiet;
  if (!BlockUsable(s->block)) return;
  uint8_t* b = Bytes(s->block);
  const int32_t code = *item;
  switch (code) {
    case kSetUp:
      OpenGLSetUp(d, *s);
      return;
    case kOK: {
      // Cleared first, so a refused OK leaves all flags false.
      s->flags = OpenGLDialogResult{};
      int32_t crease = 0, samples = 0;
      // Both numbers are checked before anything is stored: a crease of 181 or a sample count of
      // 17 stops here with the block unchanged by this event.
      if (!IntegerIn(d, 16, 0, 180, crease)) {
        gSDK->ShowErrorAlert(TXIndexedResourceString(kErrorList, 30, 1), TXString());
        JD_SelectEditText(Cb(), d, 16);
        *item = 0;
        return;
      }
      if (!IntegerIn(d, 18, 1, 16, samples)) {
        gSDK->ShowErrorAlert(TXIndexedResourceString(kErrorList, 31, 1), TXString());
        JD_SelectEditText(Cb(), d, 18);
        *item = 0;
        return;
      }
      // OK reports an update even if no field changed, and leaves flag1 and flag2 false.
      s->flags.update = true;
      StoreFromItems(d, b);
      JD_RefreshDocumentDisplay(Cb());
      return;
    }
    case kCancel:
      // The flags must be worked out before the copy goes back, since afterwards nothing would
      // differ.
      s->flags = CancelFlags(b, s->copy, s->switch6715);
      // Restores the 20 bytes from 84 to 103; the host's record header in front of them is not
      // overwritten.
      std::memcpy(b + kVersionOffset, s->copy + kVersionOffset, kOpenGLSize - kVersionOffset);
      return;
    default:
      break;
  }
  // Live changes, the enabling by items 8 and 9 among them, only while the
  // active layer renders in OpenGL.
  if (!RendersInOpenGL()) return;
  if (code == 8) for (int32_t i : {15, 16, 17, 18}) Enable(d, i, Ticked(d, 8) && HostSwitch(594));
  if (code == 9) for (int32_t i : {10, 11, 12}) Enable(d, i, Ticked(d, 9) && HostSwitch(595));
  bool refresh = false, redraw = false;
  switch (code) {
    case 3:
      b[86] = Ticked(d, 3), refresh = true;
      break;
    case 14:
      b[96] = Ticked(d, 14), refresh = true;
      break;
    case 5: {
      const uint16_t v = ValueOfChoice(Choice(d, 5));
      // Choosing the value already stored causes no refresh.
      if (v != GetBE16(b + 88)) SetBE16(b + 88, v), refresh = true;
      break;
    }
    case 6:
      b[90] = Ticked(d, 6), redraw = true;
      break;
    case 9:
      b[91] = Ticked(d, 9), redraw = true;
      break;
    case 10:
      b[93] = Ticked(d, 10), redraw = true;
      break;
    case 12:
      SetBE16(b + 94, ValueOfChoice(Choice(d, 12))), redraw = true;
      break;
    case 8:
    case 16:
    case 18: {
      int32_t crease = 0, samples = 0;
      // A half-typed or out-of-range number changes nothing, and then the tick of item 8 is not
      // stored either. All three fields are written together once both numbers are valid.
      if (IntegerIn(d, 18, 1, 16, samples) && IntegerIn(d, 16, 0, 180, crease)) {
        b[92] = Ticked(d, 8);
        Put16(b, 98, uint16_t(crease));
        Put32(b, 100, uint32_t(samples));
        redraw = true;
      }
      break;
    }
    default:
      break;
  }
  // Items 3, 5 and 14 send this request before the redraw; the remaining live items just redraw.
  if (refresh) gSDK->HostRequest(kRenderRefreshRequest, nullptr, nullptr);
  if (refresh || redraw) RedrawAll();
}

// ---- Lumatrace ------------------------------------------------------------

void LumatraceEnabling(int32_t d) {
  // Items 16 and 18 with 19 are alternatives: with item 14 ticked, item 15 decides which side is
  // enabled. With item 14 off, all of items 15 to 19 are disabled.
  Enable(d, 6, Ticked(d, 5));
  Enable(d, 22, Ticked(d, 21));
  Enable(d, 23, Ticked(d, 21));
  const bool shadows = Ticked(d, 14), smooth = Ticked(d, 15);
  Enable(d, 15, shadows);
  Enable(d, 17, shadows);
  Enable(d, 16, shadows && smooth);
  Enable(d, 18, shadows && !smooth);
  Enable(d, 19, shadows && !smooth);
}

// Item 23 holds exactly one whole number of 1 to 255 and nothing after it.
bool RecursionIn(int32_t d, int32_t& out) {
  TXString text;
  JD_GetItemText(Cb(), d, 23, text);
  const std::string utf8 = text.GetStdString();
  int value = 0;
  char rest[8];
  // A result of 1 means a number with no text after it. "12" and "12 " pass, "12x" and "1.5" give
  // 2, and an empty text gives EOF. The width 7 leaves room in `rest` for the ending null.
  if (std::sscanf(utf8.c_str(), "%d%7s", &value, rest) != 1 || value < 1 || value > 255) return false;
  out = value;
  return true;
}

void LumatraceEvent(int32_t d, int32_t* item, void*, void* environment) {
  auto* block = static_cast<KDObjectHandle>(environment);
  if (!item || !BlockUsable(block)) return;
  uint8_t* b = Bytes(block);
  switch (*item) {
    case kSetUp: {
      const int32_t items[] = {5, 6, 14, 21, 24, 16, 25};
      // Runs parallel to `items`: item 5 shows byte 86 and item 25 shows byte 103. The OK branch
      // writes the same pairs back.
      const size_t offsets[] = {86, 87, 88, 89, 90, 102, 103};
      for (size_t i = 0; i < 7; ++i) Tick(d, items[i], b[offsets[i]] != 0);
      Tick(d, 10, false);
      FillChoices(d, 9, 4, GetBE16(b + 92));
      FillChoices(d, 13, 4, GetBE16(b + 98));
      FillChoices(d, 19, 4, GetBE16(b + 100));
      // The value 2 ticks item 15 and anything else ticks item 17, so exactly one of the pair
      // starts ticked.
      const bool smooth = GetBE16(b + 94) == 2;
      Tick(d, 15, smooth);
      Tick(d, 17, !smooth);
      JD_SetItemText(Cb(), d, 23, TXString(std::to_string(GetBE16(b + 96)).c_str()));
      LumatraceEnabling(d);
      return;
    }
    case kOK: {
      int32_t recursion = 0;
      // Checked before the first write, so a refused OK leaves the block as it was.
      if (!RecursionIn(d, recursion)) {
        JD_SelectEditText(Cb(), d, 23);
        *item = 0;
        return;
      }
      SetBE16(b + 96, uint16_t(recursion));
      b[86] = Ticked(d, 5);
      b[87] = Ticked(d, 6);
      b[88] = Ticked(d, 14);
      b[89] = Ticked(d, 21);
      b[90] = Ticked(d, 24);
      b[91] = 0;
      SetBE16(b + 92, ValueOfChoice(Choice(d, 9)));
      SetBE16(b + 98, ValueOfChoice(Choice(d, 13)));
      SetBE16(b + 100, ValueOfChoice(Choice(d, 19)));
      SetBE16(b + 94, Ticked(d, 15) ? 2 : 1);
      b[102] = Ticked(d, 16);
      b[103] = Ticked(d, 25);
      JD_RefreshDocumentDisplay(Cb());
      return;
    }
    case 15:
    case 17:
    case 5:
    case 14:
    case 21:
      LumatraceEnabling(d);
      return;
    default:
      return;
  }
}

}  // namespace

OpenGLDialogResult EditOpenGLDialog() {
  // Clears the flags and copy of an earlier run, which would otherwise be returned if this one
  // ends without OK or cancel.
  gOpenGLDialog = OpenGLDialog{};
  KDObjectHandle block = GetOpenGLBlock();
  const int32_t dialog = JD_CreateLayoutFromResource(Cb(), kOpenGLLayout);
  if (!dialog || !block || !JD_CheckDialogLayout(Cb(), dialog)) return {};
  // A result of 0 reports nothing; any other hands over the flags the event handler left behind.
  if (gSDK->RunLayoutDialog(dialog, &OpenGLEvent, block, TXString("OpenGLOptions"), true) == 0) return {};
  return gOpenGLDialog.flags;
}

bool EditLumatraceDialog() {
  KDObjectHandle block = GetLumatraceBlock();
  const int32_t dialog = JD_CreateLayoutFromResource(Cb(), kLumatraceLayout);
  if (!dialog || !block || !JD_CheckDialogLayout(Cb(), dialog)) return false;
  // The result 1 is the number of the OK item.
  return gSDK->RunLayoutDialog(dialog, &LumatraceEvent, block, TXString("EditLumatracePrefs"), true) == 1;
}

}  // namespace Rendersetup
