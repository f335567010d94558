#pragma once

#include <string>

#include "engine/core/Asset.h"

// The host's own settings asset (assets/engine.json), read before anything else starts.
struct EngineSettings : Engine::Asset {
    std::string title;
    // -1 = the display's own rate; only a window host honours it.
    int targetFrameRate = 60;

    void Read(Engine::AssetReader& reader) override {
        Asset::Read(reader);
        reader.Read("title", title);
        reader.ReadOptional("targetFrameRate", targetFrameRate, {-1, 1000});
        if (targetFrameRate == 0) {
            reader.Fail("targetFrameRate", "-1 or a rate above 0");
        }
    }
};
