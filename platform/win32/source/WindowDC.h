// The device-context record the window layer and the glyph layer share: a
// context names its window (or none for a memory context), and carries the
// mapping mode, the font and (memory contexts) the bitmap selected into it.
#pragma once

#include <set>

#include "Win32Window.h"

struct HDC__ {
  HWND window = nullptr;
  bool paint = false;
  bool memory = false;
  int mapMode = 1;  // MM_TEXT
  void* font = nullptr;
  void* bitmap = nullptr;  // memory contexts: the bitmap selected (the stock one at first)
};

namespace ydwin32::detail {
// Every live context, of windows and memory alike.
std::set<HDC>& LiveContexts();
}  // namespace ydwin32::detail
