/*
 * Works on asset paths purely as text, without touching the disk. StaysInside, Normal and
 * RelativeTo split a path into parts, which drops empty and "." parts, and judge or rejoin those;
 * Folder, Stem and Joined work on the text directly.
 */
#include "engine/core/AssetPath.h"

#include <algorithm>
#include <vector>

namespace Engine::AssetPath {

namespace {

// The parts between the slashes, empty ones and "." left out.
std::vector<std::string_view> Parts(std::string_view path) {
    // Views into the caller's text, valid only as long as it lives.
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = std::min(path.find('/'), path.size());
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        // At the last part there is no slash to skip; min keeps the prefix within the text.
        path.remove_prefix(std::min(slash + 1, path.size()));
    }
    return parts;
}

std::string Join(const std::vector<std::string_view>& parts, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < parts.size(); ++i) {
        text += (text.empty() ? "" : "/") + std::string(parts[i]);
    }
    return text;
}

}  // namespace

bool StaysInside(std::string_view reference) {
    // A leading slash must be caught here, since Parts would drop it.
    if (reference.empty() || reference.front() == '/') {
        return false;
    }
    const std::vector<std::string_view> parts = Parts(reference);
    // Matches whole parts: "a..b" passes, while "a/../b" is refused although it leads back inside.
    return std::find(parts.begin(), parts.end(), "..") == parts.end();
}

std::string Normal(std::string_view path) {
    std::string text = Join(Parts(path), 0);
    // Taken from the original text because Parts loses the ending: "a//b/." becomes "a/b/".
    const bool ends = path.ends_with('/') || path == "." || path.ends_with("/.");
    if (text.empty()) {
        return path.empty() ? "" : ".";
    }
    return ends ? text + "/" : text;
}

std::string RelativeTo(std::string_view path, std::string_view folder) {
    const std::vector<std::string_view> to = Parts(path), from = Parts(folder);
    std::size_t same = 0;
    while (same < to.size() && same < from.size() && to[same] == from[same]) {
        ++same;
    }
    std::string text;
    // One step up for each part of the folder not shared: "levels/a.json" from "levels/old" gives
    // "../a.json".
    for (std::size_t i = same; i < from.size(); ++i) {
        text += "../";
    }
    text += Join(to, same);
    // Happens when nothing follows the steps up: "a" from "a/b" gives "..".
    if (text.ends_with('/')) {
        text.pop_back();
    }
    return text.empty() ? "." : text;
}

std::string_view Folder(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view Stem(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name == "." || name == "..") {
        return name;
    }
    const std::size_t dot = name.rfind('.');
    // A leading dot starts a name, not an extension: ".json" stays whole, "a.b.json" gives "a.b".
    return dot == 0 || dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string Joined(std::string_view folder, std::string_view path) {
    std::string text(folder);
    if (!text.empty() && text.back() != '/') {
        text += '/';
    }
    return text + std::string(path);
}

}  // namespace Engine::AssetPath
