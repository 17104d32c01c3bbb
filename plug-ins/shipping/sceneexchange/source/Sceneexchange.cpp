#include "Sceneexchange.h"

#include <new>

#include "ExchangeOptions.h"

namespace Quorv {

Sceneexchange::~Sceneexchange() { delete fDriver; }

bool Sceneexchange::Initialize(int32_t version)
{
    if (fDriver) return true;
    fDriver = new (std::nothrow) Brol();
    if (!fDriver) return false;
    Options().versionIndex = version;
    return true;
}

// The option setters act on the low byte of their argument only.
bool Sceneexchange::SetPrepareTextures(int32_t on)
{
    Options().prepareTextures = (on & 0xFF) != 0;
    return true;
}

bool Sceneexchange::SetAllObjectsDirty(int32_t on)
{
    Options().allObjectsDirty = (on & 0xFF) != 0;
    return true;
}

bool Sceneexchange::SetWriteNormals(int32_t on)
{
    Options().writeNormals = (on & 0xFF) != 0;
    return true;
}

bool Sceneexchange::SetFullSizeTextures(int32_t on)
{
    Options().fullSizeTextures = (on & 0xFF) != 0;
    return true;
}

bool Sceneexchange::ExportScene(const char* target, ISceneSource* source)
{
    if (!fDriver) return true;
    return fDriver->Export(target ? target : "", source) == kBrolDone;
}

bool Sceneexchange::Deinitialize()
{
    delete fDriver;
    fDriver = nullptr;
    return true;
}

int32_t SceneImport::Import(const char* target, ISceneImportHandler* handler)
{
    return fDriver.Import(target ? target : "", handler);
}

int32_t SceneImport::ImportWithLimit(const char* target, ISceneImportHandler* handler, int32_t objectLimit)
{
    return fDriver.Import(target ? target : "", handler, objectLimit);
}

int32_t SceneImport::ImportCustomStreams(const char* target, ISceneImportHandler* handler, int32_t customLimit)
{
    return fDriver.ImportCustomStreams(target ? target : "", handler, customLimit);
}

}  // namespace Quorv
