// Reads one JSON value as a reflected value of a given type, reporting each mismatch.
#pragma once

#include <vector>

#include "engine/scene/SceneData.h"
#include "engine/scene/SceneProblems.h"

namespace engine {

class AssetLibrary;
class ClassInfo;
class JsonValue;
struct MethodInfo;
class ReferenceResolver;
struct TypeDesc;

// Reads one JSON value as a reflected value of a given type (see SceneData.h for how each is
// written) and turns it into FieldWrites. Every mismatch is a problem at the site, whose subject
// grows with the path inside the value ("Stall.prices[2].amount"); a bad element does not stop
// the others from being read.
class ValueReader {
public:
    static constexpr std::size_t kMaxListLength = 100000;

    ValueReader(ReferenceResolver& references, const AssetLibrary& assets, SceneProblems& problems)
        : references_(references), assets_(assets), problems_(problems) {}

    // `path` leads from the component to the value; it is restored before returning.
    void Read(const TypeDesc& type, const JsonValue& value, const ProblemSite& site,
              std::vector<FieldStep>& path, std::vector<FieldWrite>& out);

private:
    void ReadEnum(const TypeDesc& type, const JsonValue& value, const ProblemSite& site,
                  std::vector<FieldStep>& path, std::vector<FieldWrite>& out);
    void ReadRef(const TypeDesc& type, const JsonValue& value, const ProblemSite& site,
                 std::vector<FieldStep>& path, std::vector<FieldWrite>& out);
    void ReadAsset(const TypeDesc& type, const JsonValue& value, const ProblemSite& site,
                   std::vector<FieldStep>& path, std::vector<FieldWrite>& out);
    void ReadList(const TypeDesc& type, const JsonValue& value, const ProblemSite& site,
                  std::vector<FieldStep>& path, std::vector<FieldWrite>& out);
    void ReadStruct(const TypeDesc& type, const JsonValue& value, const ProblemSite& site,
                    std::vector<FieldStep>& path, std::vector<FieldWrite>& out);
    void ReadBinding(const JsonValue& value, const ProblemSite& site, std::vector<FieldStep>& path,
                     std::vector<FieldWrite>& out);
    void ReadBindingArg(const ClassInfo& type, const MethodInfo& method, const JsonValue* arg,
                        const ProblemSite& site, std::vector<FieldStep>& path,
                        std::vector<FieldWrite>& out);

    ReferenceResolver& references_;
    const AssetLibrary& assets_;
    SceneProblems& problems_;
};

}  // namespace engine
