// The `island` executable: the game and its tools on the command line.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    CommandLine line(ISLAND_ASSET_DIR, ISLAND_VERSION);
    if (std::optional<int> done =
            line.Parse(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr))
        return *done;
    return line.Run();
}
