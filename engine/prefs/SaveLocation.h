// Where the game keeps the player's data when no save folder is named.
#pragma once

#include <filesystem>

namespace engine {

// Where the game keeps the player's data when the command line names no --save-dir:
// $XDG_DATA_HOME/island-shop when XDG_DATA_HOME is set to an absolute path (a relative or empty
// value is ignored, as the XDG base-directory rules say), else $HOME/.local/share/island-shop.
// Without a usable $HOME the account's home directory from the user database stands in; with none
// at all, an "island-shop" folder under the working directory.
std::filesystem::path DefaultSaveDir();

}  // namespace engine
