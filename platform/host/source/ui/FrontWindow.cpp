// The host's front window: the native window of the dialog that runs on top
// (the last one started whose run has not ended), with one child window per
// control at the place the layout gave it, so that code showing a tool-tip
// under a control finds the control's window. Null while no dialog runs.
#include "HostRoutines.h"
#include "Win32Desktop.h"
#include "Win32Window.h"
#include "document/Routines.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"

namespace ydhost {
namespace {

void* GetFrontWindow() {
  Host* host = Host::Current();
  if (!host) return nullptr;
  UIModel& ui = UIModel::Of(*host);
  const auto& dialogs = ui.Dialogs();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    UIDialog& d = **it;
    if (d.state != UIDialogState::Running) continue;
    HWND window = UIExtra::Of(*host).DialogWindow(d.id);
    if (!window) return nullptr;
    for (const auto& c : d.controls) {
      if (GetDlgItem(window, c->id)) continue;
      const UIRect& r = c->rect;
      CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.Width(), r.Height(), window,
                      reinterpret_cast<HMENU>(intptr_t(c->id)), nullptr, nullptr);
    }
    return window;
  }
  return nullptr;
}

void InstallFrontWindow(Host& host) { YD_ROUTINE_SET(host, GetFrontWindow, GetFrontWindow); }

HostPart partFrontWindow("ui front window", &InstallFrontWindow);

// screen <width> <height>: the size of the one monitor (1920 by 1080 until
// a session sets it).
int CmdScreen(Session& s, const std::vector<std::string>& args) {
  int32_t width = 0, height = 0;
  if (args.size() != 2 || !ParseInteger(args[0], width) || !ParseInteger(args[1], height) || width <= 0 ||
      height <= 0 || width > 32767 || height > 32767) {
    s.Fail("usage: screen <width> <height>");
    return 1;
  }
  ydwin32::SetDesktopSize(width, height);
  s.out << "screen " << width << "x" << height << "\n";
  return 0;
}
SessionCommand screenCmd("screen", "screen <width> <height>  the size of the monitor", &CmdScreen);

}  // namespace
}  // namespace ydhost
