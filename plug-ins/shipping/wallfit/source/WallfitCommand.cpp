// The "Wallfit" menu command. Its dialog asks whether to fit the
// selected walls' tops, bottoms or both, and to the objects of which layer;
// the sink remembers the choices from one run to the next (layers found
// again by name).
#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "FitRun.h"
#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "Wallfit.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

using namespace YDFC::ExtensionSupport;

namespace Wallfit {

namespace {

// Runs the menu command on a working copy of the sink's settings. DoInterface hands that copy to
// the host as the handler's environment, and it becomes the remembered state only when the dialog
// ends with 1. FitDialogHandler collects the candidate layers at set-up, then answers each click
// by updating the copy, choosing a default layer and refilling both pull-downs, in that order,
// since Refill selects whatever layer the copy names.
const MenuDefinitionByIndex kMenuDefinition{128, 0, 11003, 1, 11003, 2, 11003, 16, 0, 0, " "};
constexpr int16_t kLayout = 129;
constexpr int16_t kDialogTexts = 11000;
constexpr int32_t kSetUp = -12605, kSetDown = -12607;
constexpr int16_t kLengthEdit = 3;
enum : int32_t {
  kOK = 1, kFitTop = 3, kTopLabel = 4, kTopLayer = 5, kTopLabel2 = 6, kTopOffset = 7, kFitBottom = 8,
  kBottomLabel = 9, kBottomLayer = 10, kCommonLabel = 11, kSegment = 12, kCommonLabel2 = 13, kReference = 14,
  kSiteModel = 15
};

// False while the pull-downs are rebuilt and after set-down. The handler skips its check box and
// pull-down cases meanwhile, so an event arriving halfway through a refill cannot read half-built
// lists or start another refill.
bool gReady = false;

using Choice = FitChoice;

// Serves both as the callback for the layers and as a direct call for a wall's container. Type 16
// is taken as it is, type 31 only when its variable 154 is a short equal to 1.
void AddCandidate(KDObjectHandle h, CallBackBlock*, void* env) {
  auto* list = static_cast<std::vector<Choice>*>(env);
  const int16_t type = gSDK->GetObjectType(h);
  bool take = type == 16;
  if (type == 31) {
    TaggedValueRecord v;
    // The tag is tested before the bytes are read as an int16_t; && stops at the first test that
    // fails.
    take = JD_GetObjectVariable(gHostCallBack, h, 154, &v) && v.type == kTaggedShort &&
           *reinterpret_cast<int16_t*>(v.value) == 1;
  }
  if (!take) return;
  Choice c;
  gSDK->GetObjectName(h, c.name);
  c.handle = h;
  list->push_back(c);
}

// Exact comparison, case included: "Upper" and "upper" are different names.
bool SameName(const TXString& a, const TXString& b) {
  if (a.GetLength() != b.GetLength()) return false;
  for (size_t i = 0; i < a.GetLength(); ++i)
    if (a.GetAt(i) != b.GetAt(i)) return false;
  return true;
}

}  // namespace

FitSettings& FitSettings::CopyRemembered(const FitSettings& s) {
  fitTop = s.fitTop, topLayer = s.topLayer, topLayerName = s.topLayerName, topOffset = s.topOffset;
  fitBottom = s.fitBottom, bottomLayer = s.bottomLayer, bottomLayerName = s.bottomLayerName;
  segmentLength = s.segmentLength, referenceLine = s.referenceLine, useSiteModel = s.useSiteModel;
  return *this;
}

// Rounds in document units and returns millimetres. With 25.4 units per inch, 500 stays 500; with
// 1/12, 500 mm is 1.64 units, rounded to 1.5, which gives 457.2 mm.
double DefaultSegmentLength() {
  double u = 1;
  // Units per inch of 0, below 0 or no number would divide by 0 or give a
  // negative or NaN segment length, and the fit would place its peaks
  // nowhere: they count as unreadable.
  if (!JD_GetPreference(gHostCallBack, 152, &u) || !(u > 0)) u = 1;
  double c = u == 1 ? 18 : u * 500 / 25.4;
  const double d = std::floor(c), f = c - d;
  // A fraction up to 0.3 goes down, one from 0.7 goes up, and anything between becomes a half.
  c = f <= 0.3 ? d : f >= 0.7 ? d + 1 : d + 0.5;
  return c * 25.4 / u;
}

namespace {

void Enable(int32_t d, std::initializer_list<int32_t> items, bool on) {
  for (int32_t i : items) JD_EnableItem(gHostCallBack, d, i, on);
}

// The default container of one side: the first choice that is not the
// other side's container (that one is skipped only while the other side is
// fitted).
void ChooseDefault(FitSettings& s, bool top) {
  KDObjectHandle& mine = top ? s.topLayer : s.bottomLayer;
  TXString& name = top ? s.topLayerName : s.bottomLayerName;
  const KDObjectHandle other = top ? s.bottomLayer : s.topLayer;
  const bool fitMine = top ? s.fitTop : s.fitBottom;
  const bool fitOther = top ? s.fitBottom : s.fitTop;
  // With a single choice both sides share it, fitted or not; the rule that keeps the sides apart
  // needs at least two.
  if (s.choices.size() == 1) {
    mine = s.choices[0].handle, name = s.choices[0].name;
    return;
  }
  // An unfitted side is left alone, and so is a layer that differs from the other side's. With
  // choices A and B and the top on A, switching the bottom on with no layer yet skips A and takes
  // B.
  if (!fitMine || (mine && mine != other)) return;
  for (const Choice& c : s.choices)
    if (!(fitOther && c.handle == other)) {
      mine = c.handle, name = c.name;
      return;
    }
}

// Rebuilds each pull-down together with its list, so that a position in the one is an index into
// the other. TakeChoice depends on this.
void Refill(int32_t d, FitSettings& s) {
  CallBackBlock* cb = gHostCallBack;
  gReady = false;
  JD_DeleteAllItems(cb, d, kTopLayer);
  JD_DeleteAllItems(cb, d, kBottomLayer);
  s.topChoices.clear();
  s.bottomChoices.clear();
  if (s.choices.size() == 1) {
    for (int32_t item : {kTopLayer, kBottomLayer}) {
      JD_InsertChoice(cb, d, item, s.choices[0].name, 0);
      JD_SelectChoice(cb, d, item, 0, true);
    }
    s.topChoices.push_back(s.choices[0]);
    s.bottomChoices.push_back(s.choices[0]);
    gReady = true;
    return;
  }
  for (const Choice& c : s.choices) {
    if (s.fitTop) {
      if (!(s.fitBottom && c.handle == s.bottomLayer)) {
        // The position is the list's size before the push, so a skipped layer leaves no gap: if A
        // is skipped, B gets position 0.
        const int16_t at = int16_t(s.topChoices.size());
        JD_InsertChoice(cb, d, kTopLayer, c.name, at);
        s.topChoices.push_back(c);
        if (c.handle == s.topLayer) JD_SelectChoice(cb, d, kTopLayer, at, true);
      }
    } else if (c.handle == s.topLayer) {
      // An unfitted side shows just its current layer. Its list stays empty, so TakeChoice would
      // find no entry and keep that layer.
      JD_InsertChoice(cb, d, kTopLayer, c.name, 0);
      JD_SelectChoice(cb, d, kTopLayer, 0, true);
    }
    if (s.fitBottom) {
      if (!(s.fitTop && c.handle == s.topLayer)) {
        const int16_t at = int16_t(s.bottomChoices.size());
        JD_InsertChoice(cb, d, kBottomLayer, c.name, at);
        s.bottomChoices.push_back(c);
        if (c.handle == s.bottomLayer) JD_SelectChoice(cb, d, kBottomLayer, at, true);
      }
    } else if (c.handle == s.bottomLayer) {
      JD_InsertChoice(cb, d, kBottomLayer, c.name, 0);
      JD_SelectChoice(cb, d, kBottomLayer, 0, true);
    }
  }
  gReady = true;
}

// A pull-down position from the host indexes that pull-down's own list; a
// position outside it (nothing chosen) keeps the previous choice.
void TakeChoice(int32_t d, int32_t item, const std::vector<Choice>& list, KDObjectHandle& handle, TXString& name) {
  // Stays -1 if the host sets no index, which counts as nothing chosen.
  int32_t index = -1;
  JD_GetSelectedChoiceIndex(gHostCallBack, d, item, &index);
  if (index < 0 || size_t(index) >= list.size()) return;
  handle = list[size_t(index)].handle;
  name = list[size_t(index)].name;
}

bool Checked(int32_t d, int32_t item) {
  bool on = false;
  JD_GetBooleanItem(gHostCallBack, d, item, &on);
  return on;
}

// Fills the controls from the settings and rebuilds the candidates. The layers must be matched by
// name before ChooseDefault and Refill, which compare handles.
void SetUp(int32_t d, FitSettings& s) {
  CallBackBlock* cb = gHostCallBack;
  // Texts 11 to 13 land at positions 0 to 2, the same numbers referenceLine holds.
  for (int16_t i = 0; i < 3; ++i) {
    TXString text;
    GetIndexedResourceString(cb, kDialogTexts, int16_t(11 + i), text, 0, 1);
    JD_InsertChoice(cb, d, kReference, text, i);
  }
  JD_SelectChoice(cb, d, kReference, int16_t(s.referenceLine), true);
  JD_SetEditReal(cb, d, kTopOffset, kLengthEdit, s.topOffset);
  JD_SetEditReal(cb, d, kSegment, kLengthEdit, s.segmentLength);
  s.candidates.clear();
  // The first selected object of type 68 or 89 decides for the whole selection. If its parent is
  // of type 16, that parent is the sole candidate; otherwise the layers are offered.
  for (KDObjectHandle h = JD_FirstSelectedObject(cb); h; h = JD_NextObject(cb, h)) {
    if (!JD_IsObjectSelected(cb, h)) continue;
    const int16_t type = gSDK->GetObjectType(h);
    if (type != 68 && type != 89) continue;
    KDObjectHandle container = JD_GetParentObject(cb, h);
    if (container && gSDK->GetObjectType(container) == 16)
      AddCandidate(container, cb, &s.candidates);
    else
      JD_ForEachLayer(cb, &AddCandidate, &s.candidates);
    break;
  }
  // Reversed, so the candidate reported last is listed first and is the first one ChooseDefault
  // tries.
  s.choices.assign(s.candidates.rbegin(), s.candidates.rend());
  bool topFound = false, bottomFound = false;
  // If several choices share a name, the last one wins.
  for (const Choice& c : s.choices) {
    if (SameName(c.name, s.topLayerName)) s.topLayer = c.handle, topFound = true;
    if (SameName(c.name, s.bottomLayerName)) s.bottomLayer = c.handle, bottomFound = true;
  }
  if (!topFound) s.topLayer = nullptr, s.topLayerName = TXString();
  if (!bottomFound) s.bottomLayer = nullptr, s.bottomLayerName = TXString();
  if (!s.choices.empty()) {
    ChooseDefault(s, true);
    ChooseDefault(s, false);
    Refill(d, s);
  } else {
    // Without candidates there is nothing to fit to, so the flags are cleared and the check boxes
    // disabled along with the common controls.
    s.fitTop = s.fitBottom = s.useSiteModel = false;
    Enable(d, {kFitTop, kFitBottom, kCommonLabel, kSegment, kReference}, false);
  }
  JD_SetBooleanItem(cb, d, kFitTop, s.fitTop);
  JD_SetBooleanItem(cb, d, kFitBottom, s.fitBottom);
  JD_SetBooleanItem(cb, d, kSiteModel, s.useSiteModel);
  if (!s.fitTop && !s.fitBottom) Enable(d, {kOK, kCommonLabel2, kReference, kCommonLabel, kSegment}, false);
  gReady = true;
}

}  // namespace

void FitDialogHandler(int32_t d, int32_t* item, void*, void* environment) {
  auto* s = static_cast<FitSettings*>(environment);
  if (!s || !item) return;
  CallBackBlock* cb = gHostCallBack;
  s->dialogID = d;
  switch (*item) {
    case kSetUp:
      SetUp(d, *s);
      break;
    case kSetDown:
      gReady = false;
      break;
    case kOK: {
      JD_GetEditReal(cb, d, kTopOffset, kLengthEdit, &s->topOffset);
      JD_GetEditReal(cb, d, kSegment, kLengthEdit, &s->segmentLength);
      s->fitTop = Checked(d, kFitTop);
      s->fitBottom = Checked(d, kFitBottom);
      // A side that is not fitted forgets its layer, so the next run starts that side without one.
      if (s->fitTop)
        TakeChoice(d, kTopLayer, s->topChoices, s->topLayer, s->topLayerName);
      else
        s->topLayer = nullptr, s->topLayerName = TXString();
      if (s->fitBottom)
        TakeChoice(d, kBottomLayer, s->bottomChoices, s->bottomLayer, s->bottomLayerName);
      else
        s->bottomLayer = nullptr, s->bottomLayerName = TXString();
      int32_t reference = -1;
      JD_GetSelectedChoiceIndex(cb, d, kReference, &reference);
      // An index outside 0 to 2 keeps the previous reference line.
      if (reference >= 0 && reference <= 2) s->referenceLine = reference;
      break;
    }
    case kFitTop:
      if (!gReady) break;
      s->fitTop = Checked(d, kFitTop);
      ChooseDefault(*s, true);
      Refill(d, *s);
      break;
    case kTopLayer:
      if (!gReady) break;
      TakeChoice(d, kTopLayer, s->topChoices, s->topLayer, s->topLayerName);
      Refill(d, *s);
      break;
    case kFitBottom:
      if (!gReady) break;
      s->fitBottom = Checked(d, kFitBottom);
      if (s->fitBottom) {
        JD_SetBooleanItem(cb, d, kSiteModel, s->useSiteModel);
      } else {
        // The site model belongs to the bottom fit, so switching the bottom off clears it too.
        s->useSiteModel = false;
        JD_SetBooleanItem(cb, d, kSiteModel, false);
      }
      ChooseDefault(*s, false);
      Refill(d, *s);
      break;
    case kBottomLayer:
      if (!gReady) break;
      TakeChoice(d, kBottomLayer, s->bottomChoices, s->bottomLayer, s->bottomLayerName);
      // The refill takes the newly chosen layer out of the top's list when both sides are fitted.
      Refill(d, *s);
      break;
    case kSiteModel:
      if (gReady) s->useSiteModel = Checked(d, kSiteModel);
      break;
    default:
      break;
  }
  // Runs after every event, including those the switch passes over, so the flags and the enabled
  // controls follow the check boxes. OK needs at least one side switched on.
  s->fitTop = Checked(d, kFitTop);
  s->fitBottom = Checked(d, kFitBottom);
  s->useSiteModel = Checked(d, kSiteModel);
  Enable(d, {kTopLabel, kTopLayer, kTopLabel2, kTopOffset}, s->fitTop);
  Enable(d, {kBottomLabel, kBottomLayer, kSiteModel}, s->fitBottom);
  Enable(d, {kCommonLabel2, kReference, kCommonLabel, kSegment, kOK}, s->fitTop || s->fitBottom);
}

CWallfitMenuCommand::CWallfitMenuCommand(CallBackBlock* block) : YDExtensionMenu(block, kMenuDefinition) {}

const TXString& CWallfitMenuCommand::GetUniversalName() {
  // Kept in a member because the caller gets a reference, which must outlive this call.
  fUniversalName = TXString("Wallfit");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CWallfitMenuCommand::CreateMenuEventSink(IYDUnknown* owner) {
  // Gives null instead of throwing when memory runs out.
  return new (std::nothrow) CWallfitMenuCommand_EventSink(owner);
}

void CWallfitMenuCommand_EventSink::DoInterface() {
  FitSettings work;
  work.CopyRemembered(fSettings);
  // Settings start with a length of 0, so the first run gets the default for the document's units.
  if (work.segmentLength <= 0.001) work.segmentLength = DefaultSegmentLength();
  CallBackBlock* cb = gHostCallBack;
  const int32_t dialog = JD_CreateLayoutFromResource(cb, kLayout);
  if (!dialog || !JD_CheckDialogLayout(cb, dialog)) return;
  // Every return up to here leaves fSettings as it was; 1 is the number of the OK item.
  if (gSDK->RunLayoutDialog(dialog, &FitDialogHandler, &work, TXString("FitWallsToObjects"), true) != 1) return;
  KDObjectHandle top = work.fitTop ? work.topLayer : nullptr;
  KDObjectHandle bottom = work.fitBottom ? work.bottomLayer : nullptr;
  // With no layer on either side the fit is skipped, yet the choices are still remembered below.
  if (top || bottom) {
    const double tolerance = 0.02;
    FitWalls::FitSelectedWalls(top, &work.topOffset, bottom, work.useSiteModel, &work.segmentLength,
                               &work.referenceLine, &tolerance);
  }
  fSettings.CopyRemembered(work);
}

}  // namespace Wallfit

