// The publisher's SDK as the game sees it: one set-up call at launch.
#pragma once

namespace engine {

// The publisher's SDK, as the game sees it: one set-up call at launch. The desktop build has no
// SDK behind it, so the call only counts itself; a phone build links the real one here.
class Publisher {
public:
    static void Initialize() { ++initializeCalls_; }
    static int initializeCalls() { return initializeCalls_; }

private:
    static inline int initializeCalls_ = 0;
};

}  // namespace engine
