// Object links and the object-update protocol as the host's other parts and
// the tests see them: changes of objects are reported here and reach the
// modules' update supports once the outermost call into the modules has
// returned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace Yardlow::Extension {
class IObjUpdateSupport;
}

namespace ydhost {

struct ObjectLink {
  ObjectId from = 0;
  int16_t kind = 0;
  ObjectId to = 0;
  bool operator==(const ObjectLink&) const = default;
};

class Session;
// The object a label of the session stands for ("place ... as <label>"),
// null when it names none or its object is gone. Session commands resolve
// their labels here: a label that names nothing is noted on the session, so
// that the command's failure says "no object <label>" (Session::Fail).
YDHOST_API KDObjectHandle LabelledObject(Session& session, const std::string& label);
// Sets a parameter of a parametric object by its universal name as the
// palette does (the text, and the number and truth it reads as); false with
// the session's failure when the object has no such parameter.
YDHOST_API bool SetSessionParameter(Session& session, KDObjectHandle object, const std::string& name,
                                    const std::string& value);
// The object a session names: a label it gave or an object's name; 0 when
// none (noted as LabelledObject notes it).
YDHOST_API ObjectId SessionObject(Session& session, const std::string& label);

YDHOST_API void ReportObjectMoved(Host& host, ObjectId object, const WorldPt3& offset);
// detail: 2 for a regeneration, 0 for another change of shape or place.
YDHOST_API void ReportObjectChanged(Host& host, ObjectId object, int32_t detail);
// The reshape detail sent when the user enters an object's layout group.
inline constexpr int32_t kReshapeLayoutEntered = 3;
YDHOST_API void ReportNotification(Host& host, uint32_t code, intptr_t data);
// A transformation applied to the object (kind 2), a copy made of an object
// (kind 13 with value 1, then kind 14, told of the copy), and an undo or redo
// (kind 12, a notice to every object of a watched type).
YDHOST_API void ReportObjectTransformed(Host& host, ObjectId object, const TransformMatrix& applied);
YDHOST_API void ReportObjectCopied(Host& host, ObjectId copy, KDObjectHandle original);
YDHOST_API void ReportObjectsRestored(Host& host);
// The object's stored definition changed and is to be read again (kind 17).
YDHOST_API void ReportDefinitionChanged(Host& host, ObjectId object);
// The object was made from the sources (kind 21, told of the new object with
// the sources' internal indices).
YDHOST_API void ReportObjectGenerated(Host& host, ObjectId object, const std::vector<ObjectId>& sources);
// The object is about to be deleted (kind 15): told at once, not after the
// call, so that the supports can still read it and its neighbours.
YDHOST_API void TellObjectDeleting(Host& host, ObjectId object);
YDHOST_API const std::vector<ObjectLink>& ObjectLinks(Host& host);
// An update support a test made itself, installed as though the module had
// registered it: it is initialised at once (in the module's scope) and hears
// what the registered ones hear. The caller keeps it and takes it out with
// RemoveUpdateSupport before it goes; it is not released.
YDHOST_API int32_t InstallUpdateSupport(Host& host, Module* module, Yardlow::Extension::IObjUpdateSupport* support);
YDHOST_API void RemoveUpdateSupport(Host& host, Yardlow::Extension::IObjUpdateSupport* support);
// What the supports were told, one line each: "init <module>: <answer>",
// "change <module>: object <id> kind <k>", "notice ... after object <id>",
// "notification <module>: <code>".
YDHOST_API const std::vector<std::string>& UpdateLog(Host& host);
// The reshape-provider class an update support bound to the object name
// (BindReshapeProvider), null when none.
YDHOST_API const YDIID* ReshapeProviderClass(Host& host, const std::u16string& objectName);

}  // namespace ydhost
