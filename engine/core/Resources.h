#pragma once

#include <concepts>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/AssetPack.h"

namespace Engine {

// The store of settings assets and the registry of their classes.
//
// Classes are registered by code with their base class before the assets load. Registration is
// a function call on purpose: a self-registering static object in a static library is dropped
// by the linker when nothing else in its file is referenced.
class Resources {
public:
    // Registers T under the name asset files give in "class". Base must be Asset or a class
    // registered before. An abstract class can be a base but no file can name it.
    template <std::derived_from<Asset> T, std::derived_from<Asset> Base = Asset>
    static void RegisterClass(std::string name) {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<T, Base>,
                      "an asset class derives from its registered base");
        Factory factory = nullptr;
        Renew renew = nullptr;
        if constexpr (!std::is_abstract_v<T>) {
            factory = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
            renew = [](Asset& asset) { static_cast<T&>(asset) = T(); };
        }
        RegisterClass(std::move(name), typeid(T), typeid(Base), factory, renew);
    }

    // Makes a load fail unless it finds exactly one asset of class T (or a class derived from
    // it): the assets a scene cannot start without.
    template <std::derived_from<Asset> T>
    static void RequireExactlyOne() {
        RequireExactlyOne(typeid(T));
    }

    // Loads every *.json file under `folder` (recursively), replacing what was loaded before.
    // The top-level schema/ folder holds the files' JSON Schemas and is not loaded; a file may
    // name its schema in "$schema" (a path to schema/<class>.schema.json). A link that leads
    // outside the folder, a file nested deeper than kMaxNesting, a field its class does not
    // read and a required class missing or doubled are refused. All or nothing: on the first
    // bad file it throws AssetError and the store keeps its previous contents.
    static void LoadFolder(const std::filesystem::path& folder);

    // Lists and objects inside each other, counting the file's own object. Checked on the text
    // before it is parsed, so nothing after it (parser, messages, destruction) meets a deeper
    // file.
    static constexpr int kMaxNesting = 64;

    // The most bytes an asset file may hold. The largest today is under 6 KB (a level); this
    // leaves room for levels a hundred times longer, while a huge file in the folder is refused
    // before it is read, and the parsed tree of one this size stays near ten times it.
    static constexpr std::size_t kMostFileBytes = std::size_t{1} << 20;

    // Loads `folder` again into the assets already loaded: an asset whose file is still there
    // with the same class keeps its address and takes the file's new values, so every pointer
    // handed out sees them. All or nothing, as LoadFolder: a bad file throws AssetError and
    // nothing changes. An asset whose file is gone or names another class leaves the store but
    // stays alive for whoever still holds it.
    static void ReloadFolder(const std::filesystem::path& folder);

    // Reads `folder` and checks it as LoadFolder would, throwing the same AssetError, but
    // keeps nothing: the store stays as it is. A watcher asks whether an edit loads before it
    // is time to apply it.
    static void CheckFolder(const std::filesystem::path& folder);

    // Checks `folder` as CheckFolder does and returns its files as they were read: what a data
    // pack holds (AssetPack.h).
    static std::vector<AssetFile> CheckedFiles(const std::filesystem::path& folder);

    // Loads files read before (a data pack's) as LoadFolder loads a folder's, with the same
    // checks, all or nothing; messages name each file as inside `folder`.
    static void LoadFiles(const std::filesystem::path& folder, std::vector<AssetFile> files);

    // Loads the data pack `pack` (AssetPack.h) through LoadFiles. A pack that cannot be read,
    // of another format, cut short or damaged is refused whole with AssetError.
    static void LoadPack(const std::filesystem::path& pack, const std::filesystem::path& folder);

    // Every loaded asset whose class is T or derives from it, sorted by path. A non-empty
    // `folder` ("levels") keeps only the assets under it.
    template <std::derived_from<Asset> T>
    static std::vector<const T*> LoadAll(std::string_view folder = {}) {
        std::vector<const T*> found;
        for (const Asset* asset : Matching(typeid(T), folder)) {
            found.push_back(static_cast<const T*>(asset));
        }
        return found;
    }

    // The asset at `path` (relative to assets/) if it is a T, else nullptr.
    template <std::derived_from<Asset> T>
    static const T* Load(std::string_view path) {
        const Asset* asset = Find(path);
        return asset && IsA(*asset, typeid(T)) ? static_cast<const T*>(asset) : nullptr;
    }

    // Every loaded asset, sorted by path.
    static std::vector<const Asset*> All() { return Matching(typeid(Asset), {}); }
    static bool IsA(const Asset& asset, std::type_index type);

    // Drops the loaded assets; the classes stay registered.
    static void Unload();
    // Drops the loaded assets, the registered classes and the required ones (tests start from
    // nothing).
    static void Reset();

private:
    using Factory = std::unique_ptr<Asset> (*)();
    // Puts an asset of the class back to the values its constructor gives.
    using Renew = void (*)(Asset&);
    static void RegisterClass(std::string name, std::type_index type, std::type_index base,
                              Factory factory, Renew renew);
    static void RequireExactlyOne(std::type_index type);
    static std::vector<const Asset*> Matching(std::type_index type, std::string_view folder);
    static const Asset* Find(std::string_view path);
};

}  // namespace Engine
