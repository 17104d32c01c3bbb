#include "CompanionServices.h"

namespace Shelving {

using namespace Yardlow::Furniture;

bool CompanionAvailable(const YDIID& id) { return static_cast<bool>(QueryHostInterface<IYDUnknown>(id)); }

TXString UniquePartName(KDObjectHandle part) {
  TXString name;
  WithCompanion<IPartNaming>(IID_IPartNaming, [&](IPartNaming& s) { s.GetUniqueName(part, name); });
  return name;
}

void SetPartObjectName(KDObjectHandle part, const TXString& name) {
  WithCompanion<IPartNaming>(IID_IPartNaming, [&](IPartNaming& s) { s.SetPartObjectName(part, name); });
}

void AnnounceCopiedObject(KDObjectHandle object) {
  WithCompanion<ICustomPartAnnouncement>(IID_ICustomPartAnnouncement,
                                         [&](ICustomPartAnnouncement& s) { s.Announce(object); });
  WithCompanion<ICustomParts>(IID_ICustomParts, [&](ICustomParts& s) { s.AnnounceCopiedOrMoved(object); });
}

bool PartTrackingActive() {
  bool active = false;
  WithCompanion<ICabinetNotification>(IID_ICabinetNotification,
                                      [&](ICabinetNotification& s) { active = s.TrackingActive(); });
  return active;
}

}  // namespace Shelving
