#pragma once
// The developer's debug menu command: a modal console on the host's active
// graphics engine. The dialog shows the console's help; each line the user
// ends in its text box goes to the engine's Debug and the answer is appended.

#include "TXString.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace YDGraphicsMenu {

class SceneglDebugMenu : public YDFC::ExtensionSupport::YDExtensionMenu {
public:
    explicit SceneglDebugMenu(CallBackBlock* block);
    ~SceneglDebugMenu() override = default;
    const TXString& GetUniversalName() override;
    int32_t GetFixedValue() override { return 1; }
    Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

private:
    TXString fUniversalName;
};

class SceneglDebugMenu_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
public:
    explicit SceneglDebugMenu_EventSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
    void DoInterface() override;
};

// The console dialog's event handler and its text rule, on their own for tests.
void ConsoleDialogEvent(int32_t dialog, int32_t* itemCode, void* data, void* environment);
// The last line of a box's text as the console takes it: from the later of
// the last line feed and the last carriage return before the final
// character (position 0 when there is none) to the end.
std::string LastConsoleLine(const std::string& text);

inline constexpr int32_t kConsoleTextItem = 3;

}  // namespace YDGraphicsMenu
