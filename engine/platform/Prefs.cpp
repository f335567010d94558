#include "engine/platform/Prefs.h"

namespace Engine {

namespace {

std::unique_ptr<PrefsBackend>& Backend() {
    static std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefs>();
    return backend;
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
    return Current().Get(key).value_or(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    Current().Set(key, value);
}

bool Prefs::HasKey(std::string_view key) {
    return Current().Get(key).has_value();
}

void Prefs::DeleteKey(std::string_view key) {
    Current().Delete(key);
}

void Prefs::Install(std::unique_ptr<PrefsBackend> backend) {
    Backend() = std::move(backend);
}

PrefsBackend& Prefs::Current() {
    return *Backend();
}

}  // namespace Engine
