// An SQLite file layer that fails on request, the way a full disk or a dying drive would.
#pragma once

#include <cstddef>

namespace engine {

// A file layer under SQLite that fails on request, the way a full disk or a dying drive would:
// an SQLite VFS, registered under kName, that passes every call to the default VFS except the
// writes or syncs it was told to fail (they return an I/O error and do nothing).
//
// Arm(kind, nth, sticky) makes the nth call of that kind from now on fail, and with sticky every
// later one too; Disarm() lets everything through again. Counts are process-wide, for tests that
// drive one connection at a time.
class FaultyVfs {
public:
    static constexpr const char* kName = "island-faulty";
    enum class Call { Write, Sync };

    // Registers the VFS once (not as the default); safe to call from every test.
    static void Register();

    static void Arm(Call call, std::size_t nth, bool sticky);
    static void Disarm();
    // How many calls failed since the last Arm.
    static std::size_t failures();
};

}  // namespace engine
