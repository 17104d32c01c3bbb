// What the host's headless UI keeps beside its dialog model for the SDK's
// dialog classes: trees, searchable pull-down items, image and style texts of
// controls, the native windows of dialogs and self-drawn controls, and the
// drawing those controls do, recorded as display lists that a test reads.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Win32Window.h"
#include "ydhost/UI.h"
#include "ydhost/UISearchable.h"

namespace ydhost {

struct UITreeItem {
  int32_t id = -1;
  int32_t parent = -1;
  UIText text;
  std::vector<int32_t> children;
  int32_t checkState = 0;
  bool expanded = false;
  void* data = nullptr;
  std::map<int32_t, int64_t> values;  // pass-through values, by slot
};

// A tree control: items by ID, the root's children under item -1.
struct YDHOST_API UITree {
  std::map<int32_t, UITreeItem> items;
  std::vector<int32_t> roots;
  int32_t nextID = 1;
  int32_t selected = -1;
  bool option = false;
  void* reference = nullptr;
  int32_t partner = 0;
  // The item call-backs the plug-in handed over with request -32002.
  UIText handlerText;
  uint8_t (*itemCallback)(int32_t, int32_t, int32_t) = nullptr;
  void (*itemNotify)(int32_t, int32_t, int32_t) = nullptr;

  std::vector<int32_t>* ChildrenOf(int32_t item);
  // Inserts under parent after the sibling `after` (-1: first); the new ID.
  int32_t Insert(const UIText& text, int32_t parent, int32_t after);
  void Remove(int32_t item);
  void Clear();
};



// One operation a self-drawn control performed on its drawing context, with
// its values; Line() gives it as one text line.
struct YDHOST_API UIDrawCommand {
  std::string op;
  std::vector<int32_t> values;
  std::vector<double> reals;
  UIText text;
  std::string Line() const;
};

struct YDHOST_API UIDisplayList {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<UIDrawCommand> commands;
  // Every line, each ending with a line feed.
  std::string Text() const;
};

// The measured width of a text in the recorded drawing: 6 pixels a unit for
// each 10 pixels of font size.
YDHOST_API int32_t MeasureDrawnText(const UIText& text, int32_t pixelSize);

// What a drawing interface of the host recorded (null for another object),
// and the bytes a host image was loaded from (null when it holds none).
YDHOST_API const UIDisplayList* DrawnListOf(IYDUnknown* drawing);
YDHOST_API const std::vector<uint8_t>* LoadedImageBytesOf(IYDUnknown* image);

class YDHOST_API UIExtra {
 public:
  explicit UIExtra(Host& host) : fHost(host) {}
  ~UIExtra();
  static UIExtra& Of(Host& host);

  using Key = std::pair<int32_t, int32_t>;
  // The tree of a control, made on first use.
  UITree& Tree(int32_t dialog, int32_t control) { return fTrees[Key(dialog, control)]; }
  bool HasTree(int32_t dialog, int32_t control) const { return fTrees.count(Key(dialog, control)) != 0; }
  std::vector<UISearchableItem>& Searchable(int32_t dialog, int32_t control) {
    return fSearchable[Key(dialog, control)];
  }
  std::map<int32_t, UIText>& Texts(int32_t dialog, int32_t control) { return fTexts[Key(dialog, control)]; }

  // Native windows: the dialog's window, made on first use, with one child
  // window per self-drawn control of the dialog.
  HWND DialogWindow(int32_t dialog);
  HWND ControlWindow(int32_t dialog, int32_t control);

  // The display list of the last paint of a window, or null.
  const UIDisplayList* Drawing(HWND window) const;
  UIDisplayList& DrawingFor(HWND window);
  // Offscreen images in the order they were made.
  std::vector<std::shared_ptr<UIDisplayList>>& Offscreen() { return fOffscreen; }
  // Cursor images set over controls, in order.
  std::vector<UIText>& Cursors() { return fCursors; }

  // Calls the item call-backs of a tree as the host does when the user
  // works on an item; false when the tree has none.
  bool CallTreeItemCallback(int32_t dialog, int32_t control, int32_t item, bool& answer);
  bool CallTreeItemNotify(int32_t dialog, int32_t control, int32_t item);

 private:
  Host& fHost;
  std::map<Key, UITree> fTrees;
  std::map<Key, std::vector<UISearchableItem>> fSearchable;
  std::map<Key, std::map<int32_t, UIText>> fTexts;
  std::map<int32_t, HWND> fDialogWindows;
  std::map<HWND, UIDisplayList> fDrawings;
  std::vector<std::shared_ptr<UIDisplayList>> fOffscreen;
  std::vector<UIText> fCursors;
};

}  // namespace ydhost
