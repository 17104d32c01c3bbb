// Single files of fixed locations: the user's workspace folder and the
// default workspace beside the application.
#pragma once

#include "HostFiling.h"

namespace ydhost {

Yardlow::Filing::YDError FileInLocation(int32_t location, const TXString& fileName,
                                        Yardlow::Filing::IFileIdentifier** out);
Yardlow::Filing::YDError NotifyNewFileIn(int32_t location);

}  // namespace ydhost
