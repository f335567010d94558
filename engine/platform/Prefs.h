#pragma once

#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

// A store that could not do what was asked (disk full, file locked, ...). A value that was not
// stored is never reported as stored.
class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where persisted integers live. Set returns only once the value is durable.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;
    virtual std::optional<int> Get(std::string_view key) = 0;
    virtual void Set(std::string_view key, int value) = 0;
    virtual void Delete(std::string_view key) = 0;
};

// Kept in memory for the process's lifetime: the default, and what tests use.
class MemoryPrefs final : public PrefsBackend {
public:
    std::optional<int> Get(std::string_view key) override;
    void Set(std::string_view key, int value) override;
    void Delete(std::string_view key) override;

private:
    std::map<std::string, int, std::less<>> values_;
};

// The persisted integers of the player (levels won, coins, the haptics switch). The host picks
// the backend at start-up; until then values live in memory.
class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    // Durable when it returns: a crash right after it keeps the value. Throws PrefsError when
    // the store cannot write.
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // Installs `backend` (not null) in place of the current one and returns it.
    template <std::derived_from<PrefsBackend> Backend>
    static Backend& UseBackend(std::unique_ptr<Backend> backend) {
        Backend& installed = *backend;
        Install(std::move(backend));
        return installed;
    }

private:
    static void Install(std::unique_ptr<PrefsBackend> backend);
    static PrefsBackend& Current();
};

}  // namespace Engine
