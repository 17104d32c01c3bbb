// Dialogs built from the plug-in's own layout resources.
#pragma once

#include <cstdint>

#include "YDTypes.h"

// Builds the dialog of layout resource number `layout` of this plug-in: the
// layout path of that number (DialogLayoutPath, which tells the host the
// plug-in's resource folder), built by the host. Answers the new dialog's ID; 0 when the
// host cannot build it, or when the path would not fit the 128 bytes the host
// takes (a shortened path would name another resource). The block is not used.
int32_t JD_CreateLayoutFromResource(CallBackBlock* block, int16_t layout);

// The keyboard focus of a dialog's items, over the wide interface. Like the
// numbered routines' stubs, each answers without a call when the host's
// call-back block is null (or there is no wide interface, outside an entry
// call): -1, false, or nothing done.
// The item that has the keyboard focus; 0 when none has it.
int32_t JD_GetFocusItem(CallBackBlock* block, int32_t dialog);
// Puts the keyboard focus on the item: false when it cannot take it (it is
// disabled or hidden, or no such item).
bool JD_FocusItem(CallBackBlock* block, int32_t dialog, int32_t item);
// Takes the keyboard focus away from the item; another item's focus stays.
void JD_DropItemFocus(CallBackBlock* block, int32_t dialog, int32_t item);
// The next selected entry at or after start of a multiple-selection list,
// -1 when there is none; index is left as it is without the host (callers
// preset -1).
void JD_GetNextSelectedChoiceIndex(CallBackBlock* block, int32_t dialog, int32_t item, int16_t start, int16_t* index);
// Brings a list browser up to date after a click changed its rows or check
// marks; nothing done outside an entry call.
void JD_UpdateListBrowser(int32_t dialog, int32_t control);
// Removes the entries from..to of a list or pull-down at once; false when
// the control has no such entries or outside an entry call.
bool JD_DeleteChoiceRange(CallBackBlock* block, int32_t dialog, int32_t item, int32_t from, int32_t to);
