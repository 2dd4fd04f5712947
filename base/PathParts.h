// A path's parts, taken and joined as text: no lookup, no link followed.
#pragma once

#include <string>
#include <string_view>

namespace base {

// The folder that holds `path`'s last component: "." for a bare name, "/" for "/name".
std::string folderOf(std::string_view path);
// `path`'s last component: what follows its last '/'.
std::string_view lastComponentOf(std::string_view path);
// Appends `name` to the folder path `path`, with a '/' between them unless the path is empty or
// already ends with one.
void appendPathComponent(std::string& path, std::string_view name);

}  // namespace base
