#pragma once

#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <span>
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

// One key's new state: a value, or nothing for a deletion.
struct PrefsChange {
    std::string key;
    std::optional<int> value;
};

// Where persisted integers live. Set returns only once the value is durable and throws
// PrefsError when it is not. Each call asks the store itself: Prefs keeps what it read.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;
    virtual std::optional<int> Get(std::string_view key) = 0;
    virtual void Set(std::string_view key, int value) = 0;
    virtual void Delete(std::string_view key) = 0;
    // All of `changes` or none of them, durable when it returns; throws PrefsError, having
    // stored none, when it cannot. The default makes them one by one, which is all or none
    // only for a store that a crash empties anyway (memory).
    virtual void Commit(std::span<const PrefsChange> changes);
    // Why a write would fail now (a read-only file, a lock another program holds), found
    // without changing anything; nothing when a write can be tried.
    virtual std::optional<std::string> WriteProblem() { return std::nullopt; }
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
//
// The store degrades and never stops the game: a value the backend refuses is kept here, read
// back as written, and written again at the next SetInt, DeleteKey or Retry until the backend
// takes it. Meanwhile CanSave() is false; the change of state is logged once each way (an
// error when saving stops, a line when it works again), never once per call.
//
// A value once read or written is read from memory after, so a value read every frame costs the
// backend nothing. A key the backend could not read reads as the caller's default and is asked
// again only at a write of it or at Retry, not at every read; a value then written to it
// is held back the same way until a read shows the store held that default: a value worked out
// from a guess never overwrites the player's real one (it is dropped with a logged line).
//
// Values waiting for the backend, and the changes made under a Transaction, reach it in one
// Commit: all of them or none, so a run ended at any moment never leaves half of them stored.
class Prefs {
public:
    // While one lives, changes are read back at once and reach the backend together when the
    // outermost one ends. For values that must never be stored apart: a bite's coin and the
    // level it wins. Nothing is written in between, so a scope spans one call chain, never
    // frames.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    static int GetInt(std::string_view key, int defaultValue = 0);
    // Durable when it returns and CanSave() is true: a crash right after it keeps the value.
    // Never throws.
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // Writes what the backend refused so far, or asks it again whether it can write, and reads
    // again the keys it could not read; the game calls it at each level end. Returns CanSave().
    static bool Retry();
    // False while values wait in memory for the backend, or since the backend said at install
    // that it cannot write, until a write succeeds.
    static bool CanSave();

    // Installs `backend` (not null) in place of the current one and returns it; values still
    // waiting for the old backend are dropped with it. A backend that cannot write says so
    // at once.
    template <std::derived_from<PrefsBackend> Backend>
    static Backend& UseBackend(std::unique_ptr<Backend> backend) {
        Backend& installed = *backend;
        Install(std::move(backend));
        return installed;
    }

private:
    static void Install(std::unique_ptr<PrefsBackend> backend);
};

}  // namespace Engine
