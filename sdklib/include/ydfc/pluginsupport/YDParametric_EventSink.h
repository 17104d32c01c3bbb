// The base of every parametric object's event sink: one host message per
// event, turned into a call of one handler and the integer the host receives.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace YDFC::ExtensionSupport {

// Action codes of the parametric messages the dispatcher knows.
enum ParametricAction : int32_t {
  kParametricRecalculate = 3,
  kParametricPreferences = 4,
  kParametricInitXProperties = 5,
  kParametricSpecialEdit = 7,
  kParametricUIButtonHit = 35,
  kParametricWidgetPrep = 41,
  kParametricObjectCommand = 42,
  kParametricGetToolName = 43,
  kParametricObjectStateChange = 44,
  kParametricContextMenu45 = 45,
  kParametricContextMenu46 = 46,
  kParametricEyeDropper48 = 48,
  kParametricQueryValue = 49,
  kParametricEyeDropper51 = 51,
  kParametricQueryFlag52 = 52,
  kParametricSetInCurtainWall = 53,
  kParametricQueryFlag58 = 58,
  kParametricEditStyle = 60,
  kParametricCreateStyle = 61,
  kParametricUpdateStyleObject = 62,
  kParametricStyleEvent63 = 63,
  kParametricStyleEvent64 = 64,
  kParametricStyleWidgetChosen = 65,
  kParametricGetStyleFolder = 67,
  kParametricEvent69 = 69,
  kParametricStyleWidgetPrep = 70,
  kParametricUsesLayerCutPlane = 71,
  kParametricStyleEvent72 = 72,
  kParametricAllowWorksheetEdit = 73,
  kParametricGetCatalogPath = 74,
  kParametricValidateReplaceStyle = 75,
  kParametricStyleEvent81 = 81,
  kParametricStyleEvent82 = 82,
  kParametricCanEditAttribute = 83,
  kParametricGetGlazingArea = 84,
};

// Answers that cross to the host.
inline constexpr int32_t kParametricNotHandled = -3;
// None of the inline base handlers answers this; they give 0 or kParametricNotHandled. An override
// that wants to report it must return it explicitly, as 0 is a different answer.
inline constexpr int32_t kParametricHandled = -8;

// Handlers answer in their own types, such as bool, text or a 64-bit value, while Event has one
// int32 to return. A subclass that replaces Event also takes over what surrounds the handlers: the
// single OnInit call and the current object, which SetCurrentObject lets it store.
class YD_EXPORT_TYPE YDParametric_EventSink : public YCOMImpl<Yardlow::Extension::IParametricEventSink> {
 public:
  explicit YDParametric_EventSink(IYDUnknown* owner);
  ~YDParametric_EventSink() override = default;

  int32_t Event(Yardlow::Extension::ParametricMessage* message) override;

  // Runs once, before the first dispatched handler.
  virtual void OnInit() {}
  // Virtual functions take their table slots in declaration order, so removing this placeholder
  // would shift the ones after it for modules already built against the class.
  virtual void Reserved1() {}
  // No object is passed in; an override gets it from GetCurrentObject.
  virtual int32_t OnRecalculate() { return 0; }
  virtual int32_t OnPreferences() { return kParametricNotHandled; }
  virtual int32_t OnInitProperties(int32_t id) { return 0; }
  // Maps the default handler's answer: -11 and -5 pass with the out-value 0,
  // -4 and 0 give 0 with the out-value 0, anything else gives -5.
  virtual int32_t OnSpecialEdit(int32_t* outValue);
  // Override this one to keep the mapping done by OnSpecialEdit. An answer of -4 becomes 0 and -11
  // stays -11, but kParametricHandled (-8) and kParametricNotHandled (-3) both come out as -5. The
  // edit's id is not an argument; read it with GetSpecialEditID.
  virtual int32_t OnSpecialEditDefault() { return 0; }
  virtual int32_t OnButtonHit(int32_t buttonID) { return 0; }
  virtual bool OnWidgetPrep(void* widgetProvider) { return false; }
  virtual bool OnStyleWidgetPrep(void* widgetProvider, bool flag) { return false; }
  virtual int32_t OnObjectStateChanged(Yardlow::Extension::ObjectState* state) { return 0; }
  virtual int32_t OnObjectEvent(Yardlow::Extension::ParametricMessage* message) { return 0; }
  virtual int32_t OnEvent69(Yardlow::Extension::ParametricMessage* message) { return 0; }
  virtual TXString GetToolName() { return TXString(); }
  virtual void OnContextMenu45(void* menu) {}
  virtual void OnContextMenu46(Yardlow::Extension::ObjectContextMenuEvent* message) {}
  virtual void OnEyeDropper48(void* data) {}
  virtual void OnEyeDropper51(void* data) {}
  // The answer is 64 bits wide and cannot travel whole in the int32 that Event returns.
  virtual int64_t OnQueryValue(int32_t in) { return 0; }
  virtual bool OnQueryFlag52() { return false; }
  virtual void OnSetInCurtainWall(double first, double second, const Yardlow::Extension::CurtainWallValue* value,
                                  int32_t flags) {}
  virtual bool OnQueryFlag58() { return false; }
  virtual bool UsesLayerCutPlane() { return false; }
  // The one bool handler here whose base answers true, so refusing the edit takes an override.
  virtual bool AllowWorksheetEdit(const TXString* value) { return true; }
  // Returns nothing, so an override has to put any answer into the message; the same goes for
  // OnGetGlazingArea.
  virtual void OnCanEditAttribute(Yardlow::Extension::ParametricCanEditAttrMessage* message) {}
  virtual void OnGetGlazingArea(Yardlow::Extension::ParametricGetGlazingArea* message) {}
  // The base answers of the style handlers differ: creating, validating, updating, a chosen widget
  // and events 81 and 82 give -3, while editing and events 63, 64 and 72 give 0. An override that
  // declines should call its base rather than return a fixed number.
  virtual int32_t OnCreateStyle(int64_t value) { return kParametricNotHandled; }
  virtual int32_t OnStyleEvent63(int64_t value) { return 0; }
  virtual int32_t OnValidateReplaceStyle(int64_t value) { return kParametricNotHandled; }
  virtual int32_t OnEditStyle(int64_t value) { return 0; }
  virtual int32_t OnUpdateStyleObject(int64_t value) { return kParametricNotHandled; }
  virtual int32_t OnStyleEvent64(int64_t value) { return 0; }
  virtual int32_t OnStyleWidgetChosen(int32_t widgetID) { return kParametricNotHandled; }
  virtual int32_t OnStyleEvent72(int64_t value) { return 0; }
  virtual int32_t OnStyleEvent81(int64_t value) { return kParametricNotHandled; }
  virtual int32_t OnStyleEvent82(int64_t value) { return kParametricNotHandled; }
  virtual bool GetStyleFolder(TXString& folder) { return false; }
  // The base leaves both pointers unwritten, so look at the answer before reading them.
  virtual int32_t GetCatalogPath(void** first, void** second) { return kParametricNotHandled; }
  // Object commands of type 1; -3 hands the message on to OnOtherEvent.
  virtual int32_t OnObjectCommand(int64_t command) { return kParametricNotHandled; }
  // The base gives 0, so an object command that OnObjectCommand passes on with -3 gets 0 from here
  // unless a subclass overrides this.
  virtual int32_t OnOtherEvent(Yardlow::Extension::ParametricMessage* message) { return 0; }
  virtual void Reserved2() {}
  virtual void Reserved3() {}

  void SetUniversalName(const TXString& name) { fUniversalName = name; }

 protected:
  // Null until an object has been set.
  KDObjectHandle GetCurrentObject() const { return fCurrentObject; }
  // For a sink that replaces Event as a whole and keeps the object itself.
  void SetCurrentObject(KDObjectHandle object) { fCurrentObject = object; }
  const TXString& GetUniversalName() const { return fUniversalName; }
  int32_t GetSpecialEditID() const { return fSpecialEditID; }

 private:
  int32_t Dispatch(Yardlow::Extension::ParametricMessage* message);

  KDObjectHandle fCurrentObject = nullptr;
  TXString fUniversalName;
  // One flag per sink, not per object: OnInit does not run again when the same sink turns to
  // another object.
  bool fFirstEventSeen = false;
  int32_t fSpecialEditID = 0;
};

}  // namespace YDFC::ExtensionSupport
