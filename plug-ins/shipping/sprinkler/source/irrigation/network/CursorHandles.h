// The control-point handles of connected objects: the start and end of a
// path, the connection point of a point object, the warning marker. A free
// end dragged onto another object joins it there; a joined end dragged away
// takes the network along; the handles' pop-up detaches one side.
#pragma once

#include <vector>

#include "ObjectProviders.h"
#include "network/ConnectedNetwork.h"
#include "network/ObjectSinks.h"
#include "tools/ToolFeedback.h"

namespace Irrigation::Extensions {

// The items of a handle's pop-up (the third text is empty for every item
// here).
using SHandlePopupItem = Yardlow::Extension::HandlePopupItem;
using HandlePopupItems = Yardlow::Extension::HandlePopup;

class CProviderCursorHandles : public YCOMImpl<Yardlow::Extension::IProviderCursorHandles> {
 public:
  // perSide: an end may join when that end is free (every kind but the drip
  // outlet, which joins only while it is free at both ends).
  CProviderCursorHandles(IYDUnknown* owner, const int16_t* alongKinds, const int16_t* endKinds, bool perSide);

  // Handle modes: 1, 2: 0 when that end is free, else 2; 506: 3; 509: 1.
  virtual int32_t GetHandleMode(KDObjectHandle object, int32_t id);
  virtual TXString GetHandleName(int32_t id);
  // No second text for any handle.
  virtual TXString GetHandleTooltip(int32_t id) { return TXString(); }
  // The images of 1, 2, 506 and 509 with their values; others untouched.
  virtual void GetHandleImage(KDObjectHandle object, int32_t id, TXString& image, int32_t& flags);
  // Grabbing, tracking and releasing the start (1) or end (2) of a path.
  virtual bool OnHandleGrab(KDObjectHandle object, int32_t id);
  virtual bool OnHandleTrack(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor);
  virtual bool OnHandleRelease(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor);
  // A drag that ends without a release erases the preview.
  virtual void OnHandleTrackEnd(KDObjectHandle object, int32_t id);
  // The pop-up's one item, "DetachFromPipeNetwork", for 1, 2 and 506.
  virtual bool HasPopup(int32_t id) const { return id == EControlPoint::StartPoint || id == EControlPoint::EndPoint || id == EControlPoint::ConnectionPt; }
  // The pop-up's layout values (0xD0000 and 0x200010) for a handle with a
  // pop-up; false for one without.
  virtual bool GetHandlePopupLayout(KDObjectHandle object, int32_t id, int32_t& first, int32_t& second);
  virtual void BuildHandlePopup(KDObjectHandle object, int32_t id, HandlePopupItems& popup);
  virtual void OnHandlePopupItem(KDObjectHandle object, int32_t id);

  // The host's handle operations: each hands the message's object and
  // handle id to the operation of the same name above.
  void GetHandleName(const Yardlow::Extension::CursorHandleMessage& m, TXString& out) override;
  void GetHandleTooltip(const Yardlow::Extension::CursorHandleMessage& m, TXString& out) override;
  void GetHandleImage(const Yardlow::Extension::CursorHandleMessage& m, TXString& image, int32_t& flags) override;
  int32_t GetHandleMode(const Yardlow::Extension::CursorHandleMessage& m) override;
  bool OnHandleGrab(const Yardlow::Extension::CursorHandleMessage& m) override;
  // Answers no, as the provider's other yes/no questions do by default.
  bool DefaultQuery(const Yardlow::Extension::CursorHandleMessage& m) override;
  bool OnHandleTrack(const Yardlow::Extension::CursorHandleMessage& m) override;
  bool OnHandleRelease(const Yardlow::Extension::CursorHandleMessage& m) override;
  void OnHandleTrackEnd(const Yardlow::Extension::CursorHandleMessage& m) override;
  bool GetHandlePopupLayout(const Yardlow::Extension::CursorHandleMessage& m, int32_t& first,
                            int32_t& second) override;
  void BuildHandlePopup(const Yardlow::Extension::CursorHandleMessage& m, HandlePopupItems& popup) override;
  void OnHandlePopupItem(const Yardlow::Extension::CursorHandleMessage& m, const TXString& item) override;

  bool IsFreeSide() const { return fFreeSide; }

  // The preview of the neighbours listed at one side of the object while
  // that side moves to the point: a drip area's link line to it, a pipe's
  // path with the end that holds the object at it (world).
  static void PreviewNeighbours(Tools::CDragPreview& preview, const Data::CObjConnected& object,
                                const std::vector<int32_t>& neighbours, const YDFC::Math::YDPoint2D& to);

 protected:
  // The drag's preview of a path end: the object's outline with the end at
  // the cursor, and its neighbours there following.
  void PreviewMovedEnd(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint2D& to);

  const int16_t* fAlongKinds;
  const int16_t* fEndKinds;
  bool fPerSide;
  bool fFreeSide = false;
};

}  // namespace Irrigation::Extensions
