/*
 * Keeps two lists in step, interface IDs and names, so that one index stands for the same
 * participant in both. Registering appends to the two together, and a run finds the name's index,
 * queries the interface stored there and calls it.
 */
#include "migrationmanager/MigrationManagerSupport.h"

#include "ModuleLink.h"

namespace Yardlow::MigrationManager {

int32_t CMigrationManagerSupport::RegisterParticipant(const YDIID& interfaceID, const TXString& name) {
  // A repeated name counts as success and leaves the interface registered first in place.
  for (size_t i = 0; i < participantNames.GetSize(); ++i)
    if (participantNames[i].Equal(name)) return 0;
  participantIds.push_back(interfaceID);
  participantNames.Append(name);
  return 0;
}

int32_t CMigrationManagerSupport::GetParticipantNames(TXStringArray& out) {
  out = participantNames;
  return 0;
}

int32_t CMigrationManagerSupport::RunParticipant(const TXString& name, Yardlow::Filing::IFolderIdentifier* source,
                                                 Yardlow::Filing::IFolderIdentifier* target) {
  for (size_t i = 0; i < participantNames.GetSize(); ++i) {
    if (!participantNames[i].EqualNoCase(name)) continue;
    void* raw = nullptr;
    if (JD_YDQueryInterface(participantIds[i], &raw) != 0 || !raw) return 1;
    auto* participant = static_cast<IMigrationParticipant*>(raw);
    int32_t result = participant->MigrateParticipantData(source, target);
    // Gives back the reference that the interface query handed out.
    participant->Release();
    return result;
  }
  return 1;
}

}  // namespace Yardlow::MigrationManager
