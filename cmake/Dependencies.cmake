# Every third-party library comes from Debian's packages (tools/install-deps.sh installs them).
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)
# Navigation: Recast builds the mesh, Detour queries it, DetourCrowd moves the agents (no CMake
# package ships with them; the headers are <recastnavigation/...>).
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
# The desktop front end: window, renderer, text, images and sound.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image SDL2_mixer)
# The renderer: OpenGL ES 3.0 linked directly (as on phones), contexts made through EGL or GLX.
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
