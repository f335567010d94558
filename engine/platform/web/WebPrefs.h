#pragma once

#include <string>

#include "engine/platform/Prefs.h"

namespace Engine {

// Persisted integers in the browser's localStorage, one key per integer under the "gulpo."
// prefix ("gulpo.coins" = "125"). localStorage writes synchronously, so a value is stored when
// Set returns. A page whose storage is switched off reads every value as absent and throws
// PrefsError on writes; a stored text that is not an int reads as absent, logged at each read
// (Prefs reads a key once).
class WebPrefs final : public PrefsBackend {
public:
    static constexpr const char* kPrefix = "gulpo.";

    std::optional<int> Get(std::string_view key) override;
    void Set(std::string_view key, int value) override;
    void Delete(std::string_view key) override;
    // Storage switched off or refusing writes (private modes, a full quota).
    std::optional<std::string> WriteProblem() override;
};

}  // namespace Engine
