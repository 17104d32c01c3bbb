/*
 * Forwards the host's calls to one driver, which Initialize creates and Deinitialize or the
 * destructor deletes. The setters write to the shared Options() and so work without a driver.
 */
#include "Sceneexchange.h"

#include <new>

#include "ExchangeOptions.h"

namespace Quorv {

Sceneexchange::~Sceneexchange() { delete fDriver; }

bool Sceneexchange::Initialize(int32_t version)
{
    // A repeated call keeps the driver and also the version set first.
    if (fDriver) return true;
    Options().versionIndex = version;
    fDriver = new (std::nothrow) Brol();
    return fDriver != nullptr;
}

// The option setters act on the low byte of their argument only.
bool Sceneexchange::SetPrepareTextures(int32_t on)
{
    // For example, 0x100 counts as off, because its low byte is 0.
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
    // Cleared so that the destructor does not delete it again and Initialize can create a new one.
    fDriver = nullptr;
    return true;
}

}  // namespace Quorv
