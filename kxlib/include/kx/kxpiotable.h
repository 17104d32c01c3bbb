// The KX plug-in object table: the KX object ids of the parametric objects
// KX code knows, with their universal names, creation by id or name, the
// tests whether a handle is one of them, and the look-ups of their
// parametric records, localized names and format versions.
#pragma once

#include <cstdint>
#include <functional>

#include "TXString.h"
#include "HostTypes.h"
#include "YDTypes.h"

struct CallBackBlock;
class IExtendedProps;
class kxerror;

inline constexpr int32_t kKXPioIdCount = 45;

// out cleared, then the name; "???Unknown PIO-ID <id>???" outside the table.
void kx_get_pio_universal_name(int32_t id, TXString& out);
void kx_get_pio_universal_name_of(int32_t id, TXString& out);
// out emptied, then the name when id > 0.
void kx_get_kx_pio_universal_name(CallBackBlock* cb, int32_t id, TXString& out);

KDObjectHandle kx_create_pio_by_id(int32_t id, bool byMatrix);
KDObjectHandle kx_create_pio_by_name(const TXString& universalName, bool byMatrix);
KDObjectHandle kx_create_pio_at_origin(int32_t id);
KDObjectHandle kx_create_pio_at_origin_by_name(const TXString& universalName, bool flag);
// A new plug-in object of the name at the 3D point turned by the rotation
// (degrees); z is raised by the elevation (object variable 157) of the
// current container when that is defined. Null on failure.
KDObjectHandle kx_create_pio_at(CallBackBlock* cb, const TXString& universalName, const WorldPt3& point,
                                double rotation, bool flag);

// A plug-in object of the KX object id's name (false for id < 1).
bool kx_is_kx_pio(CallBackBlock* cb, KDObjectHandle object, int32_t id);
bool kx_is_kx_pio_1(CallBackBlock* cb, KDObjectHandle object);
bool kx_is_kx_pio_2(CallBackBlock* cb, KDObjectHandle object);
// The selection state of every plug-in object of that name below the handle
// set again.
void kx_reselect_pios_named(CallBackBlock* cb, const TXString& name, KDObjectHandle root);

// The first record attached to the object whose format is parametric.
bool kx_find_parametric_record(CallBackBlock* cb, KDObjectHandle object, KDObjectHandle& record,
                               KDObjectHandle& format);
// Names of a KX object id and the version of its format in the document (-1
// when the format is not there); false outside 1 to 45.
bool kx_get_pio_localized_name(CallBackBlock* cb, int32_t number, TXString& universalName, TXString& localizedName,
                               int32_t& version);

// One call of the host's extended-properties service under the KX error
// pattern: the error cleared, error 81 (routine, "pExtProps") without the
// service, error 62 (routine, call, answer) for a non-zero answer.
void kx_ext_props_call(kxerror& error, const char* routine, const char* call,
                       const std::function<int32_t(IExtendedProps&)>& body);
class kxerror;
// The host's code reference of a plug-in object's type (-1 first); error 55
// of the file-related strings for a null handle or no plug-in object, 81
// without the extended-properties service, 62 when the host refuses.
void get_pio_code_ref(kxerror& error, CallBackBlock* cb, KDObjectHandle object, int32_t& codeRef);
