/*
 * Corrects the active layer's selection whenever the host reports a selection change. Init
 * subscribes to one notification code, OnNotification filters on that same code, and
 * GuardSelection reads the selection afresh from the layer, so no state is kept between calls. A
 * corrected selection holds no qualifying link, so running the guard over it again deselects
 * nothing more.
 */
#include "dialogbuilder/DBUpdateSupport.h"

#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "dialogbuilder/controls/DBControlObj.h"
#include "dialogbuilder/controls/LayoutData.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObjectIterator.h"

namespace DialogBuilder {

using Controls::IsControlObject;
using Controls::IsLinkObject;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDObjectIterator;
using YDFC::YDObjects::YDParametricObj;

namespace {

// A link whose two ends both name existing objects.
bool Qualifies(KDObjectHandle h) {
  // The kind is tested first because the two parameter indexes below belong to the link's own
  // parameter list. A link with a missing end fails here, and GuardSelection then leaves it
  // selected.
  if (!IsLinkObject(h) || !gSDK) return false;
  YDParametricObj link(h);
  return gSDK->GetNamedObject(link.GetParamTextValueByIndex(Controls::kLinkParentObj)) &&
         gSDK->GetNamedObject(link.GetParamTextValueByIndex(Controls::kLinkRelatedObj));
}

// The selected objects of the layer, in list order.
std::vector<KDObjectHandle> Selected(KDObjectHandle layer) {
  std::vector<KDObjectHandle> out;
  for (YDObjectIterator it = YDFC::YDObjects::YDGroupObj(layer).GetMemberIterator(); KDObjectHandle h = it.GetHandle();
       it.Next())
    if (YDObject::IsSelected(h)) out.push_back(h);
  return out;
}

}  // namespace

int32_t CDBUpdateSupport::Init(Yardlow::Extension::IObjUpdateSupportInit* context) {
  if (context) context->WatchNotification(kSelectionChanged);
  return 0;
}

void CDBUpdateSupport::OnNotification(Yardlow::Extension::IObjUpdateSupportContext* notification) {
  if (!notification) return;
  uint32_t code = 0;
  intptr_t data = 0;
  notification->GetNotification(code, data);
  if (code == kSelectionChanged) GuardSelection();
}

void CDBUpdateSupport::GuardSelection() {
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  if (!layer || !Controls::CLayoutData::HasLayoutData(layer)) return;
  const std::vector<KDObjectHandle> selected = Selected(layer);
  if (selected.empty()) return;
  if (selected.size() > 1) {
    // With controls A and B and link L selected, just L is dropped. Two links selected together
    // are both dropped, which leaves nothing selected.
    std::vector<KDObjectHandle> links;
    for (KDObjectHandle h : selected)
      if (!IsControlObject(h) && Qualifies(h)) links.push_back(h);
    // The area is taken while the links are still selected.
    const WorldRect box = Controls::RedrawBox();
    for (KDObjectHandle h : links) YDObject(h).SetSelected(false);
    Controls::RedrawBox(box, true);
    return;
  }
  KDObjectHandle link = selected.front();
  if (!Qualifies(link) || !YDFC::YDObjects::YDLayerObj::IsLayerObject(layer)) return;
  // Clearing comes before the search, so if no control matches, the layer ends with an empty
  // selection.
  JD_DeselectAll(gHostCallBack);
  // The link stores its start as the text that the control keeps in __UUID; the first control with
  // equal text is taken.
  const TXString parent = YDParametricObj(link).GetParamTextValueByIndex(Controls::kLinkParentObj);
  for (YDObjectIterator it = YDFC::YDObjects::YDGroupObj(layer).GetMemberIterator(); KDObjectHandle h = it.GetHandle();
       it.Next())
    if (IsControlObject(h) && YDParametricObj(h).GetParamTextValue(TXString("__UUID")) == parent) {
      YDObject(h).SetSelected(true);
      break;
    }
  Controls::RedrawBounds(true);
}

}  // namespace DialogBuilder
