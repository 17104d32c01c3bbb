// A drawing tool of a plug-in: the tool extension with its descriptive
// properties, and the tool event sink whose dispatcher turns each host
// message into one handler call with the provider that handler needs.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/pluginsupport/ToolProviders.h"

namespace YDFC::ExtensionSupport {

// Tool definition records: texts as named references (file and key) or as
// numeric ones (list and index). Of the eight flags, PickAndUpdate,
// NeedScreenPlane, Need3DProjection and NeedPerspective are on when 1, the
// other four when 0.
struct ToolDefinitionByName {
  int32_t toolType;
  // This is the name itself in both record kinds, not a file and key or a list and index, so
  // nothing has to be looked up for it.
  const char* parametricName;
  int32_t flags[8];  // PickAndUpdate, NeedScreenPlane, Need3DProjection, Use2DCursor, ConstrainCursor,
                     // NeedPerspective, ShowScreenHints, NeedsPlanarContext
  const char* messageFile;
  const char* messageKey;
  // From here to minCompatibleVersion, the fields are the same in both records and have getters of
  // their own in YDExtensionTool.
  int16_t waitMoveDistance;
  int16_t constraintFlags;
  int32_t barDisplay;
  int16_t minCompatibleVersion;
  const char* titleFile;
  const char* titleKey;
  const char* categoryFile;
  const char* categoryKey;
  const char* helpFile;
  const char* helpKey;
  int16_t versionCreated;
  int16_t versionModified;
  int16_t versionRetired;
  const char* overrideHelpID;
  const char* iconSpec;
  const char* cursorImageSpec;
};

struct ToolDefinitionByIndex {
  int32_t toolType;
  const char* parametricName;
  // Same order and polarity as in ToolDefinitionByName. A record with eight zeros therefore does
  // not mean "all off": Use2DCursor, ConstrainCursor, ShowScreenHints and NeedsPlanarContext
  // answer true, the other four false.
  int32_t flags[8];
  int16_t messageList;
  int16_t messageIndex;
  int16_t waitMoveDistance;
  int16_t constraintFlags;
  int32_t barDisplay;
  int16_t minCompatibleVersion;
  int16_t titleList;
  int16_t titleIndex;
  int16_t categoryList;
  int16_t categoryIndex;
  // Help has an index but no list field, unlike the message, the title and the category, which
  // have both.
  int16_t helpIndex;
  int16_t versionCreated;
  int16_t versionModified;
  int16_t versionRetired;
  const char* overrideHelpID;
  const char* iconSpec;
  const char* cursorImageSpec;
};

// The names the tool plug-ins give the two records.
using SToolDefinition = ToolDefinitionByIndex;
using SToolDefinitionKeyed = ToolDefinitionByName;

// Both record kinds end up in the same members, so the getters do not depend on which constructor
// ran. The text getters return references to members; a caller that needs the old text after a
// setter call must copy it first.
class YD_EXPORT_TYPE YDExtensionTool : public YCOMImmediateImpl<Yardlow::Extension::IExtensionTool> {
 public:
  YDExtensionTool(CallBackBlock* callBack, const ToolDefinitionByName& definition);
  YDExtensionTool(CallBackBlock* callBack, const ToolDefinitionByIndex& definition);
  ~YDExtensionTool() override;

  Yardlow::Extension::IEventSink* GetEventSink(const YDIID& iid) override;
  int32_t GetToolType() override { return fToolType; }
  const TXString& GetTitle() override { return fTitle; }
  const TXString& GetCategory() override { return fCategory; }
  const TXString& GetHelpText() override { return fHelpText; }
  const TXString& GetMessage() override { return fMessage; }
  const TXString& GetOverrideHelpID() override { return fOverrideHelpID; }
  const TXString& GetParametricName() override { return fParametricName; }
  // The flag getters compare with one exact number instead of testing for non-zero. A flag of 2
  // answers false in both groups, since it is neither 1 nor 0, so definitions should hold 0 or 1.
  bool GetPickAndUpdate() override { return fFlags[0] == 1; }
  bool GetNeedsScreenPlane() override { return fFlags[1] == 1; }
  bool GetNeeds3DProjection() override { return fFlags[2] == 1; }
  bool GetUse2DCursor() override { return fFlags[3] == 0; }
  bool GetConstrainCursor() override { return fFlags[4] == 0; }
  bool GetNeedsPerspective() override { return fFlags[5] == 1; }
  bool GetShowScreenHints() override { return fFlags[6] == 0; }
  bool GetNeedsPlanarContext() override { return fFlags[7] == 0; }
  // Builds a new text from the stored characters at each call and writes it into the caller's
  // object, where the getters above return a reference to a member.
  void GetIconSpec(TXString& out) override { out = TXString(fIconSpec); }
  void GetDefaultCursorImageSpec(TXString& out) override { out = TXString(fCursorImageSpec); }
  int16_t GetWaitMoveDistance() override { return fWaitMoveDistance; }
  int16_t GetConstraintFlags() override { return fConstraintFlags; }
  int32_t GetBarDisplay() override { return fBarDisplay; }
  int16_t GetMinCompatibleVersion() override { return fMinCompatibleVersion; }
  void GetVersionInfo(int16_t& created, int16_t& modified, int16_t& retired) override;

  void ReleaseSinks() override;
  // An empty text changes nothing; every call answers true.
  virtual bool SetTitle(const TXString& text);
  // Because an empty text also answers true, the answer does not tell whether the category
  // changed; compare GetCategory when that matters.
  virtual bool SetCategory(const TXString& text);
  virtual bool SetHelpText(const TXString& text);
  virtual bool SetMessage(const TXString& text);
  // Each tool must supply its own sink here. The extension has a single slot for it, fEventSink,
  // so it is built around one tool sink at a time.
  virtual Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) = 0;
  // A subclass whose sink goes by another identifier can widen this test; the base accepts one
  // identifier.
  virtual bool IsToolEventSinkIID(const YDIID& iid) { return iid == IID_IToolEventSink; }

 private:
  // Takes the fields that both records hold in the same form. The message, title, category and
  // help texts are left out because they are named references in one record and numeric ones in
  // the other, so each constructor has to deal with them itself.
  void CopyCommon(int32_t toolType, const char* parametricName, const int32_t flags[8], int16_t waitMove,
                  int16_t constraint, int32_t bar, int16_t minVersion, int16_t created, int16_t modified,
                  int16_t retired, const char* overrideHelpID, const char* iconSpec, const char* cursorSpec);

  // The one member without an initializer and without a default constructor to fill it, so every
  // constructor has to set it.
  CallBackBlock* fCallBack;
  int32_t fToolType = 0;
  int32_t fFlags[8] = {};
  int16_t fWaitMoveDistance = 0;
  int16_t fConstraintFlags = 0;
  int32_t fBarDisplay = 0;
  int16_t fMinCompatibleVersion = 0;
  // This and fCursorImageSpec are kept as bare pointers and read again at each query, so the
  // characters must stay valid as long as the extension can be asked. The texts below are TXString
  // objects instead.
  const char* fIconSpec = nullptr;
  const char* fCursorImageSpec = nullptr;
  int16_t fVersions[3] = {};
  TXString fTitle;
  TXString fCategory;
  TXString fHelpText;
  TXString fMessage;
  TXString fOverrideHelpID;
  TXString fParametricName;
  Yardlow::Extension::IToolEventSink* fEventSink = nullptr;
};

// Action codes of the tool messages the dispatcher names.
enum ToolAction : int32_t {
  kToolSetup = 3,
  kToolSetDown = 4,
  kToolModeChanged = 7,
  kToolEvent8 = 8,
  kToolEvent9 = 9,
  kToolEvent10 = 10,
  kToolPointClicked = 100,
  kToolEvent101 = 101,
  kToolEvent102 = 102,
  kToolDraw = 103,
  kToolComplete = 104,
  kToolGetStatus = 105,
  kToolPointRemoved = 106,
  kToolEvent107 = 107,
  kToolInitProperties = 108,
  kToolEvent109 = 109,
  // One code faces seven OnCustomBarEvent handlers in the sink, so the action code alone cannot
  // select the handler.
  kToolCustomBarEvent = 113,
  kToolInitByObject = 116,
  kToolEvent117 = 117,
  kToolGetCursor = 121,
};

// A record of an int32 and an int16 handed to the host's tool routines.
struct ToolRecord {
  // With the usual alignment the short lies at offset 4 and the record takes 8 bytes, the last two
  // being padding.
  int32_t value = 0;
  int16_t shortValue = 0;
};

// A subclass reacts to a message by overriding its handler. Most handlers return nothing, so
// whatever they need beyond their arguments is reached through members: the current message, the
// mode bar provider and the stored result.
class YD_EXPORT_TYPE YDTool_EventSink : public YCOMImpl<Yardlow::Extension::IToolEventSink> {
 public:
  explicit YDTool_EventSink(IYDUnknown* owner);
  // Destroying the sink does not delete what fModeBarProvider and fCurrentMessage point to.
  ~YDTool_EventSink() override = default;

  int32_t Event(Yardlow::Extension::ToolMessage* message) override;

  // Like most handlers below, the base version just calls DoDefault. An override replaces that
  // call too, so a subclass that gives DoDefault a body must call it from its own handlers where
  // it still wants it.
  virtual void OnInitProperties(IToolPropertiesProvider* provider) { DoDefault(); }
  virtual void OnEvent109() { DoDefault(); }
  virtual void OnCustomBarEvent1() { DoDefault(); }
  virtual void OnCustomBarEvent2() { DoDefault(); }
  virtual void OnCustomBarEvent3() { DoDefault(); }
  virtual void OnCustomBarEvent4(const Yardlow::Extension::CustomBarEventRecord* record) { DoDefault(); }
  // itemData: the entered text (const TXString*).
  virtual void OnCustomBarEvent4Item(int16_t itemID, const void* itemData) { DoDefault(); }
  virtual void OnCustomBarEvent5(const Yardlow::Extension::CustomBarEventRecord* record) { DoDefault(); }
  virtual void OnCustomBarEvent5Id(int16_t itemID) { DoDefault(); }
  // False makes the host get -1.
  virtual bool OnSetup(bool restore, IToolModeBarInitProvider* provider);
  virtual void OnSetDown(bool restore, IToolModeBarInitProvider* provider) { DoDefault(); }
  virtual void OnEvent9() { DoDefault(); }
  virtual void OnEvent10() { DoDefault(); }
  virtual void OnInitByObject(KDObjectHandle object, IToolModeBarInitProvider* provider) { DoDefault(); }
  virtual void OnGetCursor(TXString& cursorSpec);
  virtual int32_t OnGetStatus(IToolStatusProvider* provider);
  virtual void OnEvent100() { DoDefault(); }
  virtual void OnPointRemoved(bool flag) { DoDefault(); }
  virtual void OnDraw(IToolDrawProvider* provider) { DoDefault(); }
  virtual void OnEvent101() { DoDefault(); }
  // The one handler declared pure here: a tool has to say what happens on completion, while the
  // others may stay as they are.
  virtual void OnComplete() = 0;
  // Group and choices count from 0.
  virtual void OnModeChanged(size_t group, size_t low, size_t high) { DoDefault(); }
  virtual void OnEvent8() { DoDefault(); }
  // The stored result is 2 before the call; true answers 8.
  virtual bool OnEvent102();
  virtual void OnEvent107() { DoDefault(); }
  // Does not call DoDefault, unlike the other empty-handed handlers around it, so a DoDefault
  // override sees nothing of this event.
  virtual void OnEvent117() {}
  virtual int32_t OnOtherEvent(Yardlow::Extension::ToolMessage* message);
  virtual bool OnUpdateModeBar(IToolModeBarProvider* provider, int32_t a, int32_t b) { return false; }
  // What the base handlers leave to the host; nothing here.
  virtual void DoDefault() {}

  // The way for a handler without a return value to read or leave a number. It is a member, so it
  // outlasts the handler that set it.
  int32_t GetResult() const { return fResult; }
  void SetResult(int32_t result) { fResult = result; }
  void SetUniversalName(const TXString& name) { fUniversalName = name; }
  // Shown after every event until it is changed.
  void SetToolMessage(const TXString& text) { fToolMessage = text; }
  // Null at first, and there is no public setter, so callers must allow for null.
  IToolModeBarProvider* GetModeBarProvider() const { return fModeBarProvider; }

  int32_t GetToolPointCount() const;
  void ClearToolPoints();
  // Index equal to the point count with currentIfLast: the cursor point.
  Math::YDPoint2D GetToolPoint2D(int32_t index, bool currentIfLast) const;
  // Same index rule as the 2D form. With two points, 0 and 1 name the points and 2 with
  // currentIfLast names the cursor point. The return value has no room for an error, so check the
  // index against GetToolPointCount first.
  Math::YDPoint3D GetToolPoint3D(int32_t index, bool currentIfLast) const;
  bool GetCurrentToolPoint2D(Math::YDPoint2D& out) const;
  bool GetCurrentToolPoint3D(Math::YDPoint3D& out) const;
  bool ToolPointQuery() const;
  // Keep the returned number: DeleteHotSpot takes it to remove the spot. It is 64 bits wide, so do
  // not store it in an int32.
  int64_t AddHotSpot(int16_t kind, const Math::YDPoint3D& location, const TXString& cursorSpec);
  int64_t AddHotSpot(int16_t kind, const Math::YDPoint3D& location, const TXString& cursorSpec, const TXString& tip);
  void DeleteHotSpot(int64_t id);
  int32_t QueryToolPoint3D(bool& flag, Math::YDPoint3D& point, int32_t value);
  int32_t SendToolRecord(int32_t a, const ToolRecord& record, int32_t b);
  int32_t ForwardToolCallA(int32_t a, int32_t b, void* c);
  int32_t ForwardToolCallB(int32_t a, int32_t b, void* c);
  int32_t UpdateModeBar(int32_t a, int32_t b);

 protected:
  // This is the message object itself, not a copy, and nothing here keeps it alive; a handler
  // should not hold the pointer after it returns.
  Yardlow::Extension::ToolMessage* GetCurrentMessage() const { return fCurrentMessage; }
  const TXString& GetUniversalName() const { return fUniversalName; }
  const TXString& GetToolMessageText() const { return fToolMessage; }

 private:
  // Private and not virtual, so a subclass that overrides Event cannot call it directly and
  // reaches the handlers by calling the base Event.
  int32_t Dispatch(Yardlow::Extension::ToolMessage* message);

  IToolModeBarProvider* fModeBarProvider = nullptr;
  Yardlow::Extension::ToolMessage* fCurrentMessage = nullptr;
  int32_t fResult = 0;
  TXString fUniversalName;
  TXString fToolMessage;
};

// The cursor the base OnGetCursor hands the host.
inline constexpr const char* kSmallCrosshairCursor = "Yardlow/Cursors/SmallCrosshair.png";

}  // namespace YDFC::ExtensionSupport
