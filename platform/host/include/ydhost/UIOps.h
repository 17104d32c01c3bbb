// Operations on the UI model by dialog and control ID, as the host's dialog
// routines, wide-interface operations and layout resources perform them. A
// call on a missing dialog or control is a violation and does nothing; a
// placement that cannot be made is an error of the layout, so that the host's
// check of the layout fails.
#pragma once

#include <string>

#include "ydhost/UI.h"

namespace ydhost::uiops {

// Layouts and controls.
YDHOST_API int32_t CreateLayout(UIModel& ui, const UIText& title, bool flag, const UIText& okText,
                                const UIText& cancelText, bool resizeWidth, bool resizeHeight);
// Creates a control of a kind; widthChars and heightLines as the creation
// routines pass them (0: the kind's default).
YDHOST_API UIControl* Create(UIModel& ui, int32_t dialog, int32_t control, UIControlKind kind,
                             const UIText& text = {}, int16_t widthChars = 0, int16_t heightLines = 0);
// The generic creation routine: kind 2 a colour button, 3 a slider (data is
// its value), 8 a marker pop-up; other kinds are kept as numbered generic
// controls.
YDHOST_API UIControl* CreateNumbered(UIModel& ui, int32_t dialog, int32_t control, int32_t kind, const UIText& text,
                                     intptr_t data);
YDHOST_API void AddTabPane(UIModel& ui, int32_t dialog, int32_t tabControl, int32_t group);
// A class chooser: a pull-down whose entries the plug-in may add first; a
// refresh appends every class of the document it does not list yet and
// answers how many entries it has.
YDHOST_API UIControl* CreateClassChooser(UIModel& ui, int32_t dialog, int32_t control, int16_t width);
YDHOST_API int32_t RefreshClassChooser(UIModel& ui, int32_t dialog, int32_t control);
YDHOST_API bool CheckLayout(UIModel& ui, int32_t dialog);

// Placement.
YDHOST_API bool SetFirstLayoutItem(UIModel& ui, int32_t dialog, int32_t control);
YDHOST_API bool SetFirstGroupItem(UIModel& ui, int32_t dialog, int32_t group, int32_t control);
YDHOST_API bool SetBelowItem(UIModel& ui, int32_t dialog, int32_t reference, int32_t control, int16_t indent,
                             int16_t spacing);
YDHOST_API bool SetRightItem(UIModel& ui, int32_t dialog, int32_t reference, int32_t control, int16_t indent,
                             int16_t spacing);
YDHOST_API bool AlignItemEdge(UIModel& ui, int32_t dialog, int32_t control, char edge, int16_t group, int16_t mode);
YDHOST_API bool OffsetItem(UIModel& ui, int32_t dialog, int32_t control, int32_t dx, int32_t dy);
YDHOST_API bool SetItemSize(UIModel& ui, int32_t dialog, int32_t control, int32_t width, int32_t height);
YDHOST_API bool GetItemRect(UIModel& ui, int32_t dialog, int32_t control, UIRect& rect);
YDHOST_API void SetEdgeBinding(UIModel& ui, int32_t dialog, int32_t control, bool left, bool right, bool top,
                               bool bottom);

// Texts and states.
YDHOST_API void SetItemText(UIModel& ui, int32_t dialog, int32_t control, const UIText& text);
YDHOST_API bool GetItemText(UIModel& ui, int32_t dialog, int32_t control, UIText& text);
YDHOST_API void SetHelpText(UIModel& ui, int32_t dialog, int32_t control, const UIText& text);
YDHOST_API void EnableItem(UIModel& ui, int32_t dialog, int32_t control, bool enable);
YDHOST_API void ShowItem(UIModel& ui, int32_t dialog, int32_t control, bool show);
YDHOST_API void SetBooleanItem(UIModel& ui, int32_t dialog, int32_t control, bool value);
YDHOST_API bool GetBooleanItem(UIModel& ui, int32_t dialog, int32_t control, bool& value);

// Edit fields.
YDHOST_API void SetEditInteger(UIModel& ui, int32_t dialog, int32_t control, int32_t value);
YDHOST_API bool GetEditInteger(UIModel& ui, int32_t dialog, int32_t control, int32_t& value);
YDHOST_API void SetEditReal(UIModel& ui, int32_t dialog, int32_t control, int32_t editKind, double value);
YDHOST_API bool GetEditReal(UIModel& ui, int32_t dialog, int32_t control, double& value);
YDHOST_API std::string FormatReal(double value);

// Choices of list boxes and pull-downs; indexes from 0, -1 none.
YDHOST_API void InsertChoice(UIModel& ui, int32_t dialog, int32_t control, const UIText& text, int16_t index);
YDHOST_API void DeleteChoice(UIModel& ui, int32_t dialog, int32_t control, int16_t index);
YDHOST_API void DeleteAllChoices(UIModel& ui, int32_t dialog, int32_t control);
YDHOST_API void SelectChoice(UIModel& ui, int32_t dialog, int32_t control, int16_t index, bool select);
YDHOST_API int16_t SelectedChoice(UIModel& ui, int32_t dialog, int32_t control);
YDHOST_API int16_t ChoiceIndex(UIModel& ui, int32_t dialog, int32_t control, const UIText& text);
YDHOST_API bool ChoiceText(UIModel& ui, int32_t dialog, int32_t control, int16_t index, UIText& text);
YDHOST_API int16_t ChoiceCount(UIModel& ui, int32_t dialog, int32_t control);

// Panes of tab and swap controls, by index.
YDHOST_API void SelectPane(UIModel& ui, int32_t dialog, int32_t control, int32_t pane);
YDHOST_API int32_t SelectedPane(UIModel& ui, int32_t dialog, int32_t control);

}  // namespace ydhost::uiops
