// Test behaviours that write every lifecycle hook they receive to one shared journal.
#include "tests/engine/world/Probe.h"

#include "engine/object/Fault.h"

namespace probe {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Probe::EachFrame() {
    ++frames;
    if (throwInFrame) throw engine::Fault("the probe was told to fail");
}

ENGINE_REFLECT(Probe) {
    r.Field("label", &Probe::label)
        .Field("other", &Probe::other)
        .Field("peer", &Probe::peer)
        .Field("targets", &Probe::targets)
        .Field("throwInFrame", &Probe::throwInFrame)
        .Method("Ping", &Probe::Ping);
}

ENGINE_REFLECT(EarlyProbe) { r.Base<Probe>().ExecutionOrder(-10); }

}  // namespace probe
