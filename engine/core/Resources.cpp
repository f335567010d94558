/*
 * Builds typed asset objects from a folder of JSON files, or from files already read, and keeps
 * them in a store sorted by path. A load goes through detail::AssetLoader in two passes: the first
 * creates an object per file from its "class" field, the second lets the objects read their
 * fields. The store is replaced only once the loader has returned, so an error on the way leaves
 * the old assets in place. Classes, store, retired assets and required classes are function-local
 * statics, used without a lock; classes have to be registered before a load.
 */
#include "engine/core/Resources.h"

#include "engine/core/AssetPack.h"
#include "engine/core/AssetPath.h"
#include "engine/core/AssetText.h"
#include "engine/core/FileBytes.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Engine {

namespace {

namespace fs = std::filesystem;

// One registered class. `base` is its registered parent or Asset itself, so IsA can climb from
// entry to entry. `factory` and `renew` are null together, for an abstract class.
struct AssetClass {
    std::string name;
    std::type_index type;
    std::type_index base;
    std::unique_ptr<Asset> (*factory)();
    void (*renew)(Asset&);
};

// Created on first use, so registration does not depend on the order in which static objects are
// set up. Adding a class may move the entries: a pointer from ClassOf or ClassNamed holds only
// until the next registration.
std::vector<AssetClass>& Classes() {
    static std::vector<AssetClass> classes;
    return classes;
}

// Sorted by path, so lookups are binary searches and LoadAll keeps path order for free.
std::vector<std::unique_ptr<Asset>>& Store() {
    static std::vector<std::unique_ptr<Asset>> store;
    return store;
}

// Assets a reload dropped from the store, kept alive for the pointers still held to them.
std::vector<std::unique_ptr<Asset>>& Retired() {
    static std::vector<std::unique_ptr<Asset>> retired;
    return retired;
}

// Matches the exact type only; climbing to base classes is left to IsA.
const AssetClass* ClassOf(std::type_index type) {
    for (const AssetClass& c : Classes()) {
        if (c.type == type) {
            return &c;
        }
    }
    return nullptr;
}

const AssetClass* ClassNamed(std::string_view name) {
    for (const AssetClass& c : Classes()) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

// Needs `assets` sorted by path and free of nulls. lower_bound gives the first path not below the
// one asked for: looking for "b.json" among "a.json" and "c.json" it stops at "c.json", hence the
// second comparison.
const Asset* FindIn(const std::vector<std::unique_ptr<Asset>>& assets, std::string_view path) {
    auto it =
        std::lower_bound(assets.begin(), assets.end(), path,
                         [](const auto& asset, std::string_view p) { return asset->path() < p; });
    return it != assets.end() && (*it)->path() == path ? it->get() : nullptr;
}

// Words for the end of an "expected ..." message. Abstract classes are left out because no file
// can name them, and the sort keeps the text independent of the order of registration.
std::string LoadableClassNames() {
    std::vector<std::string> names;
    for (const AssetClass& c : Classes()) {
        if (c.factory) {
            names.push_back(c.name);
        }
    }
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list.empty() ? "a registered asset class (none is registered)" : "one of " + list;
}

std::vector<std::type_index>& Required() {
    static std::vector<std::type_index> required;
    return required;
}

// Why `folder` is not a folder to load, in words that follow its name.
std::string NotAFolder(fs::file_type type, const std::error_code& error) {
    switch (type) {
        case fs::file_type::not_found:
            return "not found";
        case fs::file_type::regular:
            return "is a file";
        case fs::file_type::fifo:
            return "is a FIFO";
        case fs::file_type::character:
        case fs::file_type::block:
            return "is a device";
        case fs::file_type::socket:
            return "is a socket";
        default:
            return "cannot be opened (" + error.message() + ")";
    }
}

// Compares whole path components, so "/data/assets2" is not inside "/data/assets", as a plain
// string prefix would have it. Purely textual: both paths have to be canonical already. The folder
// counts as inside itself.
bool Inside(const fs::path& path, const fs::path& folder) {
    auto [end, unused] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

// A file kept for the length of the load: `path` is relative to the folder, `display` is the name
// used in messages. `value` has to outlive the first read, since ReadInto and Files go back to it.
struct ParsedFile {
    std::string path;
    std::string display;
    AssetValue value;
};

}  // namespace

namespace detail {

// The state of one load. It hands itself to the readers as their AssetLookup, so Find answers from
// the assets being loaded and not from the store.
class AssetLoader final : public AssetLookup {
public:
    // `folder` names the files in messages; Load reads them from it, LoadGiven takes them read.
    explicit AssetLoader(fs::path folder) : folder_(std::move(folder)) {}

    // Reads every JSON file of the folder, one at a time, so the first bad one stops the load.
    std::vector<std::unique_ptr<Asset>> Load() {
        std::vector<std::string> paths = JsonFiles();
        files_.reserve(paths.size());
        for (const std::string& path : paths) {
            // The name shown in messages is also the path the file is opened by.
            std::string display = (folder_ / path).generic_string();
            AssetValue value = ParseAssetText(display, ReadText(display), Resources::kMaxNesting);
            Create(path, std::move(display), std::move(value));
        }
        return ReadAll();
    }

    // Files read before (a data pack's): the page's load, which has no JSON to parse.
    std::vector<std::unique_ptr<Asset>> LoadGiven(std::vector<AssetFile> files) {
        // The files keep the order they are given in, and Find searches by path, so they have to
        // arrive sorted by path, as Files returns them.
        files_.reserve(files.size());
        for (AssetFile& file : files) {
            Create(file.path, AssetPath::Joined(folder_.generic_string(), file.path),
                   std::move(file.value));
        }
        return ReadAll();
    }

    // Every asset exists before any is read, so a reference may point at a later file.
    std::vector<std::unique_ptr<Asset>> ReadAll() {
        for (std::size_t i = 0; i < assets_.size(); ++i) {
            AssetReader reader(*this, files_[i].value, files_[i].display);
            assets_[i]->Read(reader);
            // Called for its effect on the reader, not its answer: Create used "class", the
            // asset's own Read did not, and RefuseUnknownFields must not take it for an unknown
            // field.
            reader.Has("class");
            ReadSchemaReference(reader, *assets_[i]);
            reader.RefuseUnknownFields();
        }
        CheckRequired();
        // Leaves assets_ empty but files_ filled, which is what ReadInto and Files work from.
        return std::move(assets_);
    }

    // After Load: the files as they were read.
    std::vector<AssetFile> Files() const {
        std::vector<AssetFile> files;
        for (const ParsedFile& file : files_) {
            files.push_back({file.path, file.value});
        }
        return files;
    }

    // After Load has checked every file: reads the same files again into `current`'s assets
    // where a file kept its path and class, and into the loaded assets for the others, so that
    // references lead to the assets that stay. Returns the new store; what `current` still
    // holds afterwards left it.
    std::vector<std::unique_ptr<Asset>> ReadInto(std::vector<std::unique_ptr<Asset>>& current,
                                                 std::vector<std::unique_ptr<Asset>> loaded) {
        // Both are sorted by path.
        auto old = current.begin();
        // Walks both lists side by side. With a, b, d in `current` and a, c, d in `loaded`, the
        // old a and d are taken over, c stays the new object and b is passed by and left in
        // `current`. `old` moves on from a slot as it empties it, so no null is looked at.
        for (std::unique_ptr<Asset>& asset : loaded) {
            while (old != current.end() && (*old)->path() < asset->path()) {
                ++old;
            }
            if (old != current.end() && (*old)->path() == asset->path() &&
                (*old)->className() == asset->className()) {
                // This destroys the newly loaded twin, so references to it from other loaded
                // assets are stale until the second Read below.
                asset = std::move(*old++);
            }
            // Without this, a field that was removed from the file would keep its old value
            // instead of going back to the default.
            Renew(*asset);
        }
        // The list has to be complete before the first Read, because references are looked up in
        // assets_.
        assets_ = std::move(loaded);
        for (std::size_t i = 0; i < assets_.size(); ++i) {
            AssetReader reader(*this, files_[i].value, files_[i].display);
            assets_[i]->Read(reader);
        }
        return std::move(assets_);
    }

    const Asset* Find(std::string_view path) const override { return FindIn(assets_, path); }
    bool IsA(const Asset& asset, std::type_index type) const override {
        return Resources::IsA(asset, type);
    }
    // Asset itself has no entry in the registry, so the fallback names it; an unregistered type
    // gets the same word.
    std::string ClassName(std::type_index type) const override {
        const AssetClass* c = ClassOf(type);
        return c ? c->name : "Asset";
    }

private:
    static constexpr const char* kSchemaFolder = "schema";

    // Returns paths relative to the folder, with forward slashes. Sorting them gives the store its
    // order and makes the first bad file the same one whatever order the system lists them in.
    std::vector<std::string> JsonFiles() const {
        std::error_code error;
        // status follows links, so the folder given may itself be a link to a folder.
        const fs::file_type type = fs::status(folder_, error).type();
        if (type != fs::file_type::directory) {
            throw AssetError(folder_.generic_string() + ": " + NotAFolder(type, error) +
                             "; expected a folder of assets");
        }
        const fs::path root = fs::canonical(folder_, error);
        std::vector<std::string> paths;
        // A failed step sets `error`, which ends the loop; the test after it then throws, so a
        // listing cut short is not loaded as if it were whole.
        for (fs::recursive_directory_iterator it(folder_, error), end; !error && it != end;
             it.increment(error)) {
            // Only at the top level: "levels/schema" is searched like any other folder.
            if (it.depth() == 0 && it->path().filename() == kSchemaFolder) {
                it.disable_recursion_pending();
                continue;
            }
            // Checked before the type and extension, so a link leading outside is refused whatever
            // it is called or points at.
            if (it->is_symlink(error)) {
                RefuseLinkOutside(it->path(), root);
            }
            if (it->is_regular_file(error) && it->path().extension() == ".json") {
                // Worked out from the names alone, so a linked file is known by the link's path
                // and not by its target's.
                paths.push_back(it->path().lexically_relative(folder_).generic_string());
            }
        }
        if (error) {
            throw AssetError(folder_.generic_string() + ": cannot be listed (" + error.message() +
                             ")");
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // A link is followed only where it stays inside the folder: assets come from the folder
    // that was given, whatever its links point at. Links to folders are not followed at all.
    void RefuseLinkOutside(const fs::path& link, const fs::path& root) const {
        std::error_code error;
        // canonical needs the target to exist, so a dangling link ends up in the error branch.
        fs::path target = fs::canonical(link, error);
        std::string display = link.generic_string();
        if (error) {
            throw AssetError(display + ": is a link to nothing (" + error.message() +
                             "); expected a path inside " + folder_.generic_string());
        }
        if (!Inside(target, root)) {
            throw AssetError(display + ": is a link to " + target.generic_string() +
                             "; expected a path inside " + folder_.generic_string());
        }
    }

    // "$schema" lets an editor check the file as it is typed; it has to name the schema of the
    // file's own class, as a path from the file to schema/<class>.schema.json.
    static void ReadSchemaReference(const AssetReader& reader, const Asset& asset) {
        if (!reader.Has("$schema")) {
            return;
        }
        // For "levels/one.json" of class Level this is "../schema/Level.schema.json". The
        // comparison below is of text, so another spelling of the same path does not match.
        std::string expected = AssetPath::RelativeTo(
            std::string(kSchemaFolder) + "/" + asset.className() + ".schema.json",
            AssetPath::Folder(asset.path()));
        std::string reference;
        reader.Read("$schema", reference);
        if (reference != expected) {
            reader.Fail("$schema", "\"" + expected + "\"");
        }
    }

    // A doubled class throws at once and lists the paths involved, while missing classes are
    // gathered first so that one message names them together. Derived classes count towards a
    // required base.
    void CheckRequired() const {
        std::string missing;
        for (std::type_index type : Required()) {
            std::vector<std::string> found;
            for (const auto& asset : assets_) {
                if (Resources::IsA(*asset, type)) {
                    found.push_back(asset->path());
                }
            }
            if (found.size() > 1) {
                std::string list;
                for (const std::string& path : found) {
                    list += (list.empty() ? "" : ", ") + path;
                }
                throw AssetError(folder_.generic_string() + ": has " +
                                 std::to_string(found.size()) + " " + ClassName(type) +
                                 " assets (" + list + "); expected exactly one");
            }
            if (found.empty()) {
                missing += (missing.empty() ? "" : ", ") + ClassName(type);
            }
        }
        if (!missing.empty()) {
            // A comma means that at least two names were joined, which picks the plural wording;
            // this relies on class names holding no comma.
            bool one = missing.find(',') == std::string::npos;
            throw AssetError(folder_.generic_string() + ": has no " + missing + " asset" +
                             (one ? "" : "s") + "; expected exactly one" + (one ? "" : " of each"));
        }
    }

    // The first pass for one file: it picks the class and makes the object, but reads no field
    // except "class".
    void Create(const std::string& path, std::string display, AssetValue value) {
        if (!value.IsObject()) {
            throw AssetError(display + ": the file holds " +
                             std::string(value.IsList() ? "a list" : "a single value") +
                             "; expected an object with a \"class\"");
        }
        const AssetValue* named = value.Find("class");
        if (!named || !named->IsString()) {
            throw AssetError(
                display + ": " +
                (!named ? std::string("has no \"class\"") : "class is " + named->Dump()) +
                "; expected the name of an asset class");
        }
        // A reference into `value`, so `value` may be moved only after the last use of `name`;
        // that is why files_ is filled last.
        const std::string& name = named->text();
        const AssetClass* assetClass = ClassNamed(name);
        // An unknown class and an abstract one get the same message.
        if (!assetClass || !assetClass->factory) {
            throw AssetError(display + ": class is " + named->Dump() + "; expected " +
                             LoadableClassNames());
        }
        std::unique_ptr<Asset> asset = assetClass->factory();
        asset->name_ = AssetPath::Stem(path);
        asset->path_ = path;
        asset->className_ = name;
        assets_.push_back(std::move(asset));
        files_.push_back({path, std::move(display), std::move(value)});
    }

    // Renewing assigns a freshly built object over the whole asset, which would wipe its identity
    // too, so name, path and class are set aside and put back. The class is sure to have a
    // `renew`, because Create accepts only classes with a factory.
    static void Renew(Asset& asset) {
        std::string name = std::move(asset.name_), path = std::move(asset.path_),
                    className = std::move(asset.className_);
        ClassNamed(className)->renew(asset);
        asset.name_ = std::move(name);
        asset.path_ = std::move(path);
        asset.className_ = std::move(className);
    }

    static std::string ReadText(const std::string& display) {
        std::string why;
        std::optional<std::string> text = ReadFileBytes(display, Resources::kMostFileBytes, &why);
        if (!text) {
            throw AssetError(display + ": " + why);
        }
        return std::move(*text);
    }

    fs::path folder_;
    // Runs in step with files_: the same index is the same file in both.
    std::vector<std::unique_ptr<Asset>> assets_;
    std::vector<ParsedFile> files_;
};

}  // namespace detail

// Repeating a registration exactly does nothing. The same name with another type or base, or the
// same type under a second name, throws std::logic_error.
void Resources::RegisterClass(std::string name, std::type_index type, std::type_index base,
                              Factory factory, Renew renew) {
    if (const AssetClass* same = ClassNamed(name)) {
        if (same->type == type && same->base == base) {
            return;
        }
        throw std::logic_error("asset class \"" + name + "\" is registered twice");
    }
    if (ClassOf(type)) {
        throw std::logic_error("asset class \"" + name +
                               "\" is already registered by another name");
    }
    // With bases registered first, each chain leads to earlier entries and ends at Asset, so the
    // climb in IsA terminates.
    if (base != typeid(Asset) && !ClassOf(base)) {
        throw std::logic_error("asset class \"" + name + "\": its base class is not registered");
    }
    Classes().push_back({std::move(name), type, base, factory, renew});
}

void Resources::RequireExactlyOne(std::type_index type) {
    // A class listed twice would be named twice in the message about missing ones.
    if (std::find(Required().begin(), Required().end(), type) == Required().end()) {
        Required().push_back(type);
    }
}

void Resources::LoadFolder(const std::filesystem::path& folder) {
    // The assignment destroys the previous assets, so pointers to them end here; ReloadFolder is
    // the call that keeps them.
    Store() = detail::AssetLoader(folder).Load();
}

void Resources::ReloadFolder(const std::filesystem::path& folder) {
    detail::AssetLoader loader(folder);
    std::vector<std::unique_ptr<Asset>> loaded = loader.Load();
    // From here on the store is being taken apart: ReadInto moves the kept assets out and leaves
    // nulls behind. Bad files therefore have to be found by Load above, while nothing has changed.
    std::vector<std::unique_ptr<Asset>> store = loader.ReadInto(Store(), std::move(loaded));
    for (std::unique_ptr<Asset>& left : Store()) {
        // What is not null was not taken over: its file is gone or names another class.
        if (left) {
            Retired().push_back(std::move(left));
        }
    }
    Store() = std::move(store);
}

void Resources::CheckFolder(const std::filesystem::path& folder) {
    detail::AssetLoader(folder).Load();
}

std::vector<AssetFile> Resources::CheckedFiles(const std::filesystem::path& folder) {
    detail::AssetLoader loader(folder);
    loader.Load();
    return loader.Files();
}

void Resources::LoadFiles(const std::filesystem::path& folder, std::vector<AssetFile> files) {
    Store() = detail::AssetLoader(folder).LoadGiven(std::move(files));
}

void Resources::LoadPack(const std::filesystem::path& pack, const std::filesystem::path& folder) {
    const std::string display = pack.generic_string();
    std::string why;
    std::optional<std::string> bytes = ReadFileBytes(display, AssetPack::kMostFileBytes, &why);
    std::vector<AssetFile> files;
    // Unpack runs only if the bytes were read, and `why` comes from whichever of the two failed.
    if (!bytes ||
        !AssetPack::Unpack({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()},
                           files, why)) {
        throw AssetError(display + ": " + why);
    }
    LoadFiles(folder, std::move(files));
}

// Starts at the object's dynamic type and climbs the registered bases until one matches or Asset,
// which has no entry, ends the chain. An object of an unregistered class is therefore only an
// Asset.
bool Resources::IsA(const Asset& asset, std::type_index type) {
    if (type == typeid(Asset)) {
        return true;
    }
    for (const AssetClass* c = ClassOf(typeid(asset)); c; c = ClassOf(c->base)) {
        if (c->type == type) {
            return true;
        }
    }
    return false;
}

// Retired assets are not touched, here or in Reset, so pointers to those stay good while pointers
// into the store do not.
void Resources::Unload() {
    Store().clear();
}

void Resources::Reset() {
    Unload();
    Classes().clear();
    Required().clear();
}

std::vector<const Asset*> Resources::Matching(std::type_index type, std::string_view folder) {
    std::string prefix(folder);
    // The slash keeps "levels" from matching "levels2/a.json". An empty prefix matches every path.
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    std::vector<const Asset*> found;
    for (const auto& asset : Store()) {
        if (asset->path().starts_with(prefix) && IsA(*asset, type)) {
            found.push_back(asset.get());
        }
    }
    return found;
}

const Asset* Resources::Find(std::string_view path) {
    return FindIn(Store(), path);
}

}  // namespace Engine
