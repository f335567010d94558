#pragma once

#include "engine/platform/Prefs.h"

namespace Engine {

// Persisted integers in the browser's localStorage, one key per integer under the "gulpo."
// prefix ("gulpo.coins" = "125"). localStorage writes synchronously, so a value is stored when
// Set returns. A page whose storage is switched off reads every value as absent and throws
// PrefsError on writes.
class WebPrefs final : public PrefsBackend {
public:
    static constexpr const char* kPrefix = "gulpo.";

    std::optional<int> Get(std::string_view key) override;
    void Set(std::string_view key, int value) override;
    void Delete(std::string_view key) override;
};

}  // namespace Engine
