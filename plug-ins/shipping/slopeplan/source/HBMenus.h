// The grade menu commands: 3D loci on the grades' height points, and a
// solid from two to four selected grades that outline an area.
#pragma once

#include "IYDUnknown.h"
#include "YDTypes.h"

struct CallBackBlock;

inline constexpr YDIID kHBLociMenuClass = YDIID::FromString("{C0E27394-0D3D-4B87-AD10-C52D7721637C}");
inline constexpr YDIID kHBVolumeMenuClass = YDIID::FromString("{9ED66531-F692-4A6C-973A-9E903DA7A2B4}");

IYDUnknown* grade_make_loci_menu(CallBackBlock* block);
IYDUnknown* grade_make_volume_menu(CallBackBlock* block);
bool grade_destroy_loci_menu(IYDUnknown* object);
bool grade_destroy_volume_menu(IYDUnknown* object);
