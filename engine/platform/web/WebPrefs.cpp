#include "engine/platform/web/WebPrefs.h"

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/web/StoredInt.h"

// Storage may be missing or refuse access (private modes, blocked cookies): every call guards
// against a throw. Keys arrive with their length, as a string_view is not terminated.

// The stored text's length in bytes, copied into `buffer` when it fits; -1 when absent.
// clang-format off
EM_JS(int, gulpo_storage_get, (const char* key, int keyLength, char* buffer, int capacity), {
    var text = null;
    try {
        text = window.localStorage.getItem("gulpo." + UTF8ToString(key, keyLength));
    } catch (e) {
        return -1;
    }
    if (text === null) {
        return -1;
    }
    var length = lengthBytesUTF8(text);
    if (length < capacity) {
        stringToUTF8(text, buffer, capacity);
    }
    return length;
});
// clang-format on

// clang-format off
EM_JS(int, gulpo_storage_set, (const char* key, int keyLength, int value), {
    try {
        window.localStorage.setItem("gulpo." + UTF8ToString(key, keyLength), String(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, gulpo_storage_remove, (const char* key, int keyLength), {
    try {
        window.localStorage.removeItem("gulpo." + UTF8ToString(key, keyLength));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, gulpo_storage_set_text, (const char* key, int keyLength, const char* text), {
    try {
        window.localStorage.setItem("gulpo." + UTF8ToString(key, keyLength), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Whether localStorage takes a write at all: a throwaway key, set and removed.
// clang-format off
EM_JS(int, gulpo_storage_writable, (), {
    try {
        window.localStorage.setItem("gulpo.probe", "1");
        window.localStorage.removeItem("gulpo.probe");
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace Engine {

namespace {

// Longer than any int in decimal: such a text cannot be a value and is not copied.
constexpr int kTextCapacity = 16;

int Length(std::string_view key) {
    return static_cast<int>(key.size());
}

// The text stored under `key`, whatever its length; nothing when absent.
std::optional<std::string> StoredText(std::string_view key) {
    std::string text(kTextCapacity, '\0');
    int length = gulpo_storage_get(key.data(), Length(key), text.data(), kTextCapacity);
    if (length >= kTextCapacity) {
        text.assign(static_cast<std::size_t>(length) + 1, '\0');
        length = gulpo_storage_get(key.data(), Length(key), text.data(), length + 1);
    }
    if (length < 0) {
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

// A commit the last page left part way is finished first, so the values read are all of it.
WebPrefs::WebPrefs() {
    std::string_view key = kCommitKey;
    std::optional<std::string> record = StoredText(key);
    if (!record) {
        return;
    }
    std::optional<std::vector<PrefsChange>> changes = Web::ParseCommit(*record);
    try {
        if (changes) {
            PrefsBackend::Commit(*changes);
        } else {
            Log::Error("prefs: localStorage " + std::string(kPrefix) + kCommitKey + " holds \"" +
                       *record + "\", not a commit; dropped");
        }
        Delete(key);
    } catch (const PrefsError& e) {
        Log::Error(std::string("prefs: a commit the last page left part way cannot be finished (") +
                   e.what() + ")");
    }
}

void WebPrefs::Commit(std::span<const PrefsChange> changes) {
    if (changes.size() == 1) {
        PrefsBackend::Commit(changes);
        return;
    }
    const std::string record = Web::EncodeCommit(changes);
    std::string_view key = kCommitKey;
    if (!gulpo_storage_set_text(key.data(), Length(key), record.c_str())) {
        throw PrefsError("the browser refused to store " + std::string(kPrefix) + kCommitKey +
                         " in localStorage");
    }
    // A refused item leaves the record, which the next page finishes.
    PrefsBackend::Commit(changes);
    Delete(key);
}

std::optional<int> WebPrefs::Get(std::string_view key) {
    char text[kTextCapacity];
    int length = gulpo_storage_get(key.data(), Length(key), text, kTextCapacity);
    if (length < 0) {
        return std::nullopt;
    }
    std::optional<int> value;
    if (length < kTextCapacity) {
        value = Web::ParseStoredInt(std::string_view(text, static_cast<std::size_t>(length)));
    }
    if (!value) {
        std::string held = length < kTextCapacity
                               ? "\"" + std::string(text, static_cast<std::size_t>(length)) + "\""
                               : "a text of " + std::to_string(length) + " bytes";
        Log::Error("prefs: localStorage " + std::string(kPrefix) + std::string(key) + " holds " +
                   held + ", not a whole number in the int range; read as its default");
    }
    return value;
}

std::optional<std::string> WebPrefs::WriteProblem() {
    if (!gulpo_storage_writable()) {
        return std::string("the browser refuses to keep anything in localStorage");
    }
    return std::nullopt;
}

void WebPrefs::Set(std::string_view key, int value) {
    if (!gulpo_storage_set(key.data(), Length(key), value)) {
        throw PrefsError("the browser refused to store " + std::string(kPrefix) + std::string(key) +
                         " in localStorage");
    }
}

void WebPrefs::Delete(std::string_view key) {
    if (!gulpo_storage_remove(key.data(), Length(key))) {
        throw PrefsError("the browser refused to remove " + std::string(kPrefix) +
                         std::string(key) + " from localStorage");
    }
}

}  // namespace Engine
