// The data tag module's object-update support: tags follow the changes the
// host reports of them (moves inside and outside the multiple-move bracket,
// a turn taken back from a wall-aligned tag, a free leader end kept in place,
// texts scaled with the drawing scale), and the cycle in which the settings
// dialog sends the user into a tag's layout and opens again on the way back.
#pragma once

#include <cstdint>

#include "ObjectUpdateSupport.h"
#include "TXString.h"
#include "YDTypes.h"

namespace Datamark::Interfaces {

inline constexpr YDIID kDatamarkUpdateSupportClass = YDIID::FromString("{75EFC006-F38B-4647-97B5-6E65807C9BD8}");

// Document notifications the support subscribes to, in this order.
inline constexpr uint32_t kNotifyDocChange = 0x444F4343;  // 'DOCC'
inline constexpr uint32_t kNotifyDocClosed = 0x44434C44;  // 'DCLD'
inline constexpr uint32_t kNotifyAfterEvent = 0x41465445;  // 'AFTE'
inline constexpr uint32_t kNotifySelection = 0x53454C43;   // 'SELC'
inline constexpr uint32_t kNotifyLayerActive = 0x4C614163; // 'LaAc'

// Markers the settings dialog leaves on a tag before the host enters its
// layout: 'lddt' (the edit came from the dialog) and 'uvdt' (the host is to
// keep the user's view, variable 94).
inline constexpr uint32_t kLayoutFromDialogTag = 0x6C646474;
inline constexpr uint32_t kKeepViewTag = 0x75766474;

// The detail of a reshape change (kind 6) that says the host entered the
// object's layout group for editing; other details are plain reshapes.
inline constexpr int32_t kLayoutEnteredDetail = 3;

class CDatamarkUpdateSupport : public YCOMImmediateImpl<Yardlow::Extension::IObjUpdateSupport> {
 public:
  explicit CDatamarkUpdateSupport(CallBackBlock* = nullptr) {}

  int32_t Init(Yardlow::Extension::IObjUpdateSupportInit* context) override;
  void OnObjectChange(Yardlow::Extension::IObjUpdateSupportContext* context,
                      const Yardlow::Extension::ObjUpdateChange& change) override;
  void OnObjectNotice(Yardlow::Extension::IObjUpdateSupportContext* context,
                      const Yardlow::Extension::ObjUpdateChange& change) override;
  void OnNotification(Yardlow::Extension::IObjUpdateSupportContext* notification) override;
  bool PrepareToolForStyle(void* resource, TXString& toolName) override;

  int16_t GetTagType() const { return fTagType; }
  KDObjectHandle GetEditedTag() const { return fEditedTag; }
  bool IsReopenArmed() const { return fReopenArmed; }
  bool IsEnteredDirectly() const { return fEnteredDirectly; }

 private:
  void OnMoved(KDObjectHandle tag);
  void OnTransformed(KDObjectHandle tag, const TransformMatrix* applied);
  void OnLayoutEntered(KDObjectHandle tag);
  void OnAfterEvent();
  void Forget();

  int16_t fTagType = 0;
  KDObjectHandle fEditedTag = nullptr;
  bool fReopenArmed = false;
  bool fEnteredDirectly = false;
};

// Scales every text of the group (nested groups included) about its own
// text origin by the factor; other members stay as they are.
void ScaleGroupTexts(KDObjectHandle group, double factor);

// The settings dialog over a tag, inside the caller's undo event; without a
// tag over the "Data Tag" definition (the tool's preferences). True when the
// user confirmed it and the values were written.
bool RunDatamarkSettings(KDObjectHandle tag);

}  // namespace Datamark::Interfaces
