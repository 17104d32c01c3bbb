/*
 * Declares the host-facing object, whose driver exists only between Initialize and Deinitialize.
 */
#pragma once
// The exchange object the host creates by class identifier.

#include <memory>

#include "Brol.h"
#include "common/ISceneexchange.h"

namespace Quorv {

class Sceneexchange : public YCOMImpl<ISceneexchange> {
public:
    Sceneexchange() = default;
    ~Sceneexchange() override;
    bool Initialize(int32_t version) override;
    bool SetPrepareTextures(int32_t on) override;
    bool SetAllObjectsDirty(int32_t on) override;
    bool SetWriteNormals(int32_t on) override;
    bool SetFullSizeTextures(int32_t on) override;
    bool ExportScene(const char* target, ISceneSource* source) override;
    bool Deinitialize() override;

    bool HasDriver() const { return fDriver != nullptr; }

private:
    // Owned through a raw pointer, so each path that deletes it, other than the destructor, has to
    // reset it to null.
    IBrol* fDriver = nullptr;
};

}  // namespace Quorv
