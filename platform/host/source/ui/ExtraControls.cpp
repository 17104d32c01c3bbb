// The wide-interface operations of the SDK's dialog classes on the host's UI
// model: three-state and mixed states, control data records, image and
// style buttons, password fields, enhanced pull-downs, list images, line
// pop-ups, class choices, pictures, thumbnails and image pop-ups, class and
// layer choosers, searchable pull-downs, trees, dialog timers and the
// extended alerts. Controls the model has no kind for are kept as the
// nearest kind (a chooser is a pull-down, a password field an edit field,
// a tree a generic control) with the rest beside them in UIExtra.
#include <algorithm>
#include <cstring>

#include "TaggedValueRecord.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/AttributeControls.h"
#include "ydhost/ShelfDialogRows.h"
#include "ydhost/UIExtra.h"
#include "ydhost/UIOps.h"

namespace ydhost {

namespace {

namespace Op = YDFC::SDKOps;

// Keys of the values kept on a control, by the slot that sets them.
constexpr int32_t kIndeterminate = 534;
// Comes from a shared header, unlike its neighbours. The keys in this block live in one values map
// per control, so a new one must differ from these and from the bare numbers the handlers below
// use directly.
constexpr int32_t kThreeState = kUIThreeStateKey;
constexpr int32_t kPushState = 547;
constexpr int32_t kStaticStyle = 1193;
constexpr int32_t kStaticColor = 1194;
constexpr int32_t kStaticFlag = 1195;
constexpr int32_t kStaticColorClass = 536;
constexpr int32_t kClassChoice = 1359;
constexpr int32_t kSliderFlag = 1196;
constexpr int32_t kSelectionStart = 584;
// The selection takes two entries, start and end, so the end needs a key of its own beside 584.
constexpr int32_t kSelectionEnd = 5841;
constexpr int32_t kTreeKind = 401;
constexpr int32_t kPictureKind = 374;
constexpr int32_t kCenteredText = 4361;

// Texts kept beside a control.
constexpr int32_t kTextImage = 1414;
constexpr int32_t kTextImageEx = 2028;
constexpr int32_t kTextButtonImage = 1416;
// Each list image takes two keys, the plain image at 200000 + 2 * index and the selected one right
// after it: index 3 uses 200006 and 200007. Choice images sit at 10000 + choice index, so int16_t
// choice indexes stay far below this range.
constexpr int32_t kTextFirstListImage = 200000;

// Request blocks and records arrive as untyped memory. Copying the bytes reads an int32_t at any
// offset without relying on alignment; the caller must know that offset + 4 bytes are there.
int32_t ReadInt(const void* p, size_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(p) + offset, sizeof v);
  return v;
}
void WriteInt(void* p, size_t offset, int32_t v) { std::memcpy(static_cast<uint8_t*>(p) + offset, &v, sizeof v); }

// Used as the position behind the last choice. The model takes 16-bit positions, so the size must
// fit in an int16_t.
int16_t Count(const std::vector<UIText>& v) { return int16_t(v.size()); }

}  // namespace

// ---- trees ----

std::vector<int32_t>* UITree::ChildrenOf(int32_t item) {
  // -1 stands for the tree's invisible top, so callers can treat the roots like the children of
  // any item. An unknown item gives null, which is different from a leaf's empty list.
  if (item == -1) return &roots;
  auto it = items.find(item);
  return it == items.end() ? nullptr : &it->second.children;
}

// Returns the new item's ID, or -1 when the parent is unknown, in which case nothing changes and
// no ID is used up.
int32_t UITree::Insert(const UIText& text, int32_t parent, int32_t after) {
  std::vector<int32_t>* siblings = ChildrenOf(parent);
  if (!siblings) return -1;
  UITreeItem item;
  item.id = nextID++;
  item.parent = parent;
  item.text = text;
  auto at = std::find(siblings->begin(), siblings->end(), after);
  // A known sibling puts the item right behind it, -1 puts it first, and an ID that is not among
  // the siblings puts it last. With siblings 4 and 7: after = 4 gives 4, new, 7; after = -1 gives
  // new, 4, 7; after = 9 gives 4, 7, new.
  siblings->insert(at == siblings->end() ? (after == -1 ? siblings->begin() : siblings->end()) : at + 1, item.id);
  items[item.id] = item;
  return item.id;
}

// Takes the whole subtree away, children before their parent. An unknown ID does nothing, and
// neither does -1, since the top is not an item; Clear empties a tree.
void UITree::Remove(int32_t item) {
  auto it = items.find(item);
  if (it == items.end()) return;
  // The loop runs over a copy, because each recursive call erases its child from the very list
  // being walked.
  for (int32_t child : std::vector<int32_t>(it->second.children)) Remove(child);
  // The item must leave its parent's list before items.erase below, since the parent is read from
  // the entry that the erase destroys.
  if (std::vector<int32_t>* siblings = ChildrenOf(it->second.parent))
    siblings->erase(std::remove(siblings->begin(), siblings->end(), item), siblings->end());
  // Checked at every level of the recursion, so a selection anywhere inside the removed subtree is
  // cleared too.
  if (selected == item) selected = -1;
  items.erase(item);
}

// nextID is left alone, so IDs handed out before a clear are not given to new items. The option,
// partner, reference and call-backs of the tree also stay.
void UITree::Clear() {
  items.clear();
  roots.clear();
  selected = -1;
}

// ---- the part state ----

UIExtra& UIExtra::Of(Host& host) {
  // slot is a reference into the host's part states, so the assignment below keeps the new object
  // there and later calls for the same host get the same one. The cast relies on nothing but a
  // UIExtra being stored under this key.
  auto& slot = host.PartState("ui extra");
  if (!slot) slot = std::make_shared<UIExtra>(host);
  return *static_cast<UIExtra*>(slot.get());
}

// Windows still listed when the state goes away are destroyed here, as no one else holds this
// list.
UIExtra::~UIExtra() {
  for (auto& [dialog, window] : fDialogWindows) DestroyWindow(window);
}

// The return value says whether the plug-in installed a call-back; its reply goes into answer,
// where any nonzero result counts as true. Without a call-back answer keeps what the caller put
// there.
bool UIExtra::CallTreeItemCallback(int32_t dialog, int32_t control, int32_t item, bool& answer) {
  UITree& tree = Tree(dialog, control);
  if (!tree.itemCallback) return false;
  answer = tree.itemCallback(dialog, control, item) != 0;
  return true;
}

const std::vector<UISearchableItem>& SearchableItems(Host& host, int32_t dialog, int32_t control) {
  return UIExtra::Of(host).Searchable(dialog, control);
}

// An item counts as a group only while some sub-item names it in extra1; a top-level item without
// sub-items is an ordinary choice. With "Doors" and a sub-item whose extra1 is "Doors", the first
// is a group. An index past the end gives false.
bool IsSearchableGroup(const std::vector<UISearchableItem>& items, size_t index) {
  if (index >= items.size() || items[index].subItem) return false;
  for (const UISearchableItem& i : items)
    if (i.subItem && i.extra1 == items[index].name) return true;
  return false;
}

// Returns the index of the first item whose shown text contains the typed text, or -1. Groups are
// passed over, so typing never lands on a heading. "wall" finds "Drywall"; an empty text is
// contained in every text and so finds the first item that is no group.
int32_t FindSearchableItem(const std::vector<UISearchableItem>& items, const UIText& typed) {
  // Only A to Z are folded; other letters, accented ones included, must match exactly. The text is
  // taken by value, so the item's own text stays as it is.
  auto lower = [](UIText t) {
    for (char16_t& ch : t)
      if (ch >= u'A' && ch <= u'Z') ch = char16_t(ch - u'A' + u'a');
    return t;
  };
  const UIText wanted = lower(typed);
  for (size_t i = 0; i < items.size(); ++i)
    if (!IsSearchableGroup(items, i) && lower(items[i].text).find(wanted) != UIText::npos) return int32_t(i);
  return -1;
}

// Like CallTreeItemCallback, but the plug-in's function gives no answer; the result only tells
// whether there was one to call.
bool UIExtra::CallTreeItemNotify(int32_t dialog, int32_t control, int32_t item) {
  UITree& tree = Tree(dialog, control);
  if (!tree.itemNotify) return false;
  tree.itemNotify(dialog, control, item);
  return true;
}

namespace {

// The handlers below capture no host and find it through Host::Current() on each call, so a
// current host must be set whenever one of them runs.
UIModel& ControlsUI() { return UIModel::Of(*Host::Current()); }
UIExtra& Extra() { return UIExtra::Of(*Host::Current()); }
UIControl* C(int32_t d, int32_t c) { return ControlsUI().Control(d, c); }

// Reports a violation when the control exists but has another kind, and returns null then too.
// Callers need only test for null and leave their out parameters alone in that case.
UIControl* OfKind(int32_t d, int32_t c, UIControlKind kind) {
  UIControl* x = C(d, c);
  if (x && x->kind != kind) {
    Host::Current()->Violation("control " + std::to_string(c) + " of dialog " + std::to_string(d) + " is a " +
                               UIKindName(x->kind) + ", not a " + UIKindName(kind));
    return nullptr;
  }
  return x;
}

// A tree control of the model; null (a violation) when the control is not one.
UITree* TreeOf(int32_t d, int32_t c) {
  UIControl* x = C(d, c);
  if (!x) return nullptr;
  // Both tests are needed: picture controls are Generic as well and differ from trees only in
  // genericKind (374 against 401).
  if (x->kind != UIControlKind::Generic || x->genericKind != kTreeKind) {
    Host::Current()->Violation("control " + std::to_string(c) + " of dialog " + std::to_string(d) +
                               " is no tree control");
    return nullptr;
  }
  return &Extra().Tree(d, c);
}

UITreeItem* TreeItem(int32_t d, int32_t c, int32_t item) {
  UITree* tree = TreeOf(d, c);
  if (!tree) return nullptr;
  auto it = tree->items.find(item);
  if (it == tree->items.end()) {
    Host::Current()->Violation("tree " + std::to_string(c) + " of dialog " + std::to_string(d) + " has no item " +
                               std::to_string(item));
    return nullptr;
  }
  return &it->second;
}

UIControl* Make(int32_t d, int32_t c, UIControlKind kind, const UIText& text = {}, int16_t width = 0,
                int16_t height = 0) {
  return uiops::Create(ControlsUI(), d, c, kind, text, width, height);
}

// Looks the key up instead of using operator[], so asking for a value that was never set does not
// create an entry for it.
int64_t Stored(const UIControl& x, int32_t key, int64_t dflt = 0) {
  auto it = x.values.find(key);
  return it == x.values.end() ? dflt : it->second;
}

// Holds the SelectChoice routine that was in the table before InstallControls replaced it. It is a
// namespace variable so that the replacement, which captures nothing, can still pass calls on.
YDFC::Routines::Info::SelectChoice::Fn gSelectChoice = nullptr;

// A layer chooser lists the document's layers as the user knows them: a
// sheet layer by its title (variable 162) when it has one, else by name.
void MakeLayerChooser(int32_t d, int32_t c, int16_t width) {
  UIControl* x = Make(d, c, UIControlKind::PullDown, {}, width);
  if (!x) return;
  Host& host = *Host::Current();
  // The layers are read once, while the chooser is made; nothing in this function adds a layer to
  // the chooser later.
  const Document& doc = host.Doc();
  // May be null when the table lacks the routine. The condition below tests it before the call,
  // and sheet layers then appear by name.
  auto variable = host.Routines().Get<YDFC::Routines::Info::GetObjectVariable>();
  for (ObjectId id : doc.ListOf(0, ListKind::Layers)) {
    const Object* layer = doc.Find(id);
    if (!layer) continue;
    UIText shown = layer->name;
    // Made afresh for every layer, so a title read for one sheet layer cannot carry over to the
    // next.
    TaggedValueRecord title;
    TXString text;
    if (layer->layer && layer->layer->layerType == 2 && variable &&
        variable(Document::HandleOf(id), 162, &title, false) && title.GetText(text) && !text.IsEmpty())
      shown = Text(text);
    // A layer with neither title nor name gets no entry, so a choice's index need not equal the
    // layer's place in the document's list.
    if (!shown.empty()) x->choices.push_back(shown);
  }
}

// Fills three tables of the host: the SDK handlers, the numbered requests and the routines. Most
// handlers follow one pattern: find the control, give up quietly or with 0, false or -1 when it is
// missing, then change the model or the UIExtra kept beside it.
void InstallControls(Host& host) {
  SDKHandlers& sdk = host.SDK();

  // The dialog.
  // A control that is disabled or hidden does not take the focus.
  auto focus = [](int32_t d, int32_t c) -> int32_t {
    UIDialog* dialog = ControlsUI().Live(d);
    // The control is looked up only after the dialog proved live.
    UIControl* x = dialog ? C(d, c) : nullptr;
    if (!x || !x->enabled || !x->visible) return 0;
    // The focus is a single value of the dialog, so giving it to one control takes it from the
    // other. A refused control returns earlier and leaves the old focus in place; a missing entry
    // means that no control has it.
    dialog->values[527] = c;
    return 1;
  };
  sdk.On<Op::SetControlFocus>(focus);
  sdk.On<Op::SetFocusOnItem>(focus);
  // Focusing a control this way selects its whole text, as the host's own
  // tab key does; SetControlFocus only moves the focus.
  sdk.On<Op::SetFocusOnControl>([](int32_t d, int32_t c) -> int32_t {
    UIDialog* dialog = ControlsUI().Live(d);
    UIControl* x = dialog ? C(d, c) : nullptr;
    if (!x) return 0;
    dialog->values[527] = c;
    x->values[kSelectionStart] = 0;
    // The end lies one past the last character: a text of 5 characters is selected as 0 to 5.
    x->values[kSelectionEnd] = int64_t(x->text.size());
    return 1;
  });
  // Request 3901: a dialog asks the host about one of its items (a block of
  // dialog id and item id); the dialog keeps the last item asked about.
  host.Requests()[3901] = [](void* in, void*) -> bool {
    if (!in) return false;
    // The block must hold at least two int32_t, 8 bytes, dialog first.
    int32_t ids[2];
    std::memcpy(ids, in, sizeof ids);
    UIDialog* dialog = ControlsUI().Live(ids[0]);
    // An unknown item fails before anything is stored, so the dialog keeps the last valid one.
    if (!dialog || !C(ids[0], ids[1])) return false;
    dialog->values[3901] = ids[1];
    return true;
  };
  // The item gives the focus up; no control has it afterwards. Another
  // item's focus stays.
  sdk.On<Op::DropControlFocus>([](int32_t d, int32_t c) {
    UIDialog* dialog = ControlsUI().Live(d);
    if (!dialog || !C(d, c)) return;
    auto it = dialog->values.find(527);
    if (it != dialog->values.end() && it->second == c) dialog->values.erase(it);
  });
  // No key is held while a scripted user works the dialogs.
  sdk.On<Op::GetKeyFlags>([](bool& a, bool& b, bool& c) { a = b = c = false; });
  sdk.On<Op::GetFocusedControl>([](int32_t d) -> int32_t {
    UIDialog* dialog = ControlsUI().Live(d);
    if (!dialog) return 0;
    auto it = dialog->values.find(527);
    // 0 is the answer both for no focus and for a dialog that is not live.
    return it == dialog->values.end() ? 0 : int32_t(it->second);
  });
  sdk.On<Op::AlignControlEdge>([](int32_t d, int32_t c, int16_t reference, int16_t mode) -> int32_t {
    return uiops::AlignItemEdge(ControlsUI(), d, c, 'R', reference, mode) ? 1 : 0;
  });
  sdk.On<Op::StartDialogTimer>([](int32_t d, int32_t interval, void*) -> int32_t {
    UIDialog* dialog = ControlsUI().Live(d);
    if (!dialog) return 0;
    // The entry itself is what marks the timer as running, so a dialog has one timer at most and
    // starting it again just replaces the interval.
    dialog->values[-1] = interval;
    return 1;
  });
  sdk.On<Op::StopDialogTimer>([](int32_t d, int32_t, int32_t) -> int32_t {
    UIDialog* dialog = ControlsUI().Find(d);
    if (!dialog) return 0;
    // erase returns how many entries went, so stopping a timer that was not running answers 0.
    return dialog->values.erase(-1) ? 1 : 0;
  });
  sdk.On<Op::AlertInformEx>([](const TXString& text, const TXString& advice, int32_t a, int32_t, int32_t) {
    // The model gets the kind, both texts and the first number, and its reply is returned as the
    // user's answer. The remaining arguments are not passed on.
    return ControlsUI().Alert(UIAlert{"inform", {Text(text), Text(advice)}, a});
  });
  sdk.On<Op::AlertQuestionEx>([](const TXString& text, const TXString& advice, int32_t a, int32_t, int32_t, bool,
                                 const TXString&, const TXString&, const TXString&) {
    return ControlsUI().Alert(UIAlert{"question", {Text(text), Text(advice)}, a});
  });
  sdk.On<Op::GetListBrowserColumnWidth>([](int32_t d, int32_t c, int16_t column, int16_t& width) {
    UIListBrowser* l = ControlsUI().List(d, c);
    // For a missing list or an invalid column, width keeps the caller's value.
    if (!l || !l->ValidColumn(column)) return false;
    width = l->columns[size_t(column)].width;
    return true;
  });

  // Shared states.
  sdk.On<Op::SetControlIndeterminate>([](int32_t d, int32_t c, bool on) {
    if (UIControl* x = C(d, c)) x->values[kIndeterminate] = on;
  });
  // A control showing the values of several objects that disagree (a colour
  // pop-up without one colour): kept with the indeterminate state.
  sdk.On<Op::SetDialogItemMixed>([](int32_t d, int32_t c, bool mixed) {
    if (UIControl* x = C(d, c)) x->values[kIndeterminate] = mixed;
  });
  sdk.On<Op::SetCheckBoxState>([](int32_t d, int32_t c, int32_t state) {
    UIControl* x = C(d, c);
    if (!x) return;
    // Only 1 turns the box on. A mixed state (2) leaves it off and is told apart by the number
    // stored on the next line.
    x->state = state == 1;
    x->values[kThreeState] = state;
  });
  // A mixed state shows until the box is turned on or set again.
  sdk.On<Op::GetCheckBoxState>([](int32_t d, int32_t c, int32_t& state) {
    UIControl* x = C(d, c);
    if (!x) return;
    // The on state wins over the stored number. After setting 2 the box is off with 2 stored, so 2
    // is read; once it is turned on, 1 is read. Off with any stored number other than 2 reads as
    // 0.
    state = x->state ? 1 : (Stored(*x, kThreeState) == 2 ? 2 : 0);
  });
  sdk.On<Op::EnableControl>([](int32_t d, int32_t c, bool enable) { uiops::EnableItem(ControlsUI(), d, c, enable); });
  sdk.On<Op::IsControlEnabled>([](int32_t d, int32_t c) {
    UIControl* x = C(d, c);
    return x && x->enabled;
  });
  sdk.On<Op::IsControlVisible>([](int32_t d, int32_t c) {
    UIControl* x = C(d, c);
    return x && x->visible;
  });
  // The focus moves as with SetControlFocus; the text's selection stays.
  sdk.On<Op::MoveFocusToControl>([](int32_t d, int32_t c) {
    UIDialog* dialog = ControlsUI().Live(d);
    UIControl* x = dialog ? C(d, c) : nullptr;
    if (x && x->enabled && x->visible) dialog->values[527] = c;
  });
  sdk.On<Op::SetControlHelpText>(
      [](int32_t d, int32_t c, const TXString& text) { uiops::SetHelpText(ControlsUI(), d, c, Text(text)); });
  // Control data records: a flag byte at 16 (1 slider, 0 static text) and the
  // value at 24.
  sdk.On<Op::GetControlData>([](int32_t d, int32_t c, void* record) {
    UIControl* x = C(d, c);
    if (!x || !record) return;
    // The control's own kind picks the source; the flag byte of the record is not looked at. A
    // control other than a slider gives 0 until a value was set. The record must reach at least to
    // byte 27.
    WriteInt(record, 24, x->kind == UIControlKind::Slider ? x->value : int32_t(Stored(*x, kStaticColorClass)));
  });
  sdk.On<Op::SetControlData>([](int32_t d, int32_t c, const void* record) -> int32_t {
    UIControl* x = C(d, c);
    if (!x || !record) return 0;
    // Reads the same place GetControlData writes, so a value set on a control comes back
    // unchanged.
    int32_t value = ReadInt(record, 24);
    if (x->kind == UIControlKind::Slider)
      x->value = value;
    else
      x->values[kStaticColorClass] = value;
    return 1;
  });

  // Buttons, check boxes, static texts, edit fields.
  sdk.On<Op::CreateImageButton>([](int32_t d, int32_t c, int32_t value, const TXString& image) {
    if (UIControl* x = Make(d, c, UIControlKind::PushButton)) {
      x->value = value;
      // Kept in UIExtra under the key that SetImageButtonImage also writes, so a later image
      // replaces this one.
      Extra().Texts(d, c)[kTextButtonImage] = Text(image);
    }
  });
  // A centred static text is a static text marked centred.
  sdk.On<Op::CreateCenteredStaticText>([](int32_t d, int32_t c, const TXString& text, int16_t w) {
    if (UIControl* x = Make(d, c, UIControlKind::StaticText, Text(text), w)) x->values[kCenteredText] = 1;
  });
  sdk.On<Op::SetImageButtonImage>([](int32_t d, int32_t c, const TXString& image) {
    if (C(d, c)) Extra().Texts(d, c)[kTextButtonImage] = Text(image);
  });
  sdk.On<Op::CreateStyleGroupButton>(
      [](int32_t d, int32_t c, const TXString& text) { Make(d, c, UIControlKind::PushButton, Text(text)); });
  sdk.On<Op::SetControlImage>([](int32_t d, int32_t c, const TXString& image) -> int32_t {
    if (!C(d, c)) return 0;
    Extra().Texts(d, c)[kTextImage] = Text(image);
    return 1;
  });
  sdk.On<Op::SetControlImageEx>([](int32_t d, int32_t c, const TXString& image) -> int32_t {
    if (!C(d, c)) return 0;
    // A different key from SetControlImage, so setting one of the two images does not overwrite
    // the other.
    Extra().Texts(d, c)[kTextImageEx] = Text(image);
    return 1;
  });
  sdk.On<Op::SetControlImageObject>([](int32_t d, int32_t c, IYDUnknown* image) {
    // The image object is neither kept nor used. The control only counts how often one was set.
    if (UIControl* x = C(d, c)) ++x->values[1528];
  });
  sdk.On<Op::SetPushButtonState>([](int32_t d, int32_t c, bool state) -> int32_t {
    UIControl* x = OfKind(d, c, UIControlKind::PushButton);
    if (!x) return 0;
    x->values[kPushState] = state;
    return 1;
  });
  sdk.On<Op::GetPushButtonState>([](int32_t d, int32_t c, bool& state) {
    // state is written only for a push button and reads false until a state has been set.
    if (UIControl* x = OfKind(d, c, UIControlKind::PushButton)) state = Stored(*x, kPushState) != 0;
  });
  sdk.On<Op::CreateCheckBox>(
      [](int32_t d, int32_t c, const TXString& text) { Make(d, c, UIControlKind::CheckBox, Text(text)); });
  sdk.On<Op::CreateThreeStateCheckBox>([](int32_t d, int32_t c, const TXString& text) {
    if (UIControl* x = Make(d, c, UIControlKind::CheckBox, Text(text))) x->values[400] = 1;
  });
  sdk.On<Op::SetStaticTextStyle>([](int32_t d, int32_t c, int16_t style) -> int32_t {
    UIControl* x = OfKind(d, c, UIControlKind::StaticText);
    if (!x) return 0;
    x->values[kStaticStyle] = style;
    return 1;
  });
  sdk.On<Op::SetStaticTextColor>([](int32_t d, int32_t c, uint8_t r, uint8_t g, uint8_t b) -> int32_t {
    UIControl* x = OfKind(d, c, UIControlKind::StaticText);
    if (!x) return 0;
    // Packs the colour as 0xRRGGBB, widened before shifting: 255, 128, 0 gives 0xFF8000, which is
    // 16744448.
    x->values[kStaticColor] = (int64_t(r) << 16) | (int64_t(g) << 8) | b;
    return 1;
  });
  // The fourth edge alignment of a control (alignment group, mode): the
  // right edge, as AlignControlEdge aligns it; the two values are kept
  // for tests.
  sdk.On<Op::Slot1234>([](int32_t d, int32_t c, int32_t first, int32_t second) -> int32_t {
    UIControl* x = C(d, c);
    if (!x) return 0;
    // Two keys, 1234 and -1234, keep both arguments apart. They are stored before the alignment is
    // tried, so they can be read even when it fails.
    x->values[1234] = first;
    x->values[-1234] = second;
    return uiops::AlignItemEdge(ControlsUI(), d, c, 'R', int16_t(first), int16_t(second)) ? 1 : 0;
  });
  sdk.On<Op::SetStaticTextStyleFlag>([](int32_t d, int32_t c, bool flag) -> int32_t {
    UIControl* x = OfKind(d, c, UIControlKind::StaticText);
    if (!x) return 0;
    x->values[kStaticFlag] = flag;
    // The flag is what makes a static text report its clicks.
    x->values[ydhost::kClickableValue] = flag ? 1 : 0;
    return 1;
  });
  sdk.On<Op::CreatePasswordField>([](int32_t d, int32_t c, int16_t width) {
    // To the model this is an ordinary edit field, so the text and selection handlers work on it;
    // the value 2090 is all that marks it as a password field.
    if (UIControl* x = Make(d, c, UIControlKind::EditText, {}, width)) x->values[2090] = 1;
  });
  sdk.On<Op::UpdateControlText>([](int32_t d, int32_t c) -> int32_t {
    UIControl* x = C(d, c);
    // Changes nothing in the model; the answer only says whether the control is an edit control.
    return x && x->IsEdit() ? 1 : 0;
  });
  sdk.On<Op::GetEditTextSelection>([](int32_t d, int32_t c, int32_t& start, int32_t& end) -> int32_t {
    UIControl* x = C(d, c);
    if (!x || !x->IsEdit()) return 0;
    // Without a stored selection the whole text counts as selected: a text of 5 characters answers
    // 0 and 5.
    start = int32_t(Stored(*x, kSelectionStart, 0));
    end = int32_t(Stored(*x, kSelectionEnd, int64_t(x->text.size())));
    return 1;
  });
  sdk.On<Op::SetEditTextSelection>([](int32_t d, int32_t c, int32_t start, int32_t end) -> int32_t {
    UIControl* x = C(d, c);
    if (!x || !x->IsEdit()) return 0;
    x->values[kSelectionStart] = start;
    x->values[kSelectionEnd] = end;
    return 1;
  });

  // Pull-downs and list boxes.
  sdk.On<Op::CreateEnhancedPullDownMenu>([](int32_t d, int32_t c, int16_t width, int32_t value) {
    if (UIControl* x = Make(d, c, UIControlKind::PullDown, {}, width)) x->values[371] = value;
  });
  sdk.On<Op::InsertChoiceWithImage>([](int32_t d, int32_t c, const TXString& text, const TXString& image) {
    UIControl* x = C(d, c);
    if (!x || !x->IsChoiceControl()) return;
    // The image key uses the size before the insertion, which is the index the new choice is about
    // to get: with 3 choices present it is 10003. Setting it after InsertChoice would tie the
    // image to the wrong entry.
    Extra().Texts(d, c)[10000 + int32_t(x->choices.size())] = Text(image);
    uiops::InsertChoice(ControlsUI(), d, c, Text(text), Count(x->choices));
  });
  // Entries from..to (clipped to the list) go at once; the images of the
  // entries after them move down with them.
  sdk.On<Op::DeleteChoiceRange>([](int32_t d, int32_t c, int32_t from, int32_t to) -> bool {
    UIControl* x = C(d, c);
    if (!x || !x->IsChoiceControl() || from < 0 || to < from || from >= int32_t(x->choices.size())) return false;
    // Worked out before any deletion, because the loops need the old size. With 6 entries, from =
    // 4 and to = 99 give last = 5 and gone = 2.
    const int32_t n = int32_t(x->choices.size()), last = std::min(to, n - 1), gone = last - from + 1;
    std::map<int32_t, UIText>& texts = Extra().Texts(d, c);
    // Each entry from the first deleted one on takes the image of the entry gone places later, or
    // loses its own when there is none. With 6 entries and 1 to 2 deleted, 10003 to 10005 move to
    // 10001 to 10003, and 10004 and 10005 are erased. Going upwards reads each image before it is
    // overwritten.
    for (int32_t i = from; i < n; ++i) {
      const auto moved = texts.find(10000 + i + gone);
      if (i + gone < n && moved != texts.end())
        texts[10000 + i] = moved->second;
      else
        texts.erase(10000 + i);
    }
    // From the highest index down, since deleting an entry shifts only those behind it and the
    // indexes still to go stay right.
    for (int32_t i = last; i >= from; --i) uiops::DeleteChoice(ControlsUI(), d, c, int16_t(i));
    return true;
  });
  sdk.On<Op::GetNextSelectedChoice>([](int32_t d, int32_t c, int16_t start, int16_t& index) {
    // Set first, so every early return below reports that nothing more is selected.
    index = -1;
    UIControl* x = C(d, c);
    if (!x || !x->IsChoiceControl()) return;
    // start itself counts, so a caller steps on with index + 1. With 2 and 5 selected, start 0
    // gives 2, start 3 gives 5 and start 6 gives -1.
    auto it = x->selection.lower_bound(start);
    if (it != x->selection.end()) index = *it;
  });

  // List images.
  sdk.On<Op::AddListBrowserImage>(
      [](int32_t d, int32_t c, const TXString& image, const TXString& selected) -> int32_t {
        // The failure value is -1, because 0 is the index of the first image.
        if (!ControlsUI().List(d, c)) return -1;
        auto& texts = Extra().Texts(d, c);
        // Takes the first index whose plain image key is free: the first image gets 0 (keys 200000
        // and 200001), the second 1 (200002 and 200003). Both keys are always written together, so
        // testing the even one is enough.
        int32_t index = 0;
        while (texts.count(kTextFirstListImage + 2 * index)) ++index;
        texts[kTextFirstListImage + 2 * index] = Text(image);
        texts[kTextFirstListImage + 2 * index + 1] = Text(selected);
        return index;
      });

  // Line pop-ups, class choices, slider flag, pictures.
  sdk.On<Op::GetLineAttributeChoice>([](int32_t d, int32_t c, int32_t& style, int16_t& weight) {
    if (UIControl* x = OfKind(d, c, UIControlKind::LineAttributePopup)) {
      style = x->lineStyle;
      weight = x->lineWeight;
    }
  });
  sdk.On<Op::GetLineAttributeValue>([](int32_t d, int32_t c, int32_t& value) {
    if (UIControl* x = OfKind(d, c, UIControlKind::LineAttributePopup)) {
      auto it = x->values.find(kLineAttributeValue);
      // This value is kept apart from the style and weight of the pop-up and reads as 0 while none
      // is stored.
      value = it == x->values.end() ? 0 : int32_t(it->second);
    }
  });
  sdk.On<Op::SetLineAttributeChoice>([](int32_t d, int32_t c, int32_t style, int16_t weight) {
    if (UIControl* x = OfKind(d, c, UIControlKind::LineAttributePopup)) {
      x->lineStyle = style;
      x->lineWeight = weight;
    }
  });
  sdk.On<Op::GetLineStyleChoice>([](int32_t d, int32_t c, int32_t& style) {
    if (UIControl* x = OfKind(d, c, UIControlKind::LineStylePopup)) style = x->lineStyle;
  });
  sdk.On<Op::SetLineStyleChoice>([](int32_t d, int32_t c, int32_t style) {
    if (UIControl* x = OfKind(d, c, UIControlKind::LineStylePopup)) x->lineStyle = style;
  });
  sdk.On<Op::ShowClassChoice>([](int32_t d, int32_t c) -> int32_t {
    UIControl* x = C(d, c);
    if (!x) return 0;
    x->values[1357] = 1;
    return 1;
  });
  sdk.On<Op::SelectClassChoice>([](int32_t d, int32_t c, bool select) {
    if (UIControl* x = C(d, c)) x->values[kClassChoice] = select;
  });
  sdk.On<Op::IsClassChoiceSelected>([](int32_t d, int32_t c) {
    UIControl* x = C(d, c);
    // A control whose class choice was never set counts as not selected, as does a missing
    // control.
    return x && Stored(*x, kClassChoice) != 0;
  });
  sdk.On<Op::SetSliderFlag>([](int32_t d, int32_t c, bool flag) -> int32_t {
    UIControl* x = OfKind(d, c, UIControlKind::Slider);
    if (!x) return 0;
    x->values[kSliderFlag] = flag;
    return 1;
  });
  sdk.On<Op::CreatePictureControl>([](int32_t d, int32_t c, int32_t width, int32_t height, void*) {
    if (UIControl* x = Make(d, c, UIControlKind::Generic)) {
      // This number keeps the tree handlers away, since TreeOf refuses a Generic control of any
      // other genericKind than a tree's.
      x->genericKind = kPictureKind;
      x->explicitWidth = width;
      x->explicitHeight = height;
    }
  });
  sdk.On<Op::CreatePictureControlFromImage>(
      [](int32_t d, int32_t c, int32_t width, int32_t height, const TXString& image) {
        if (UIControl* x = Make(d, c, UIControlKind::Generic)) {
          x->genericKind = kPictureKind;
          Extra().Texts(d, c)[kTextImage] = Text(image);
        }
      });

  // Thumbnail and image pop-ups.
  sdk.On<Op::CreateThumbnailPopup>([](int32_t d, int32_t c, int16_t value) {
    if (UIControl* x = Make(d, c, UIControlKind::ImagePopup)) x->values[1492] = value;
  });
  sdk.On<Op::RemoveAllImagePopupItems>([](int32_t d, int32_t c) -> int32_t {
    UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
    if (!x) return 0;
    x->imageItems.clear();
    // Items are numbered from 1 in this pop-up, so 0 means no selection. It must be reset with the
    // items, or it would name one that is gone.
    x->imageSelected = 0;
    return 1;
  });
  sdk.On<Op::InsertImagePopupResource>([](int32_t d, int32_t c, int32_t listID, int32_t index) -> int32_t {
    UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
    if (!x || index < 1) return 0;
    x->imageItems.push_back(index);
    // The new count is also the number of the item just added, as items go in at the end.
    return int32_t(x->imageItems.size());
  });
  sdk.On<Op::GetNumImagePopupItems>([](int32_t d, int32_t c) -> int32_t {
    UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
    return x ? int32_t(x->imageItems.size()) : 0;
  });
  sdk.On<Op::GetImagePopupSelection>([](int32_t d, int32_t c) -> int16_t {
    UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
    return x ? x->imageSelected : int16_t(0);
  });
  sdk.On<Op::SelectImagePopupItem>([](int32_t d, int32_t c, int16_t item) {
    UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
    // Valid items run from 1 to the count. Anything else, 0 included, is refused and the selection
    // stays.
    if (!x || item < 1 || item > int32_t(x->imageItems.size())) return false;
    x->imageSelected = item;
    return true;
  });
  sdk.On<Op::RemoveImagePopupItem>([](int32_t d, int32_t c, int16_t item) {
    UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
    if (!x || item < 1 || item > int32_t(x->imageItems.size())) return false;
    x->imageItems.erase(x->imageItems.begin() + (item - 1));
    // Keeps the selection on the same item. With item 4 selected, removing 2 makes it 3, removing
    // 4 clears it to 0 and removing 5 leaves it at 4.
    if (x->imageSelected >= item) x->imageSelected = int16_t(x->imageSelected == item ? 0 : x->imageSelected - 1);
    return true;
  });
  sdk.On<Op::FindImagePopupItem>([](int32_t d, int32_t c, int32_t value) -> int16_t {
    UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
    if (!x) return 0;
    auto it = std::find(x->imageItems.begin(), x->imageItems.end(), value);
    // Turns the position into an item number, so a match in the first place gives 1 and 0 is free
    // to mean not found. With equal values the first one is found.
    return it == x->imageItems.end() ? int16_t(0) : int16_t(it - x->imageItems.begin() + 1);
  });
  sdk.On<Op::GetImagePopupItemObject>([](int32_t d, int32_t c, int16_t item) -> int32_t {
    UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
    if (!x || item < 1 || item > int32_t(x->imageItems.size())) return 0;
    return x->imageItems[size_t(item - 1)];
  });

  // Class and layer choosers: pull-downs that list the document's classes
  // (when asked for their count) and layers (when made); the plug-in may
  // add entries of its own.
  sdk.On<Op::CreateClassPopup>(
      [](int32_t d, int32_t c, int16_t width) { uiops::CreateClassChooser(ControlsUI(), d, c, width); });
  // The three kinds share one function, so their lists do not differ.
  sdk.On<Op::CreateLayerPopupKind0>(MakeLayerChooser);
  sdk.On<Op::CreateLayerPopupKind1>(MakeLayerChooser);
  sdk.On<Op::CreateLayerPopupKind2>(MakeLayerChooser);
  sdk.On<Op::GetChoiceIndexByText>([](int32_t d, int32_t c, const TXString& text, int16_t& index) {
    index = uiops::ChoiceIndex(ControlsUI(), d, c, Text(text));
  });
  sdk.On<Op::GetChoiceText>([](int32_t d, int32_t c, int16_t index, TXString& out) {
    UIText t;
    // out is left alone when there is no choice at this index.
    if (uiops::ChoiceText(ControlsUI(), d, c, index, t)) SetText(out, t);
  });
  sdk.On<Op::AddChoiceWithImage>([](int32_t d, int32_t c, const TXString& text, const TXString&) {
    uiops::InsertChoice(ControlsUI(), d, c, Text(text), -1);
  });
  // A class chooser takes the document's classes it lacks first.
  sdk.On<Op::GetPopupChoiceCount>([](int32_t d, int32_t c) -> int32_t { return uiops::RefreshClassChooser(ControlsUI(), d, c); });

  // Searchable pull-downs: items with names beside the choices they show.
  sdk.On<Op::CreateSearchablePulldown>(
      [](int32_t d, int32_t c, int16_t width) { Make(d, c, UIControlKind::PullDown, {}, width); });
  // Keeps two lists in step: item i in UIExtra belongs to choice i of the control. The selection
  // handlers below turn an index of one list straight into the other, so anything that adds,
  // removes or reorders entries must do it in both.
  auto add = [](int32_t d, int32_t c, const UISearchableItem& item, bool first) -> int32_t {
    UIControl* x = OfKind(d, c, UIControlKind::PullDown);
    if (!x) return 0;
    auto& items = Extra().Searchable(d, c);
    size_t at = first ? 0 : items.size();
    // A sub-item goes after its group's items; without that group it stays
    // at the top level, at the end.
    if (item.subItem && !item.extra1.empty()) {
      // Only a top-level item can be the group, so a sub-item that happens to bear the same name
      // is not taken for it.
      auto group = std::find_if(items.begin(), items.end(), [&](const UISearchableItem& i) {
        return !i.subItem && i.name == item.extra1;
      });
      // Steps over the sub-items the group already has, so new ones keep the order in which they
      // were added. With A, a1 (of A), B, a new sub-item of A starts at 1, passes a1 and goes in
      // at 2, before B. The first argument has no say once a group is found.
      if (group != items.end()) {
        at = size_t(group - items.begin()) + 1;
        while (at < items.size() && items[at].subItem && items[at].extra1 == item.extra1) ++at;
      }
    }
    items.insert(items.begin() + std::ptrdiff_t(at), item);
    // Must use the same position as the insertion into items.
    uiops::InsertChoice(ControlsUI(), d, c, item.text, int16_t(at));
    return 1;
  };
  sdk.On<Op::AddSearchablePulldownItem>([add](int32_t d, int32_t c, const TXString& name, const TXString& text,
                                              const TXString& e1, const TXString& e2) {
    return add(d, c, UISearchableItem{Text(name), Text(text), Text(e1), Text(e2), 0}, false);
  });
  sdk.On<Op::InsertSearchablePulldownItem>([add](int32_t d, int32_t c, const TXString& name, const TXString& text,
                                                 const TXString& e1, const TXString& e2) {
    return add(d, c, UISearchableItem{Text(name), Text(text), Text(e1), Text(e2), 0}, true);
  });
  sdk.On<Op::AddSearchablePulldownItemEx>([add](int32_t d, int32_t c, const TXString& name, const TXString& text,
                                                const TXString& e1, const TXString& e2, int32_t value) {
    // The closing true makes this a sub-item, with e1 naming its group. The other two calls leave
    // it out, and their e1 is just kept with the item.
    return add(d, c, UISearchableItem{Text(name), Text(text), Text(e1), Text(e2), value, true}, false);
  });
  sdk.On<Op::ClearSearchablePulldown>([](int32_t d, int32_t c, bool) -> int32_t {
    if (!OfKind(d, c, UIControlKind::PullDown)) return 0;
    // Both lists are emptied together; clearing one alone would pair old names with new choices.
    Extra().Searchable(d, c).clear();
    uiops::DeleteAllChoices(ControlsUI(), d, c);
    return 1;
  });
  sdk.On<Op::GetSearchablePulldownSelection>([](TXString& out, int32_t d, int32_t c) {
    int16_t index = uiops::SelectedChoice(ControlsUI(), d, c);
    auto& items = Extra().Searchable(d, c);
    // The range check covers no selection as well as a choice without an item beside it; out then
    // keeps its text.
    if (index >= 0 && size_t(index) < items.size()) SetText(out, items[size_t(index)].name);
  });
  sdk.On<Op::SelectSearchablePulldownItem>([](int32_t d, int32_t c, const TXString& name) {
    auto& items = Extra().Searchable(d, c);
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].name == Text(name)) {
        // The item's index serves as the choice index. When several items share a name, the first
        // one is selected.
        uiops::SelectChoice(ControlsUI(), d, c, int16_t(i), true);
        return true;
      }
    return false;
  });
  sdk.On<Op::GetSearchablePulldownItemText>([](int32_t d, int32_t c, const TXString& name, TXString& out) -> int32_t {
    for (const auto& item : Extra().Searchable(d, c))
      if (item.name == Text(name)) {
        SetText(out, item.text);
        return 1;
      }
    return 0;
  });
  sdk.On<Op::SetSearchablePulldownItemText>([](int32_t d, int32_t c, const TXString& name, const TXString& text) {
    auto& items = Extra().Searchable(d, c);
    UIControl* x = OfKind(d, c, UIControlKind::PullDown);
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].name == Text(name)) {
        items[i].text = Text(text);
        // The choice holds its own copy of the text, so it has to be changed along with the item.
        if (x && i < x->choices.size()) x->choices[i] = Text(text);
        return 1;
      }
    return 0;
  });

  // Trees.
  sdk.On<Op::CreateTreeControl>([](int32_t d, int32_t c, int16_t width, int16_t height) {
    if (UIControl* x = Make(d, c, UIControlKind::Generic, {}, width, height)) {
      x->genericKind = kTreeKind;
      Extra().Tree(d, c);
    }
  });
  sdk.On<Op::SetTreeControlOption>([](int32_t d, int32_t c, bool flag) {
    UITree* t = TreeOf(d, c);
    if (t) t->option = flag;
    return t != nullptr;
  });
  sdk.On<Op::AttachTreeControlPartner>([](int32_t d, int32_t c, int32_t other) -> int32_t {
    UITree* t = TreeOf(d, c);
    // The partner must be a control of the same dialog.
    if (!t || !C(d, other)) return 0;
    t->partner = other;
    return 1;
  });
  sdk.On<Op::RemoveAllTreeControlItems>([](int32_t d, int32_t c) -> int32_t {
    UITree* t = TreeOf(d, c);
    if (!t) return 0;
    t->Clear();
    return 1;
  });
  sdk.On<Op::GetTreeControlSelectedItem>([](int32_t d, int32_t c, int32_t& item) {
    UITree* t = TreeOf(d, c);
    // With nothing selected, item keeps the caller's value.
    if (!t || t->selected == -1) return false;
    item = t->selected;
    return true;
  });
  sdk.On<Op::SetTreeControlReference>([](int32_t d, int32_t c, void* value) {
    UITree* t = TreeOf(d, c);
    if (t) t->reference = value;
    return t != nullptr;
  });
  sdk.On<Op::TransferTreeControlItem>(
      [](int32_t d, int32_t c, int32_t other, int32_t item, int32_t target, int32_t targetParent) {
        UITree* from = TreeOf(d, c);
        UITree* to = TreeOf(d, other);
        if (!from || !to || !from->items.count(item)) return;
        // The text is copied out first because Remove erases the item. Insert then makes a new
        // item with a new ID, so the old ID is no longer valid. Since the removal comes first,
        // this also works when both controls are the same tree.
        UIText text = from->items[item].text;
        from->Remove(item);
        to->Insert(text, targetParent, target);
      });
  sdk.On<Op::GetTreeControlItemParent>([](int32_t d, int32_t c, int32_t item, int32_t& parent) {
    UITree* t = TreeOf(d, c);
    if (!t || !t->items.count(item)) return false;
    // -1 for an item at the top level, the same value the other tree calls take for the top.
    parent = t->items[item].parent;
    return true;
  });
  sdk.On<Op::GetTreeControlChildCount>([](int32_t d, int32_t c, int32_t item) -> int32_t {
    UITree* t = TreeOf(d, c);
    std::vector<int32_t>* children = t ? t->ChildrenOf(item) : nullptr;
    // An item of -1 counts the top-level items. An unknown item gives -1, while a leaf gives 0.
    return children ? int32_t(children->size()) : -1;
  });
  sdk.On<Op::GetTreeControlChild>([](int32_t d, int32_t c, int32_t item, int32_t index) -> int32_t {
    UITree* t = TreeOf(d, c);
    std::vector<int32_t>* children = t ? t->ChildrenOf(item) : nullptr;
    // Children are counted from 0. -1 can mean no such child, no such item or no tree.
    if (!children || index < 0 || size_t(index) >= children->size()) return -1;
    return (*children)[size_t(index)];
  });
  sdk.On<Op::InsertTreeControlItem>(
      [](int32_t d, int32_t c, const TXString& text, int32_t parent, int32_t after) -> int32_t {
        UITree* t = TreeOf(d, c);
        return t ? t->Insert(Text(text), parent, after) : -1;
      });
  sdk.On<Op::RemoveTreeControlItem>([](int32_t d, int32_t c, int32_t item) {
    // The item's children go with it, and so does the selection if it was among them.
    if (UITree* t = TreeOf(d, c)) t->Remove(item);
  });
  sdk.On<Op::GetTreeControlItemText>([](int32_t d, int32_t c, int32_t item, TXString& out) {
    if (UITreeItem* i = TreeItem(d, c, item)) SetText(out, i->text);
  });
  sdk.On<Op::SetTreeControlItemText>([](int32_t d, int32_t c, int32_t item, const TXString& text) {
    if (UITreeItem* i = TreeItem(d, c, item)) i->text = Text(text);
  });
  sdk.On<Op::GetTreeControlItemCheckState>([](int32_t d, int32_t c, int32_t item, int32_t& state) {
    UITreeItem* i = TreeItem(d, c, item);
    if (!i) return false;
    state = i->checkState;
    return true;
  });
  sdk.On<Op::SetTreeControlItemCheckState>([](int32_t d, int32_t c, int32_t item, int32_t state) {
    if (UITreeItem* i = TreeItem(d, c, item)) i->checkState = state;
  });
  sdk.On<Op::ExpandTreeControlItem>([](int32_t d, int32_t c, int32_t item, bool expand) {
    if (UITreeItem* i = TreeItem(d, c, item)) i->expanded = expand;
  });
  sdk.On<Op::SelectTreeControlItem>([](int32_t d, int32_t c, int32_t item) {
    UITree* t = TreeOf(d, c);
    // -1 clears the selection. An ID the tree lacks is ignored without a violation, so selected
    // always names an existing item or none.
    if (t && (item == -1 || t->items.count(item))) t->selected = item;
  });
  sdk.On<Op::SetTreeControlItemData>([](int32_t d, int32_t c, int32_t item, void* data) {
    // Only the pointer is kept. Removing the item does not free what it points to, so that stays
    // with the plug-in.
    if (UITreeItem* i = TreeItem(d, c, item)) i->data = data;
  });
  sdk.On<Op::GetTreeControlItemData>([](int32_t d, int32_t c, int32_t item, void*& data) {
    if (UITreeItem* i = TreeItem(d, c, item)) data = i->data;
  });
  sdk.On<Op::Slot1656>([](int32_t d, int32_t c, int32_t item, bool flag) {
    if (UITreeItem* i = TreeItem(d, c, item)) i->values[1656] = flag;
  });
  sdk.On<Op::Slot1659>([](int32_t d, int32_t c, int32_t item, bool flag) {
    if (UITreeItem* i = TreeItem(d, c, item)) i->values[1659] = flag;
  });

  // Host requests about dialogs and trees.
  host.Requests()[521] = [&host](void* in, void* out) {
    if (!in || !out) return false;
    UIDialog* d = UIModel::Of(host).Live(ReadInt(in, 0));
    if (!d) return false;
    // Despite its name, out is an input here: it must point to a TXString, whose text becomes the
    // dialog's context.
    d->context = Text(*static_cast<const TXString*>(out));
    return true;
  };
  host.Requests()[4014] = [&host](void* in, void* out) {
    if (!in || !out) return false;
    UIDialog* d = UIModel::Of(host).Live(ReadInt(in, 0));
    if (!d) return false;
    // Here too out is read, and must point to a bool; only the dialog ID comes from the first
    // block.
    d->values[4014] = *static_cast<const bool*>(out);
    return true;
  };
  // The two item call-backs of a tree; the request block starts with the
  // dialog and control IDs, a text at 8 and the call-backs at 64 and 72.
  host.Requests()[-32002] = [&host](void* in, void*) {
    if (!in) return false;
    int32_t d = ReadInt(in, 0), c = ReadInt(in, 4);
    if (!UIModel::Of(host).Control(d, c)) return false;
    UITree& tree = UIExtra::Of(host).Tree(d, c);
    tree.handlerText = Text(*reinterpret_cast<const TXString*>(static_cast<uint8_t*>(in) + 8));
    // The pointers are copied as raw bytes into the typed members. A block with zeros there leaves
    // no call-back, and CallTreeItemCallback and CallTreeItemNotify then answer false. Each
    // request replaces both and the text.
    std::memcpy(&tree.itemCallback, static_cast<uint8_t*>(in) + 64, sizeof tree.itemCallback);
    std::memcpy(&tree.itemNotify, static_cast<uint8_t*>(in) + 72, sizeof tree.itemNotify);
    return true;
  };

  // Thumbnail pop-up items holding values, and removing them all.
  RoutineTable& r = host.Routines();
  // No item (-1) and select false takes every selection away, as list boxes
  // are cleared.
  gSelectChoice = reinterpret_cast<YDFC::Routines::Info::SelectChoice::Fn>(
      r.Find(YDFC::Routines::Info::SelectChoice::selector));
  // Must come after the lookup above. Were the order turned round, gSelectChoice would hold this
  // very function, and passing a call on would recurse without end.
  r.Set<YDFC::Routines::Info::SelectChoice>([](int32_t d, int32_t c, int16_t index, bool select) {
    if (index == -1 && !select) {
      UIControl* x = C(d, c);
      if (x && x->IsChoiceControl()) x->selection.clear();
      return;
    }
    // Everything else, including -1 with select true, goes to the earlier routine; without one the
    // call does nothing.
    if (gSelectChoice) gSelectChoice(d, c, index, select);
  });
  r.Set<YDFC::Routines::Info::Routine813>([](int32_t d, int32_t c, int32_t value) -> int32_t {
    UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
    if (!x) return 0;
    // Takes any value, whereas InsertImagePopupResource refuses those below 1. FindImagePopupItem
    // and GetImagePopupItemObject work on these values in the same way.
    x->imageItems.push_back(value);
    return int32_t(x->imageItems.size());
  });
  r.Set<YDFC::Routines::Info::Routine816>([](int32_t d, int32_t c) {
    UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
    if (!x) return false;
    x->imageItems.clear();
    x->imageSelected = 0;
    return true;
  });
}

// InstallControls has no other caller in this namespace, so this object is what brings all the
// handlers above into the host. The SelectChoice routine must already be in the table when it
// runs, or there is nothing to pass selections on to.
HostPart partExtraControls("ui extra controls", &InstallControls, 1);

}  // namespace

}  // namespace ydhost
