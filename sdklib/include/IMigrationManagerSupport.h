// The user-data migration's participants' service, which the base-edition
// module offers to every module, the interface a participant implements,
// and the host's preferences service that takes a migrated preferences file.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YDTypes.h"

namespace Yardlow::MigrationManager {

// A module that keeps data of its own in the user folder registers a name
// and the identifier of an interface of this shape, which the host hands
// out; the migration calls it with the source and destination user folders.
class YD_EXPORT_TYPE IMigrationParticipant : public IYDUnknown {
 public:
  virtual int32_t MigrateParticipantData(Yardlow::Filing::IFolderIdentifier* source,
                                         Yardlow::Filing::IFolderIdentifier* target) = 0;
};

class YD_EXPORT_TYPE IMigrationManagerSupport : public IYDUnknown {
 public:
  // Always 0; a name registered before (exact compare) changes nothing.
  virtual int32_t RegisterParticipant(const YDIID& interfaceID, const TXString& name) = 0;
  // Always 0; the names in registration order.
  virtual int32_t GetParticipantNames(TXStringArray& out) = 0;
  // The participant's result, or 1 when the name or its interface is unknown.
  virtual int32_t RunParticipant(const TXString& name, Yardlow::Filing::IFolderIdentifier* source,
                                 Yardlow::Filing::IFolderIdentifier* target) = 0;
};

}  // namespace Yardlow::MigrationManager

namespace Yardlow::Filing {

// The host's preferences service: takes a preferences file, then applies it.
// Each answers 0 on success.
class YD_EXPORT_TYPE IPreferencesImport : public IYDUnknown {
 public:
  virtual int32_t TakeFile(IFileIdentifier*& file) = 0;
  virtual int32_t Apply() = 0;
};

}  // namespace Yardlow::Filing
