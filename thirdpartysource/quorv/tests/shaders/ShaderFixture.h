#pragma once
// The shader tests' fixture: the shared headless context with the shader
// path allowed on Mesa, an engine systems object whose resource manager holds
// the module's GLSL texts, and helpers to replace a text for one test.

#include "ydgldriver/DriverStrings.h"
#include "gl/RenderingCapabilities.h"
#include "../gl/GLTestContext.h"

#include "common/Systems.h"
#include "gl/Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace QuorvTest {

class ShaderTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        YDGLDriver::ReportAsHardware() = true;
        fSystems.SetResourceMgr(&fResources);
    }
    void TearDown() override
    {
        for (auto& [key, bytes] : fSaved) {
            if (bytes.empty())
                Quorv::Resources::NewResource(key, new char[1]{0}, 0);
            else
                fResources.NewResource(key, bytes);
        }
        fSaved.clear();
        GLTest::TearDown();
    }
    // Replaces (or adds) "/GLSL/<name>" until the test ends.
    void SetText(const std::string& name, const std::string& text)
    {
        const std::string key = "/GLSL/" + name;
        if (fSaved.find(key) == fSaved.end()) {
            std::vector<char> old;
            fResources.GetResource(key, old);
            fSaved[key] = old;
        }
        fResources.NewResource(key, std::vector<char>(text.begin(), text.end()));
    }
    std::string Text(const std::string& name)
    {
        std::vector<char> bytes;
        fResources.GetResource("/GLSL/" + name, bytes);
        return std::string(bytes.begin(), bytes.end());
    }

    Quorv::Systems fSystems;
    Quorv::Resources fResources{&fSystems};

private:
    std::map<std::string, std::vector<char>> fSaved;
};

}  // namespace QuorvTest
