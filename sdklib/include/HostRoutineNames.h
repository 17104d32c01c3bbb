// Numbered host routines under the names the outline, wall, hyperlink and
// offset code call them by: the same selectors and stubs, so the routine
// table keeps one stub per number.
#pragma once

#include "HostRoutines.h"

// Routine 189: a distance converted to whole screen pixels; false when the
// host offers no routine.
inline bool JD_WorldToPixels(CallBackBlock* block, double distance, int16_t* pixels) {
  return JD_Routine189(block, distance, pixels);
}
// Routine 218: a rounded rectangle's horizontal and vertical corner
// diameters.
inline void JD_GetRoundRectDiameters(CallBackBlock* block, KDObjectHandle h, double* horizontal, double* vertical) {
  JD_Routine218(block, h, horizontal, vertical);
}
// Routine 275: the object the host picks at a point; null when none.
inline KDObjectHandle JD_PickObjectAt(CallBackBlock* block, const WorldPt& point) {
  return static_cast<KDObjectHandle>(JD_Routine275(block, const_cast<WorldPt*>(&point)));
}
// Routine 362: whether a point lies on an object within a tolerance.
inline bool JD_PointOnObject(CallBackBlock* block, const WorldPt& point, KDObjectHandle object, double tolerance) {
  return JD_Routine362(block, const_cast<WorldPt*>(&point), object, tolerance);
}
// Routine 661 under the offsetter's name: the object's path replaced by the
// given path object; whether it was.
inline bool JD_SetObjectPath(CallBackBlock* block, KDObjectHandle obj, KDObjectHandle path) {
  return JD_SetCustomObjectPath(block, obj, path);
}
// The wide interface's wall join (ISDK::JoinWalls, slot 1033) under the
// offsetter's name, with its arguments: the two walls joined at their points
// in the mode; false without a block or a wide interface, or when the host
// did not join them.
bool JD_JoinWalls(CallBackBlock* block, KDObjectHandle first, KDObjectHandle second, const WorldPt& firstPoint,
                  const WorldPt& secondPoint, int16_t mode, bool flag1, bool flag2);
// The wide interface's mode-bar group switch (ISDK::EnableModeBarGroup)
// under the tools' name: the running tool's group (1-based) switched on or
// off; nothing without a block or a wide interface.
void JD_EnableModeBarGroup(CallBackBlock* block, int32_t group, bool enabled);
// Routine 1093: a list browser's option switched on or off by its dialog and
// control; callers by this name do not need the host's answer.
inline void JD_SetListBrowserOption(CallBackBlock* block, int32_t dialog, int32_t control, bool flag) {
  JD_Routine1093(block, dialog, control, flag);
}
// Routines 644, 645, 648, 649 and 647: the tool statuses the status
// provider hands on, under the SDK's names; the layout tools call 644 the
// default status and 649 the other one.
inline int32_t JD_GetToolStatus(CallBackBlock* block) { return JD_Routine644(block); }
inline int32_t JD_GetToolStatusB(CallBackBlock* block) { return JD_Routine645(block); }
inline int32_t JD_GetToolStatusC(CallBackBlock* block) { return JD_Routine648(block); }
inline int32_t JD_GetToolStatusD(CallBackBlock* block) { return JD_Routine649(block); }
inline int32_t JD_GetToolStatusE(CallBackBlock* block) { return JD_Routine647(block); }
inline int32_t JD_GetToolStatusDefault(CallBackBlock* block) { return JD_Routine644(block); }
inline int32_t JD_GetToolStatusAlt(CallBackBlock* block) { return JD_Routine649(block); }
// Routine 107 under its number: a new symbol instance by the definition's
// name.
inline KDObjectHandle JD_Routine107(CallBackBlock* block, const TXString& symbolName, const WorldPt& location,
                                    double angle) {
  return JD_PlaceSymbolByName(block, symbolName, location, angle);
}
