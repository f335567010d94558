#pragma once

#include <string>

#include "engine/platform/Prefs.h"

namespace Engine {

// Persisted integers in the browser's localStorage, one key per integer under the "gulpo."
// prefix ("gulpo.coins" = "125"). localStorage writes synchronously, so a value is stored when
// Set returns. A page whose storage is switched off reads every value as absent and throws
// PrefsError on writes; a stored text that is not an int reads as absent, logged at each read
// (Prefs reads a key once).
//
// A commit of several values first writes them all under kCommitKey, then each item, then
// removes it: a page closed part way leaves the record, and the next WebPrefs finishes it
// before anything is read.
class WebPrefs final : public PrefsBackend {
public:
    static constexpr const char* kPrefix = "gulpo.";
    // Under kPrefix, like the values.
    static constexpr const char* kCommitKey = "commit";

    WebPrefs();

    std::optional<int> Get(std::string_view key) override;
    void Set(std::string_view key, int value) override;
    void Delete(std::string_view key) override;
    void Commit(std::span<const PrefsChange> changes) override;
    // Storage switched off or refusing writes (private modes, a full quota).
    std::optional<std::string> WriteProblem() override;
};

}  // namespace Engine
