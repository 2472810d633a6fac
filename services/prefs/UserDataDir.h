// Where the game keeps a player's data between runs: preferences, logs, generated keys.
//
// The --data-dir flag wins; otherwise the XDG base directory rules pick the folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zc {

inline constexpr std::string_view kUserDataFolderName = "zento-corvels";
// The preference store's file inside the user data directory.
inline constexpr std::string_view kPreferenceFileName = "prefs.json";

// The flag if given (an empty path counts as not given), else $XDG_DATA_HOME/zento-corvels,
// else $HOME/.local/share/zento-corvels. An empty or relative XDG_DATA_HOME is ignored, as the
// XDG rules require. With no usable home at all the folder is relative to the working directory.
std::filesystem::path userDataDir(const std::optional<std::filesystem::path>& dataDirFlag);

}  // namespace zc
