// The "PathtextMenu" command: one selected path and one selected one-line
// text become a Pathtext object, after a check that the text fits on the
// path and a dialog for how it is made; the path and the text are replaced
// by the object, all in one undo event that any refusal discards.
#include <new>
#include <vector>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Pathtext.h"
#include "RecordHandlers.h"
#include "TXResourceString.h"
#include "TextLayoutRecord.h"
#include "ydfc/pluginsupport/ParametricCommand.h"

using namespace YDFC::ExtensionSupport;

namespace {

const SMenuDefinition kMenuDefinition{385, 0, 11002, 1, 11002, 3, 11006, 0, 0, 0, " "};

constexpr int16_t kTexts = 11001;
constexpr int16_t kSelectionUnusable = 20, kNothingMade = 22, kTextUnusable = 23, kTextTooLong = 24, kUndoName = 25;
constexpr int16_t kLayout = 11000;
constexpr int32_t kSetUp = -12605;
constexpr int16_t kRequestLayerElevation = 1000;
constexpr int16_t kTextNode = 10, kLayerNode = 31, kParametricNode = 86, kNurbsCurveNode = 111;

// Dialog items.
constexpr int32_t kPreserveRadio = 5, kWidthOnlyRadio = 6, kBothRadio = 7;
constexpr int32_t kCurvesRadio = 10, kSurfacesRadio = 11, kExtrusionsRadio = 12, kHeightEdit = 14,
                  kAbovePathCheck = 16;

// Remembered while the library is loaded.
struct Remembered {
  int16_t scaling = 0;
  int16_t output = 0;
  double height = 0;
  bool firstUse = true;
};
Remembered gRemembered;

TXString Text(int16_t index) { return TXIndexedResourceString(kTexts, index, 1); }

bool IsPathType(int16_t type) {
  switch (type) {
    case 2: case 3: case 4: case 5: case 6: case 8: case 13: case 21: case 25: case kNurbsCurveNode:
      return true;
    default:
      return false;
  }
}

struct Walk {
  PathtextCommandEnvironment* env;
  std::vector<KDObjectHandle> refused;
};

void Refuse(Walk& w, KDObjectHandle h, CallBackBlock* cb) {
  JD_SetObjectSelected(cb, h, false);
  w.refused.push_back(h);
  w.env->rejected = 1;
}

void Filter(KDObjectHandle h, CallBackBlock* cb, void* data) {
  auto& w = *static_cast<Walk*>(data);
  PathtextCommandEnvironment& env = *w.env;
  if (!PassesCommonSelectionRules(h)) return Refuse(w, h, cb);
  const int16_t type = gSDK->GetObjectType(h);
  if (IsPathType(type)) {
    ++env.pathCount;
    if (env.pathCount == 1)
      env.path = h;
    else
      Refuse(w, h, cb);
  } else if (type == kTextNode) {
    if (env.text) return Refuse(w, h, cb);
    double width = 0;
    if (JD_GetTextLength(cb, h) > 0 && gSDK->GetTextWidth(h, width)) {
      env.text = h;
      ++env.textCount;
    } else {
      gSDK->AlertMessage(Text(kTextUnusable));
      Refuse(w, h, cb);
    }
  } else if (type == kParametricNode && env.pathCount == 0 && IsPathCapableParametric(h)) {
    ++env.pathCount;
    env.path = h;
  } else {
    Refuse(w, h, cb);
  }
}

// The path as a curve of the command's own: a duplicate of a curve or of a
// plug-in path, else the host's conversion (recorded and deleted).
KDObjectHandle CurveOfPath(KDObjectHandle path) {
  CallBackBlock* cb = gHostCallBack;
  if (!path) return nullptr;
  const int16_t type = gSDK->GetObjectType(path);
  if (type == kParametricNode || type == kNurbsCurveNode) return JD_DuplicateObject(cb, path);
  // A NURBS curve made from the path.
  KDObjectHandle converted = JD_ConvertToNurbsCurve(cb, path, true);
  if (!converted) return nullptr;
  KDObjectHandle curve = JD_DuplicateObject(cb, converted);
  JD_RecordObjectBeforeDelete(cb, converted);
  JD_DeleteObject(cb, converted, true);
  return curve;
}

// The host lays the text out; more than one line cannot be set on a path.
bool IsOneLine(KDObjectHandle text) {
  TextLayoutRecord in, out;
  in.text = text;
  if (!JD_HostRequest(gHostCallBack, kRequestTextLayout, &in, &out)) return true;
  return out.lineCount <= 1;
}

// The layer that holds the insertion container, or null.
KDObjectHandle InsertionLayer() {
  for (KDObjectHandle h = gSDK->GetInsertionContainer(); h; h = gSDK->GetParentObject(h))
    if (gSDK->GetObjectTypeCode(h) == kLayerNode) return h;
  return nullptr;
}

const char* const kSizeTexts[] = {"Preserve Height and Width", nullptr, "Scale Width Only", "Scale Height and Width"};
const char* const kTypeTexts[] = {"Curves", "Surfaces", "Extrusions"};

void WriteDefaults(KDObjectHandle format, const PathtextCommandEnvironment& env) {
  const int16_t scaling = env.scaling == 2 || env.scaling == 3 ? env.scaling : 0;
  const int16_t output = env.output >= 0 && env.output <= 2 ? env.output : 0;
  WriteFormatDefault(format, TXString("Text Size"),
                     [&](TRecordItem& item) { return item.SetFormattedValue(TXString(kSizeTexts[scaling])); });
  WriteFormatDefault(format, TXString("Text Type As"),
                     [&](TRecordItem& item) { return item.SetFormattedValue(TXString(kTypeTexts[output])); });
  WriteFormatDefault(format, TXString("Height"), [&](TRecordItem& item) { return item.SetValue(env.height); });
  WriteFormatDefault(format, TXString("Above Path"),
                     [&](TRecordItem& item) { return item.SetValue(env.abovePath != 0); });
  WriteFormatDefault(format, TXString("Rot About Path"), [](TRecordItem& item) { return item.SetValue(0.0); });
}

void Discard(const Walk& w) {
  JD_UndoAndDiscardEvent(gHostCallBack);
  // The refused objects stay deselected whatever the discard restores.
  for (KDObjectHandle h : w.refused) JD_SetObjectSelected(gHostCallBack, h, false);
}

}  // namespace

bool TextFitsCurve(KDObjectHandle curve, KDObjectHandle text) {
  CallBackBlock* cb = gHostCallBack;
  double width = 0;
  if (!curve || !text || !gSDK->GetTextWidth(text, width)) return false;
  KDObjectHandle measured = curve;
  KDObjectHandle scratch = nullptr;
  if (gSDK->GetObjectType(curve) == kParametricNode) {
    KDObjectHandle member = IsPathCapableParametric(curve) ? FirstCurveMember(curve) : nullptr;
    if (!member) return false;
    measured = scratch = JD_DuplicateObject(cb, member);
    if (!measured) return false;
  }
  const int32_t last = JD_GetCurvePieceCount(cb, measured) - 1;
  const int32_t knots = last >= 0 ? JD_GetCurvePieceKnotCount(cb, measured, last) : 0;
  double first = 0, end = 0, length = 0;
  // A curve without pieces or knots, or one the host cannot measure, fails.
  const bool measurable = knots > 0 && JD_GetCurvePieceKnot(cb, measured, 0, 0, &first) &&
                          JD_GetCurvePieceKnot(cb, measured, last, knots - 1, &end) &&
                          JD_GetCurveLength(cb, measured, first, 0, end, last, &length);
  if (scratch) JD_DeleteObject(cb, scratch, false);
  if (!measurable) return false;
  if (width > length) {
    gSDK->AlertMessage(Text(kTextTooLong));
    return false;
  }
  return true;
}

void PathtextDialogHandler(int32_t dialog, int32_t* item, void*, void* environment) {
  auto& env = *static_cast<PathtextCommandEnvironment*>(environment);
  if (!env.path || !env.text) return;
  CallBackBlock* cb = gHostCallBack;
  switch (*item) {
    case kSetUp: {
      env.spareFlag = env.abovePath = 1;
      env.scaling = gRemembered.scaling;
      env.output = gRemembered.output;
      env.height = gRemembered.height;
      JD_SetBooleanItem(cb, dialog, env.scaling == 2 ? kWidthOnlyRadio : env.scaling == 3 ? kBothRadio : kPreserveRadio,
                        true);
      JD_SetBooleanItem(cb, dialog, kCurvesRadio + (env.output >= 0 && env.output <= 2 ? env.output : 0), true);
      JD_EnableItem(cb, dialog, kHeightEdit, env.output == 2);
      TXString text;
      JD_NumberToDimensionText(cb, env.height, text);
      JD_SetItemText(cb, dialog, kHeightEdit, text);
      break;
    }
    case kPreserveRadio: env.scaling = 0; break;
    case kWidthOnlyRadio: env.scaling = 2; break;
    case kBothRadio: env.scaling = 3; break;
    case kCurvesRadio:
    case kSurfacesRadio:
      env.output = int16_t(*item - kCurvesRadio);
      JD_EnableItem(cb, dialog, kHeightEdit, false);
      break;
    case kExtrusionsRadio:
      env.output = 2;
      JD_EnableItem(cb, dialog, kHeightEdit, true);
      JD_SelectEditText(cb, dialog, kHeightEdit);
      break;
    case kAbovePathCheck:
      env.abovePath = env.abovePath ? 0 : 1;
      break;
    case 1:
      if (env.output == 2) {
        TXString text;
        JD_GetItemText(cb, dialog, kHeightEdit, text);
        double height = 0;
        if (!JD_DimensionTextToNumber(cb, text, &height)) {
          JD_SelectEditText(cb, dialog, kHeightEdit);
          *item = kHeightEdit;
          return;
        }
        env.height = height;
      } else {
        env.height = 0;
      }
      gRemembered.scaling = env.scaling;
      gRemembered.output = env.output;
      gRemembered.height = env.height;
      break;
    default:
      break;
  }
}

CPathtextMenuCommand::CPathtextMenuCommand(CallBackBlock* block) : YDExtensionMenu(block, kMenuDefinition) {}

const TXString& CPathtextMenuCommand::GetUniversalName() {
  fUniversalName = TXString("PathtextMenu");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CPathtextMenuCommand::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CPathtextMenuCommand_EventSink(owner);
}

void CPathtextMenuCommand_EventSink::DoInterface() {
  CallBackBlock* cb = gHostCallBack;
  if (gRemembered.firstUse) {
    // The remembered length through the host's unit conversion.
    JD_ConvertLength(cb, gRemembered.height, &gRemembered.height);
    gRemembered.firstUse = false;
  }
  const TXString undoName = Text(kUndoName);
  JD_EndPreviousUndoEvent(cb);
  JD_BeginUndoEvent(cb, 21);
  JD_NameUndoEvent(cb, undoName);
  PathtextCommandEnvironment env;
  Walk walk{&env, {}};
  JD_ForEachObject(cb, 0, &Filter, &walk);
  if (env.pathCount > 1 || env.textCount > 1 || env.rejected) {
    gSDK->AlertMessage(Text(kSelectionUnusable));
    return Discard(walk);
  }
  KDObjectHandle curve = env.text ? CurveOfPath(env.path) : nullptr;
  if (!curve || !TextFitsCurve(curve, env.text)) return Discard(walk);
  if (!IsOneLine(env.text)) {
    gSDK->AlertMessage(Text(kNothingMade));
    return Discard(walk);
  }
  const int32_t dialog = JD_CreateLayoutFromResource(cb, kLayout);
  if (!dialog || !JD_CheckDialogLayout(cb, dialog)) return Discard(walk);
  env.dialog = dialog;
  if (gSDK->RunLayoutDialog(dialog, &PathtextDialogHandler, &env, TXString("Pathtext"), true) != 1)
    return Discard(walk);
  KDObjectHandle group = JD_CreateGroup(cb);
  if (!group) return Discard(walk);
  const bool screenPlane = gSDK->IsScreenPlaneObject(env.path);
  JD_RecordObjectBeforeDelete(cb, env.path);
  KDObjectHandle textCopy = JD_DuplicateObject(cb, env.text);
  if (textCopy && gSDK->GetObjectType(textCopy) == kTextNode &&
      !gSDK->IsPlanarRefScreenAligned(gSDK->GetPlanarRef(textCopy)))
    gSDK->SetPlanarRef(textCopy, 0);
  if (textCopy) JD_AddObjectToContainer(cb, textCopy, group);
  JD_RecordObjectBeforeDelete(cb, env.text);
  JD_DeleteObject(cb, env.text, true);
  KDObjectHandle curveCopy = JD_DuplicateObject(cb, curve);
  KDObjectHandle groupCopy = JD_DuplicateObject(cb, group);
  KDObjectHandle format = gSDK->DefineCustomObject(TXString("Pathtext"), 0);
  if (format) WriteDefaults(format, env);
  KDObjectHandle object = gSDK->CreatePathObject(TXString("Pathtext"), curveCopy, groupCopy);
  // The text's attributes (its copy holds the same).
  if (object && textCopy) HandOverAttributes(textCopy, object);
  if (object && screenPlane) {
    if (KDObjectHandle layer = InsertionLayer()) {
      double elevation = 0;
      if (gSDK->HostRequest(kRequestLayerElevation, layer, &elevation)) {
        TransformMatrix m;
        gSDK->GetObjectMatrix(object, m);
        m.mat[3][2] += elevation;
        gSDK->SetObjectMatrix(object, m);
      }
    }
  }
  JD_DeleteObject(cb, group, false);
  JD_DeleteObject(cb, curve, false);
  JD_DeleteObject(cb, env.path, true);
  gRemembered.height = env.height;
  if (object) {
    JD_EndUndoEvent(cb);
  } else {
    gSDK->AlertMessage(Text(kNothingMade));
    Discard(walk);
  }
}
