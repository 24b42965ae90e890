// Tests of the asset library: a font from the asset folder first, then the system's fonts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/AssetKinds.h"
#include "engine/scene/AssetLibrary.h"

namespace {

namespace fs = std::filesystem;

// Looks up the same font name before and after a file of that name is put in a temporary asset
// folder, which shows that the folder wins over the system's fonts. A name found in neither place
// must fail with a message that gives the system folder.
TEST(AssetLibraryTest, AFontIsTakenFromTheAssetFolderFirstThenFromTheSystemsFonts) {
    const fs::path root = fs::temp_directory_path() / ("island-assets-" + std::to_string(getpid()));
    fs::create_directories(root / "fonts");
    const engine::AssetKind& fonts = engine::FontRef::kAssetKind;
    const fs::path system = fs::path(fonts.systemFolder) / "quicksand" / "Quicksand-Bold.ttf";
    std::string why;
    // Checked only where this font is installed, so the test also passes on machines without it.
    if (fs::exists(system)) {
        engine::AssetLibrary plain(root);
        EXPECT_EQ(plain.Find(fonts, "Quicksand-Bold", why), system) << why;
    }
    // Find only returns a path here, so the content need not be a real font.
    std::ofstream(root / "fonts" / "Quicksand-Bold.ttf") << "shipped";
    engine::AssetLibrary shipped(root);
    EXPECT_EQ(shipped.Find(fonts, "Quicksand-Bold", why), root / "fonts" / "Quicksand-Bold.ttf")
        << why;

    EXPECT_FALSE(shipped.Find(fonts, "NoSuchFont", why));
    EXPECT_NE(why.find(fonts.systemFolder), std::string::npos)
        << "the message names both places: " << why;
    EXPECT_FALSE(shipped.Find(engine::SpriteRef::kAssetKind, "Quicksand-Bold", why))
        << "only fonts look outside";
    fs::remove_all(root);
}

}  // namespace
