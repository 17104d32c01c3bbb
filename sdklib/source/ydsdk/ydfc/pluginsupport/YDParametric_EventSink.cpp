/*
 * Turns the messages sent to a parametric object into calls on separate handlers. Event sets the
 * current object and runs one-time initialisation, then Dispatch picks the handler by action code.
 * Some handlers' answers are returned as they are, some are translated into the host's codes, and
 * others travel back inside the message while the return value is 0.
 */
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

#include <cstring>
#include <utility>

namespace YDFC::ExtensionSupport {

using namespace Yardlow::Extension;

namespace {
// A few codes carry their values at fixed offsets of a plain message; the
// dispatcher reads them there without a cast.
template <class T>
T ReadAt(const ParametricMessage* message, size_t offset) {
  // Copying the bytes avoids reading through a pointer of the wrong type or alignment. T has to be
  // a plain, trivially copyable type.
  T value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(message) + offset, sizeof value);
  return value;
}
template <class T>
void WriteAt(ParametricMessage* message, size_t offset, T value) {
  std::memcpy(reinterpret_cast<uint8_t*>(message) + offset, &value, sizeof value);
}
}  // namespace

YDParametric_EventSink::YDParametric_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {}

int32_t YDParametric_EventSink::Event(ParametricMessage* message) {
  // Each level of a nested event keeps its own object.
  KDObjectHandle saved = fCurrentObject;
  fCurrentObject = message->fObject;
  // The current object is set before this test, so OnInit can already use the object of the first
  // event.
  if (!fFirstEventSeen) {
    OnInit();
    fFirstEventSeen = true;
  }
  int32_t answer = Dispatch(message);
  fCurrentObject = saved;
  return answer;
}

int32_t YDParametric_EventSink::Dispatch(ParametricMessage* message) {
  // The action code decides which message class is expected. Where a case casts the message and
  // the cast fails, the handler is skipped and the answer is 0.
  switch (message->fAction) {
    case kParametricRecalculate:
      return OnRecalculate();
    case kParametricPreferences:
      return OnPreferences();
    case kParametricInitXProperties: {
      auto* m = dynamic_cast<ParametricInitXPropsMessage*>(message);
      return m ? OnInitProperties(m->fID) : 0;
    }
    case kParametricSpecialEdit: {
      auto* m = dynamic_cast<ParametricSpecialEditMessage*>(message);
      // The ID is stored before the handler runs because OnSpecialEdit receives only the output
      // address. A failed cast stores 0, so the ID of an earlier edit does not linger.
      fSpecialEditID = m ? m->fEditID : 0;
      return m ? OnSpecialEdit(&m->fOutValue) : 0;
    }
    case kParametricUIButtonHit: {
      auto* m = dynamic_cast<ParametricUIButtonHitMessage*>(message);
      return m ? OnButtonHit(m->fButtonID) : 0;
    }
    // These codes share one handler, which gets the whole message and has to tell them apart by
    // fAction.
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 50:
      return OnObjectEvent(message);
    case kParametricWidgetPrep: {
      auto* m = dynamic_cast<OnObjectWidgetPrepCall*>(message);
      if (!m || !m->fWidgetProvider) return 0;
      // The handler answers yes or no, and only yes is reported as kParametricHandled.
      return OnWidgetPrep(m->fWidgetProvider) ? kParametricHandled : 0;
    }
    case kParametricObjectCommand: {
      auto* m = dynamic_cast<ObjectCommand*>(message);
      if (!m) return 0;
      if (m->fCommandType != 1) return OnOtherEvent(message);
      int32_t answer = OnObjectCommand(m->fCommand);
      // The not-handled code must be tested first, as it passes the message on to OnOtherEvent. Of
      // the rest, 0 means success and becomes kParametricHandled, while another value is answered
      // as 0.
      if (answer == kParametricNotHandled) return OnOtherEvent(message);
      return answer == 0 ? kParametricHandled : 0;
    }
    case kParametricGetToolName: {
      auto* m = dynamic_cast<ParametricGetToolNameMessage*>(message);
      if (!m) return 0;
      m->fName = GetToolName();
      // An empty name counts as no answer, so the message is reported as handled only when there
      // is a name to show.
      return m->fName.IsEmpty() ? 0 : kParametricHandled;
    }
    case kParametricObjectStateChange: {
      auto* m = dynamic_cast<ObjectState*>(message);
      return m ? OnObjectStateChanged(m) : 0;
    }
    case kParametricContextMenu45: {
      auto* m = dynamic_cast<ObjectContextMenuEvent*>(message);
      if (m && m->fContextMenu) OnContextMenu45(m->fContextMenu);
      return 0;
    }
    case kParametricContextMenu46: {
      if (auto* m = dynamic_cast<ObjectContextMenuEvent*>(message)) OnContextMenu46(m);
      return 0;
    }
    case kParametricEyeDropper48: {
      // Codes 48 and 51 use the same message class, but 48 hands over its first value and 51 its
      // second.
      if (auto* m = dynamic_cast<ParametricEyeDropperMessage*>(message)) OnEyeDropper48(m->fFirst);
      return 0;
    }
    case kParametricQueryValue:
      // The 32-bit input is read from bytes 24 to 27 and the 64-bit result is written to bytes 40
      // to 47, so the message must be at least 48 bytes long. No cast checks the message class
      // here.
      WriteAt<int64_t>(message, 40, OnQueryValue(ReadAt<int32_t>(message, 24)));
      return 0;
    case kParametricEyeDropper51: {
      if (auto* m = dynamic_cast<ParametricEyeDropperMessage*>(message)) OnEyeDropper51(m->fSecond);
      return 0;
    }
    case kParametricQueryFlag52:
      WriteAt<bool>(message, 24, OnQueryFlag52());
      return 0;
    case kParametricSetInCurtainWall: {
      if (auto* m = dynamic_cast<ParametricSetObjectInCurtainWallMessage*>(message))
        OnSetInCurtainWall(m->fFirst, m->fSecond, &m->fValue, m->fFlags);
      return 0;
    }
    case kParametricQueryFlag58:
      WriteAt<bool>(message, 24, OnQueryFlag58());
      return 0;
    case kParametricEditStyle: {
      auto* m = dynamic_cast<ParametricEditPluginStyle*>(message);
      return m ? OnEditStyle(m->fValue) : 0;
    }
    case kParametricCreateStyle: {
      auto* m = dynamic_cast<ParametricCreatePluginStyle*>(message);
      return m ? OnCreateStyle(m->fValue) : 0;
    }
    case kParametricUpdateStyleObject: {
      auto* m = dynamic_cast<ParametricUpdatePluginStyleObject*>(message);
      return m ? OnUpdateStyleObject(m->fValue) : 0;
    }
    case kParametricStyleEvent63:
    case kParametricStyleEvent64:
    case kParametricStyleEvent72:
    case kParametricStyleEvent81:
    case kParametricStyleEvent82: {
      auto* m = dynamic_cast<ParametricStyleMessage*>(message);
      if (!m) return 0;
      // One cast serves all five codes, and this inner switch separates them again. A code added
      // to the outer labels needs its own inner case too, or it falls into the default and reaches
      // OnStyleEvent82.
      switch (message->fAction) {
        case kParametricStyleEvent63:
          return OnStyleEvent63(m->fValue);
        case kParametricStyleEvent64:
          return OnStyleEvent64(m->fValue);
        case kParametricStyleEvent72:
          return OnStyleEvent72(m->fValue);
        case kParametricStyleEvent81:
          return OnStyleEvent81(m->fValue);
        default:
          return OnStyleEvent82(m->fValue);
      }
    }
    case kParametricStyleWidgetChosen: {
      auto* m = dynamic_cast<ParametricStyleWidgetChosen*>(message);
      return m ? OnStyleWidgetChosen(m->fWidgetID) : 0;
    }
    case kParametricGetStyleFolder: {
      auto* m = dynamic_cast<ParametricGetStyleFolder*>(message);
      if (!m) return 0;
      // Success is 0 and failure is -1 here, unlike the cases that report success as
      // kParametricHandled.
      return GetStyleFolder(m->fFolder) ? 0 : -1;
    }
    case kParametricEvent69:
      return OnEvent69(message);
    case kParametricStyleWidgetPrep: {
      auto* m = dynamic_cast<OnObjectStyleWidgetPrepCall*>(message);
      if (!m || !m->fWidgetProvider) return 0;
      return OnStyleWidgetPrep(m->fWidgetProvider, m->fFlag) ? kParametricHandled : 0;
    }
    case kParametricUsesLayerCutPlane: {
      if (auto* m = dynamic_cast<ParametricGetUsingLayerCutPlane*>(message)) m->fUses = UsesLayerCutPlane();
      return 0;
    }
    case kParametricAllowWorksheetEdit: {
      // Two results go back in the message: the returned flag, and whatever the handler stores
      // through the address of fValue.
      if (auto* m = dynamic_cast<ParametricAllowWorksheetEdit*>(message)) m->fAllow = AllowWorksheetEdit(&m->fValue);
      return 0;
    }
    case kParametricGetCatalogPath: {
      auto* m = dynamic_cast<ParametricGetCatalogPath*>(message);
      return m ? GetCatalogPath(&m->fFirst, &m->fSecond) : 0;
    }
    case kParametricValidateReplaceStyle: {
      auto* m = dynamic_cast<ParametricValidateReplacePluginStyle*>(message);
      return m ? OnValidateReplaceStyle(m->fValue) : 0;
    }
    case kParametricCanEditAttribute: {
      if (auto* m = dynamic_cast<ParametricCanEditAttrMessage*>(message)) OnCanEditAttribute(m);
      return 0;
    }
    case kParametricGetGlazingArea: {
      if (auto* m = dynamic_cast<ParametricGetGlazingArea*>(message)) OnGetGlazingArea(m);
      return 0;
    }
    default:
      return OnOtherEvent(message);
  }
}

int32_t YDParametric_EventSink::OnSpecialEdit(int32_t* outValue) {
  // The default answer is narrowed to a few codes. -11 and -5 pass through, -4 and 0 both become
  // 0, and in these cases *outValue is cleared. Another answer, say 3, returns -5 and leaves
  // *outValue untouched.
  int32_t answer = OnSpecialEditDefault();
  switch (answer) {
    case -11:
    case -5:
      *outValue = 0;
      return answer;
    case -4:
    case 0:
      *outValue = 0;
      return 0;
    default:
      return -5;
  }
}

}  // namespace YDFC::ExtensionSupport
