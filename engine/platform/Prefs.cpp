#include "engine/platform/Prefs.h"

#include <exception>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// The installed backend, the values it refused (nothing: a deletion) and whether saving has
// stopped.
struct Store {
    std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefs>();
    std::map<std::string, std::optional<int>, std::less<>> unsaved;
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

// Writes the waiting values in turn; stops at the first the backend refuses.
bool WriteUnsaved(Store& store) {
    for (auto it = store.unsaved.begin(); it != store.unsaved.end();) {
        try {
            Write(*store.backend, it->first, it->second);
        } catch (const std::exception& e) {
            StopSaving(store, e.what());
            return false;
        }
        it = store.unsaved.erase(it);
    }
    SavingAgain(store);
    return true;
}

void Change(std::string_view key, std::optional<int> value) {
    Store& store = TheStore();
    if (!store.unsaved.empty()) {
        store.unsaved.insert_or_assign(std::string(key), value);
        WriteUnsaved(store);
        return;
    }
    try {
        Write(*store.backend, key, value);
        SavingAgain(store);
    } catch (const std::exception& e) {
        store.unsaved.insert_or_assign(std::string(key), value);
        StopSaving(store, e.what());
    }
}

std::optional<int> Read(std::string_view key) {
    Store& store = TheStore();
    auto waiting = store.unsaved.find(key);
    if (waiting != store.unsaved.end()) {
        return waiting->second;
    }
    try {
        return store.backend->Get(key);
    } catch (const std::exception& e) {
        if (!store.readFailureSaid) {
            store.readFailureSaid = true;
            Log::Error(std::string("prefs: a stored value cannot be read (") + e.what() +
                       "); its default is used");
        }
        return std::nullopt;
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

void MemoryPrefs::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Read(key).value_or(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    Change(key, value);
}

bool Prefs::HasKey(std::string_view key) {
    return Read(key).has_value();
}

void Prefs::DeleteKey(std::string_view key) {
    Change(key, std::nullopt);
}

bool Prefs::Retry() {
    Store& store = TheStore();
    if (!store.unsaved.empty()) {
        return WriteUnsaved(store);
    }
    if (store.failing && !store.backend->WriteProblem()) {
        SavingAgain(store);
    }
    return !store.failing;
}

bool Prefs::CanSave() {
    return !TheStore().failing;
}

void Prefs::Install(std::unique_ptr<PrefsBackend> backend) {
    Store& store = TheStore();
    store.backend = std::move(backend);
    store.unsaved.clear();
    store.failing = false;
    store.readFailureSaid = false;
    if (std::optional<std::string> problem = store.backend->WriteProblem()) {
        StopSaving(store, *problem);
    }
}

}  // namespace Engine
