#include "enginecore/EngineResources.h"

#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "gl/Resources.h"
#include "renderengine/ShaderMgr.h"

namespace Quorv {

namespace {

// The interface-call line of these operations: they take no engine lock, so
// the host's slots and the console reach them alike and the line is written
// once, here.
void TraceInterfaceCall(const char* function, int line)
{
    if (DebugSettings::Get().logInterfaceCalls != 0) {
        char text[kVerifyTextSize];
        LogMessage(text, function, line, "interface func ");
    }
}

}  // namespace

int32_t LoadResourcesFromDisk(Systems& systems, const std::string& folder)
{
    TraceInterfaceCall("Quorv::GraphicsEngine::LoadResourcesFromDisk", __LINE__);
    if (DebugSettings::Get().quorvNoOp)
        return 0;
    // Before Initialize there is no resource manager yet; the files still go
    // into the process-wide table that every later program build reads.
    if (IResourceMgr* resources = systems.ResourceMgrIfAny()) {
        LoadResourcesFromFolder(*resources, folder);
    } else {
        Resources processTable(&systems);
        LoadResourcesFromFolder(processTable, folder);
    }
    return 0;
}

int32_t NewResource(Systems& systems, const std::string& name, const std::vector<char>& bytes)
{
    TraceInterfaceCall("Quorv::GraphicsEngine::NewResource", __LINE__);
    if (DebugSettings::Get().quorvNoOp)
        return 0;
    if (IResourceMgr* resources = systems.GetResourceMgr())
        resources->NewResource(name, bytes);
    return 0;
}

int32_t ReloadShaders(Systems& systems)
{
    TraceInterfaceCall("Quorv::GraphicsEngine::ReloadShaders", __LINE__);
    if (DebugSettings::Get().quorvNoOp)
        return 0;
    if (IRenderEngine* engine = systems.RenderEngineIfAny())
        engine->ReloadPrograms();
    return 0;
}

}  // namespace Quorv
