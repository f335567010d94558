#pragma once

#include <string>
#include <string_view>

// Paths of assets as the loader sees them: relative to assets/, with forward slashes. Worked on
// as text rather than with std::filesystem, whose path parser would otherwise be the page's
// only use of it (some 4 KB of its wasm).
namespace Engine::AssetPath {

// Whether a reference stays inside assets/: not empty, not absolute, and no ".." anywhere.
bool StaysInside(std::string_view reference);
// What std::filesystem's lexically_normal makes of a path with no "..": no "." parts and no
// doubled slashes; a path ending in a slash or a "." keeps a slash at its end.
std::string Normal(std::string_view path);
// `path` as seen from `folder` (both relative and normal), as lexically_relative makes it.
std::string RelativeTo(std::string_view path, std::string_view folder);
// The folder holding `path` ("levels" for "levels/level03.json"; empty at the top).
std::string_view Folder(std::string_view path);
// The file's name without its last extension ("level03").
std::string_view Stem(std::string_view path);
// `path` inside `folder`, as the `/` of std::filesystem joins a relative path.
std::string Joined(std::string_view folder, std::string_view path);

}  // namespace Engine::AssetPath
