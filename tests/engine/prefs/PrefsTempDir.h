// A fresh, empty folder for one test's save files, removed when the test ends.
#pragma once

#include "tests/support/TempFolder.h"

namespace engine {

// A fresh, empty folder for one test's save files; removed, with everything in it, when the test
// ends.
class PrefsTempDir : public testing_support::TempFolder {
public:
    PrefsTempDir() : TempFolder("prefs") {}
};

}  // namespace engine
