#pragma once

#include <string>

#include "assets/schema/EngineSettings.schema.h"
#include "engine/core/Asset.h"

// The host's own settings asset (assets/engine.json), read before anything else starts.
struct EngineSettings : Engine::Asset {
    std::string title;
    // -1 = the display's own rate; only a window host honours it.
    int targetFrameRate = 60;

    void Read(Engine::AssetReader& reader) override {
        Asset::Read(reader);
        // The names and ranges are assets/schema/EngineSettings.schema.json's.
        reader.Read(Schema::EngineSettings::title, title);
        reader.Read(Schema::EngineSettings::targetFrameRate, targetFrameRate);
        if (targetFrameRate == 0) {
            reader.Fail(Schema::EngineSettings::targetFrameRate.name, "-1 or a rate above 0");
        }
    }
};
