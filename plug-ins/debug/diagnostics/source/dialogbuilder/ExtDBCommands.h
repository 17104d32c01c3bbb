// The Dialog Builder's commands outside the drawing tools: the test-run tool
// "DBTestRun" (runs the layout as a dialog, imports and exports it), the menu
// "DBMenu" with its nine layout-wide items, and the two script-function
// libraries "YSDebugAPI" and "YSInternalAPI".
#pragma once

#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"

namespace DialogBuilder {

// Four different IDs, one each for the tool, the menu and the two function libraries. Reusing one
// for another extension would give two classes the same identity.
inline constexpr YDIID kDBTestRunClass = YDIID::FromString("{78528ED9-5A7C-4FA2-84BE-249DFDAB5A27}");
inline constexpr YDIID kDBMenuClass = YDIID::FromString("{6D55780D-8256-4D5B-8F42-126D6ECF662C}");
inline constexpr YDIID kYSDebugClass = YDIID::FromString("{ABBB734E-D16B-4FAF-99A8-5FFCF0138ABD}");
inline constexpr YDIID kYSInternalClass = YDIID::FromString("{E2DBEB34-B8BB-4B98-87BB-76779FFE1F1E}");

// Ties the mode bar to the library calls: OnSetup lays out the groups, and OnModeChanged receives
// their numbers back, so the two must be changed together.
class CToolTestRun_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  using YDTool_EventSink::YDTool_EventSink;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider*) override {}
  // The restore flag is not used: the bar is built the same way for either value.
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  // The low argument is the choice within the group, counted from 0; the high one is ignored.
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnComplete() override;

  int32_t GetRandomizerMode() const { return fRandomizerMode; }

 private:
  void ShowMessage() const;
  // Stays within 0 to 2, because OnModeChanged stores no other choice. A new sink starts again at
  // 0.
  int32_t fRandomizerMode = 0;
};

class CExtToolTestRun : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtToolTestRun(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fUniversalName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// DoInterface finds the item number and hands it to RunItem, which is static and uses no sink
// state, so an item can also be run by its number alone.
class CMenuDBMenu_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override;
  // Items 1 to 9; any other does nothing.
  static void RunItem(int32_t item);
};

class CExtMenuDBMenu : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuDBMenu(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fUniversalName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// Holds no state and leaves the argument table untouched, since the debug functions take no
// arguments and return no results.
class CExtYSDebugRoutines : public YDFC::ExtensionSupport::YDPluginLibraryRoutine {
 public:
  void Execute(int32_t index, YDFC::ExtensionSupport::YDPluginLibraryArgTable& table) override;
};

// The sink has to be created and cached before RegisterRoutines runs, because the routines are
// added to that sink.
class CExtYSDebug : public YDFC::ExtensionSupport::YDExtensionYSFunctions {
 public:
  explicit CExtYSDebug(CallBackBlock* block);
  // Returns a reference to the member, so it is valid only as long as this object lives.
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override;
  void RegisterRoutines() override;

 private:
  TXString fName;
};

}  // namespace DialogBuilder

namespace YSInternal {

// Reads the model point from argument 0 and writes arguments 1 and 2. An index outside its table
// returns early and writes neither.
class CExtYSInternalRoutines : public YDFC::ExtensionSupport::YDPluginLibraryRoutine {
 public:
  void Execute(int32_t index, YDFC::ExtensionSupport::YDPluginLibraryArgTable& table) override;
};

// Follows the same sequence as CExtYSDebug, with its own function table and its own routine
// object.
class CExtYSInternal : public YDFC::ExtensionSupport::YDExtensionYSFunctions {
 public:
  explicit CExtYSInternal(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override;
  void RegisterRoutines() override;

 private:
  TXString fName;
};

}  // namespace YSInternal
