// The participants' service: modules register a name and an interface of
// theirs; the migration lists the names and runs the chosen ones.
#pragma once

#include <vector>

#include "IMigrationManagerSupport.h"
#include "IYDUnknown.h"
#include "TXStringArray.h"

namespace Yardlow::MigrationManager {

class CMigrationManagerSupport : public YCOMImpl<IMigrationManagerSupport> {
 public:
  CMigrationManagerSupport() : YCOMImpl(nullptr) {}
  ~CMigrationManagerSupport() override = default;
  int32_t RegisterParticipant(const YDIID& interfaceID, const TXString& name) override;
  int32_t GetParticipantNames(TXStringArray& out) override;
  int32_t RunParticipant(const TXString& name, Yardlow::Filing::IFolderIdentifier* source,
                         Yardlow::Filing::IFolderIdentifier* target) override;

 private:
  std::vector<YDIID> participantIds;
  TXStringArray participantNames;
};

}  // namespace Yardlow::MigrationManager
