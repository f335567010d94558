#include "engine/platform/Prefs.h"

#include <exception>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// What a caller was handed for a key the backend could not read: the default it asked for, or
// nothing (no such key).
using Guess = std::optional<int>;

// The installed backend, what it is known to hold (read or written; nothing: no such key), the
// values it refused (nothing: a deletion), the keys it could not read with what their callers
// were handed instead, and whether saving has stopped. The game is the store's only user (one
// copy per data folder, one tab per browser), so a value once read or written is read from
// memory after: the per-frame reads never reach the backend. This is the one copy kept; the
// backends ask their store at every call.
struct Store {
    std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefs>();
    std::map<std::string, std::optional<int>, std::less<>> known;
    std::map<std::string, std::optional<int>, std::less<>> unsaved;
    std::map<std::string, Guess, std::less<>> unread;
    // What one commit hands the backend; kept so that a write reuses its room.
    std::vector<PrefsChange> batch;
    int openTransactions = 0;
    bool failing = false;
    bool readFailureSaid = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

void StopSaving(Store& store, std::string_view reason) {
    if (!store.failing) {
        store.failing = true;
        Log::Error("prefs: progress can't be saved right now (" + std::string(reason) +
                   "); the game goes on, keeps the values and tries again");
    }
}

void SavingAgain(Store& store) {
    if (store.failing) {
        store.failing = false;
        Log::Info("prefs: progress is saved again");
    }
}

void Write(PrefsBackend& backend, std::string_view key, std::optional<int> value) {
    if (value) {
        backend.Set(key, *value);
    } else {
        backend.Delete(key);
    }
}

bool Agrees(std::optional<int> stored, Guess guess) {
    return guess ? stored.value_or(*guess) == *guess : !stored;
}

enum class Basis { Sound, Wrong, Unknown };

// A value written after its key's read failed was most likely worked out from the default (coins
// + the level's coins): it may go to the backend only once a read shows the stored value is what
// the caller was handed. Otherwise it would overwrite the player's real progress with a guess.
Basis CheckBasis(Store& store, std::string_view key) {
    auto guess = store.unread.find(key);
    if (guess == store.unread.end()) {
        return Basis::Sound;
    }
    std::optional<int> stored;
    try {
        stored = store.backend->Get(key);
    } catch (const std::exception& e) {
        StopSaving(store, e.what());
        return Basis::Unknown;
    }
    const bool agrees = Agrees(stored, guess->second);
    store.unread.erase(guess);
    store.known.insert_or_assign(std::string(key), stored);
    if (agrees) {
        return Basis::Sound;
    }
    Log::Error("prefs: \"" + std::string(key) +
               "\" was changed while it could not be read; the stored value " +
               (stored ? std::to_string(*stored) : std::string("(none)")) +
               " is kept instead of one worked out from its default");
    return Basis::Wrong;
}

// Writes the waiting values in one commit, all or none: a value whose key still can't be read
// keeps them all waiting, one worked out from a wrong default is dropped.
bool WriteUnsaved(Store& store) {
    for (auto it = store.unsaved.begin(); it != store.unsaved.end();) {
        const Basis basis = CheckBasis(store, it->first);
        if (basis == Basis::Unknown) {
            return false;
        }
        it = basis == Basis::Wrong ? store.unsaved.erase(it) : std::next(it);
    }
    store.batch.clear();
    for (const auto& [key, value] : store.unsaved) {
        store.batch.push_back({key, value});
    }
    try {
        if (!store.batch.empty()) {
            store.backend->Commit(store.batch);
        }
    } catch (const std::exception& e) {
        StopSaving(store, e.what());
        return false;
    }
    for (auto& [key, value] : store.unsaved) {
        store.known.insert_or_assign(key, value);
    }
    store.unsaved.clear();
    SavingAgain(store);
    return true;
}

void Change(std::string_view key, std::optional<int> value) {
    Store& store = TheStore();
    if (auto guess = store.unread.find(key); !value && guess != store.unread.end()) {
        // A deletion is the same whatever was stored.
        store.unread.erase(guess);
    }
    store.unsaved.insert_or_assign(std::string(key), value);
    if (store.openTransactions == 0) {
        WriteUnsaved(store);
    }
}

// Asks the backend for `key` and remembers its answer; false, said once in the log, when it
// cannot read.
bool Fetch(Store& store, std::string_view key) {
    try {
        store.known.insert_or_assign(std::string(key), store.backend->Get(key));
        return true;
    } catch (const std::exception& e) {
        if (!store.readFailureSaid) {
            store.readFailureSaid = true;
            Log::Error(std::string("prefs: a stored value cannot be read (") + e.what() +
                       "); its default is used");
        }
        return false;
    }
}

// The value of `key`, or `onFailure` when the backend can't read it. Such a key stays unread,
// with the first guess handed out, and is not asked again on every read (the belt reads the
// level each frame): a write of it or the level end's Retry asks again.
std::optional<int> Read(std::string_view key, Guess onFailure) {
    Store& store = TheStore();
    if (auto waiting = store.unsaved.find(key); waiting != store.unsaved.end()) {
        return waiting->second;
    }
    if (auto known = store.known.find(key); known != store.known.end()) {
        return known->second;
    }
    if (store.unread.contains(key)) {
        return onFailure;
    }
    if (!Fetch(store, key)) {
        store.unread.emplace(std::string(key), onFailure);
        return onFailure;
    }
    return store.known.find(key)->second;
}

// Asks again for the keys the backend could not read, but those with a value waiting: writing
// that value checks its read first.
void ReadAgain(Store& store) {
    for (auto it = store.unread.begin(); it != store.unread.end();) {
        if (!store.unsaved.contains(it->first) && Fetch(store, it->first)) {
            it = store.unread.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

std::optional<int> MemoryPrefs::Get(std::string_view key) {
    auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<int>(it->second);
}

void MemoryPrefs::Set(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

void PrefsBackend::Commit(std::span<const PrefsChange> changes) {
    for (const PrefsChange& change : changes) {
        Write(*this, change.key, change.value);
    }
}

void MemoryPrefs::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Read(key, defaultValue).value_or(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    Change(key, value);
}

bool Prefs::HasKey(std::string_view key) {
    return Read(key, std::nullopt).has_value();
}

void Prefs::DeleteKey(std::string_view key) {
    Change(key, std::nullopt);
}

// A backend that stopped saving is asked first whether it can write again (a store opened
// read-only tries the file again here, not at every write).
bool Prefs::Retry() {
    Store& store = TheStore();
    ReadAgain(store);
    if (store.failing && store.backend->WriteProblem()) {
        return false;
    }
    if (store.openTransactions > 0) {
        // What waits goes with the transaction's own commit.
        return !store.failing;
    }
    if (!store.unsaved.empty()) {
        return WriteUnsaved(store);
    }
    SavingAgain(store);
    return true;
}

Prefs::Transaction::Transaction() {
    ++TheStore().openTransactions;
}

Prefs::Transaction::~Transaction() {
    Store& store = TheStore();
    if (--store.openTransactions == 0 && !store.unsaved.empty()) {
        WriteUnsaved(store);
    }
}

bool Prefs::CanSave() {
    return !TheStore().failing;
}

void Prefs::Install(std::unique_ptr<PrefsBackend> backend) {
    Store& store = TheStore();
    store.backend = std::move(backend);
    store.known.clear();
    store.unsaved.clear();
    store.unread.clear();
    store.failing = false;
    store.readFailureSaid = false;
    if (std::optional<std::string> problem = store.backend->WriteProblem()) {
        StopSaving(store, *problem);
    }
}

}  // namespace Engine
