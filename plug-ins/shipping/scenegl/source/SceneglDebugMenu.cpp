/*
 * Runs a small text console in a dialog: the menu command creates an event sink, whose DoInterface
 * builds the dialog and hands its events to ConsoleDialogEvent. The set-up event fills the box
 * with the engine's help; later, each change that leaves the text ending in a line break sends the
 * last line to the engine's Debug. The box itself is the only store of the session, so each answer
 * is written back together with the text before it.
 */
#include "SceneglDebugMenu.h"

#include <new>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "common/IYDGraphicsEngine.h"

namespace YDGraphicsMenu {

namespace {

using YDFC::ExtensionSupport::MenuDefinitionByName;

const MenuDefinitionByName kMenu{static_cast<int16_t>(0x8001), 0, "SceneglDebugMenu", "title", "SceneglDebugMenu",
                                 "category", "SceneglDebugMenu", "help", 22, 0, 0, nullptr};

constexpr int32_t kSetUpEvent = -12605;
const char* const kNoEngine = "no active graphics engine\n";

Quorv::IGraphicsEngine* ActiveEngine()
{
    // Set to null first, so the result is defined even if the host reports success without storing
    // an engine.
    Quorv::IGraphicsEngine* engine = nullptr;
    if (!gSDK->GetHostVariable(Quorv::kActiveGraphicsEngineVariable, &engine))
        return nullptr;
    return engine;
}

// Replaces the whole content of the box, so a caller that wants to keep the session passes the old
// text as well.
void ShowText(int32_t dialog, const std::string& text)
{
    gSDK->SetControlText(dialog, kConsoleTextItem, TXString(text, kTXEncodingUTF8));
    gSDK->SetFocusOnControl(dialog, kConsoleTextItem);
    gSDK->AdjustEditText(dialog, kConsoleTextItem);
}

}  // namespace

// The command's texts come from the module's own string table.
SceneglDebugMenu::SceneglDebugMenu(CallBackBlock* block) : YDExtensionMenu(block, kMenu, nullptr, 0) {}

const TXString& SceneglDebugMenu::GetUniversalName()
{
    // Kept in a member because a reference is returned; it stays valid as long as this menu
    // object.
    fUniversalName = TXString("SceneglDebugMenu");
    return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* SceneglDebugMenu::CreateMenuEventSink(IYDUnknown* owner)
{
    return new (std::nothrow) SceneglDebugMenu_EventSink(owner);
}

// The result keeps the break it starts from: "help\nls\n" has 8 characters, the search runs back
// from index 6 and finds the feed at 4, giving "\nls\n".
std::string LastConsoleLine(const std::string& text)
{
    // Below two characters, size() - 2 would wrap around to a huge index.
    if (text.size() < 2)
        return text;
    const size_t from = text.size() - 2;
    const size_t lf = text.rfind('\n', from), cr = text.rfind('\r', from);
    size_t start = 0;
    // npos is the largest size_t, so a plain maximum of the two positions would pick a missing
    // break over a real one.
    if (lf != std::string::npos)
        start = lf;
    if (cr != std::string::npos && (lf == std::string::npos || cr > lf))
        start = cr;
    return text.substr(start);
}

void ConsoleDialogEvent(int32_t dialog, int32_t* itemCode, void* data, void* environment)
{
    (void)environment;
    if (itemCode == nullptr)
        return;
    if (*itemCode == kSetUpEvent) {
        Quorv::IGraphicsEngine* engine = ActiveEngine();
        ShowText(dialog, engine != nullptr ? "help\n" + engine->Debug("help", nullptr) + "\n" : kNoEngine);
        return;
    }
    const int32_t eventData = data != nullptr ? *static_cast<const int32_t*>(data) : 0;
    if (*itemCode != kConsoleTextItem || eventData != 0)
        return;
    TXString boxText;
    gSDK->GetControlText(dialog, kConsoleTextItem, boxText);
    const std::string text = boxText.GetStdString(kTXEncodingUTF8);
    // A line still being typed has no final break yet and is left alone.
    if (text.empty() || (text.back() != '\n' && text.back() != '\r'))
        return;
    Quorv::IGraphicsEngine* engine = ActiveEngine();
    if (engine == nullptr) {
        ShowText(dialog, kNoEngine);
        return;
    }
    const std::string answer = engine->Debug(LastConsoleLine(text), nullptr);
    ShowText(dialog, text + "\n" + answer + "\n");
}

void SceneglDebugMenu_EventSink::DoInterface()
{
    const TXString title = TXModuleStringResource("SceneglDebugMenu", "title", 2);
    const int32_t dialog = gSDK->CreateLayoutDialog(title, true, TXString("OK"), TXString("Cancel"), true, true);
    gSDK->CreateEditTextBox(dialog, kConsoleTextItem, TXString(""), 150, 30);
    gSDK->SetFirstLayoutItem(dialog, kConsoleTextItem);
    gSDK->SetControlEdgeBinding(dialog, kConsoleTextItem, true, true, true, true);
    gSDK->RunLayoutDialog(dialog, &ConsoleDialogEvent, nullptr, TXString(""), true);
}

}  // namespace YDGraphicsMenu
