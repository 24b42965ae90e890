// The game's asset folder for fuzz targets, and private copies of its scenes and prefabs.
#include "tests/fuzz/support/FuzzAssets.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace fuzz_support {

namespace fs = std::filesystem;

const fs::path& GameAssetDir() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const fs::path dir = ISLAND_ASSET_DIR;
    return dir;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that can't be opened gives an empty string, not an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

ScratchAssets::ScratchAssets() {
    // The process id separates fuzzers running at the same time.
    root_ = fs::temp_directory_path() / ("island-fuzz-" + std::to_string(getpid())) / "assets";
    // Clears what an earlier process with the same id left behind; create_symlink throws if its
    // target already exists.
    fs::remove_all(root_.parent_path());
    fs::create_directories(root_);
    for (const auto& entry : fs::directory_iterator(GameAssetDir())) {
        const fs::path target = root_ / entry.path().filename();
        // Write may only replace files in these two folders, since every other entry links to the
        // real assets.
        if (entry.is_directory() &&
            (entry.path().filename() == "scenes" || entry.path().filename() == "prefabs"))
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        else fs::create_symlink(entry.path(), target);
    }
}

ScratchAssets::~ScratchAssets() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_.parent_path(), ignored);
}

void ScratchAssets::Write(const fs::path& relative, std::string_view text) const {
    std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace fuzz_support
