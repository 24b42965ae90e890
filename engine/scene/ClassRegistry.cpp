// The class registry: component classes by their scene-data names.
#include <map>

#include "engine/scene/ClassInfo.h"

namespace engine {

namespace {
std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& Classes() {
    static std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes;
    return classes;
}
}  // namespace

const ClassInfo* ClassRegistry::Find(std::string_view name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second.get();
}

const ClassInfo& ClassRegistry::Add(std::unique_ptr<ClassInfo> info) {
    auto [it, inserted] = Classes().try_emplace(info->name, std::move(info));
    return *it->second;  // a second registration under one name keeps the first
}

std::vector<const ClassInfo*> ClassRegistry::All() {
    std::vector<const ClassInfo*> all;
    for (const auto& [name, info] : Classes()) all.push_back(info.get());
    return all;
}

const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view methodName) const {
    for (const MethodInfo& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

namespace detail {
std::string TargetName(const char* mangled) {
    // Itanium names of plain classes are "<length><name>", optionally nested in "N...E".
    std::string_view s(mangled);
    std::string out;
    if (!s.empty() && s.front() == 'N') s.remove_prefix(1);
    while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        std::size_t len = 0;
        while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
            len = len * 10 + static_cast<std::size_t>(s.front() - '0');
            s.remove_prefix(1);
        }
        if (len > s.size()) break;
        out = std::string(s.substr(0, len));  // the innermost name
        s.remove_prefix(len);
    }
    return out.empty() ? std::string(mangled) : out;
}
}  // namespace detail

}  // namespace engine
