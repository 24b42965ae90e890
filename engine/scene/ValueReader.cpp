// Reads one JSON value as a reflected value of a given type, reporting each mismatch.
#include "engine/scene/ValueReader.h"

#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/JsonValue.h"
#include "engine/scene/MethodBinding.h"
#include "engine/scene/ReferenceResolver.h"
#include "engine/scene/ValueParse.h"

namespace engine {

namespace {
// Walks a JSON value alongside its type description and turns it into a flat list of field writes,
// without touching an object itself. Read picks a reader by the type's kind; simple values append
// one write at the current path, while lists, structs and bindings push a step, call Read for the
// part inside and pop the step again. The path is shared through the whole recursion, so each push
// needs its pop. A mismatch goes to the problems and yields no write for that part, so the output
// can hold good writes next to reported problems.
ProblemSite Inner(const ProblemSite& site, const std::string& step) {
    ProblemSite inner = site;
    inner.subject += step;
    return inner;
}

// Joins the names with commas for an error message; a struct without fields gives "none" instead
// of an empty list.
std::string FieldNames(const std::vector<FieldInfo>& fields) {
    std::string names;
    for (const FieldInfo& f : fields) names += (names.empty() ? "" : ", ") + f.name;
    return names.empty() ? "none" : names;
}

// Looks the field up in the reflected description of MethodBinding. The reference points into that
// description, not to a local copy, so its address can be kept in a path step.
const FieldInfo& BindingField(std::string_view name) {
    const StructDesc& desc = *TypeOf<MethodBinding>().structDesc;
    for (const FieldInfo& f : desc.fields)
        if (f.name == name) return f;
    return desc.fields.front();
}

const char* ArgWords(ArgKind kind) {
    switch (kind) {
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::String: return "a string";
        case ArgKind::Bool: return "true or false";
        case ArgKind::Object: return "a reference";
        case ArgKind::None: break;
    }
    return "nothing";
}

// Runs `parse` on the value and writes what it gives, or reports why it gave nothing.
template <class Parse>
void Emit(const JsonValue& value, const ProblemSite& site, const std::vector<FieldStep>& path,
          std::vector<FieldWrite>& out, SceneProblems& problems, Parse parse) {
    std::string why;
    // The parsers used here give a reason whenever they give nothing, so it is added without a
    // check for empty text.
    if (auto v = parse(value, why)) out.push_back({path, SceneValue(*v)});
    else problems.Add(site, why);
}

// Serves the two, three and four component vectors: the array must hold exactly Vec::length()
// numbers, written from x onwards.
template <class Vec>
std::optional<Vec> VectorOf(const JsonValue& value, std::string& why) {
    Vec v;
    if (!value_parse::Floats(value, &v.x, Vec::length(), why)) return std::nullopt;
    return v;
}
}  // namespace

void ValueReader::Read(const TypeDesc& type, const JsonValue& value, const ProblemSite& site,
                       std::vector<FieldStep>& path, std::vector<FieldWrite>& out) {
    namespace vp = value_parse;
    switch (type.kind) {
        case TypeKind::Bool: return Emit(value, site, path, out, problems_, vp::Bool);
        case TypeKind::Int: return Emit(value, site, path, out, problems_, vp::Int32);
        case TypeKind::Int64: return Emit(value, site, path, out, problems_, vp::Int64);
        case TypeKind::Float: return Emit(value, site, path, out, problems_, vp::Float);
        case TypeKind::Double: return Emit(value, site, path, out, problems_, vp::Double);
        case TypeKind::String: return Emit(value, site, path, out, problems_, vp::String);
        case TypeKind::Vec2: return Emit(value, site, path, out, problems_, VectorOf<glm::vec2>);
        case TypeKind::Vec3: return Emit(value, site, path, out, problems_, VectorOf<glm::vec3>);
        case TypeKind::Vec4: return Emit(value, site, path, out, problems_, VectorOf<glm::vec4>);
        case TypeKind::Quat: return Emit(value, site, path, out, problems_, vp::Rotation);
        case TypeKind::Colour: return Emit(value, site, path, out, problems_, vp::ColourValue);
        case TypeKind::Enum: return ReadEnum(type, value, site, path, out);
        case TypeKind::Ref: return ReadRef(type, value, site, path, out);
        case TypeKind::Asset: return ReadAsset(type, value, site, path, out);
        case TypeKind::List: return ReadList(type, value, site, path, out);
        case TypeKind::Struct:
            // A binding is a struct too, but its single "arg" key goes to a different field for
            // each kind of argument. It has to be caught before the general case, which matches
            // keys to field names one to one.
            if (type.structDesc == TypeOf<MethodBinding>().structDesc)
                return ReadBinding(value, site, path, out);
            return ReadStruct(type, value, site, path, out);
    }
}

void ValueReader::ReadEnum(const TypeDesc& type, const JsonValue& value, const ProblemSite& site,
                           std::vector<FieldStep>& path, std::vector<FieldWrite>& out) {
    const EnumDesc& e = *type.enumDesc;
    // Built up front because both failures below list the allowed names.
    std::string listing = " (one of " + e.Listing() + ")";
    if (!value.isString()) {
        problems_.Add(site, "expected the name of a " + e.typeName + listing + ", got " +
                                value.Describe() +
                                (value.isNumber() ? "; enum values are written by name" : ""));
        return;
    }
    std::optional<int> v = e.ValueOf(value.string());
    if (!v) {
        problems_.Add(site, value.Describe() + " is not a " + e.typeName + listing);
        return;
    }
    // Stored as a 32-bit integer, the same form an Int field is written in.
    out.push_back({path, SceneValue(static_cast<std::int32_t>(*v))});
}

void ValueReader::ReadRef(const TypeDesc& type, const JsonValue& value, const ProblemSite& site,
                          std::vector<FieldStep>& path, std::vector<FieldWrite>& out) {
    // Null is a value here and writes an empty reference, unlike a null binding, which writes
    // nothing.
    if (value.isNull()) {
        out.push_back({path, SceneValue(SceneRef{})});
        return;
    }
    if (!value.isString()) {
        problems_.Add(site,
                      "expected a reference (an object path such as \"/Shop\") or null, got " +
                          value.Describe());
        return;
    }
    std::string why;
    // The type, context and node go along so that the path is resolved for this field and from
    // this place in the scene. When nothing comes back and `why` is empty, no problem is added
    // here.
    if (auto ref = references_.Resolve(type, value.string(), site.context, site.node, why))
        out.push_back({path, SceneValue(*ref)});
    else if (!why.empty()) problems_.Add(site, why);
}

void ValueReader::ReadAsset(const TypeDesc& type, const JsonValue& value, const ProblemSite& site,
                            std::vector<FieldStep>& path, std::vector<FieldWrite>& out) {
    const AssetKind& kind = *type.assetKind;
    // Null and "" both mean no asset and write an empty one. This comes before the lookup, so Find
    // is never asked for an empty name.
    if (value.isNull() || (value.isString() && value.string().empty())) {
        out.push_back({path, SceneValue(SceneAsset{})});
        return;
    }
    if (!value.isString()) {
        problems_.Add(
            site, std::string("expected the name of a ") + kind.kind + ", got " + value.Describe());
        return;
    }
    std::string why;
    // The write carries both the name as given in the scene and the file it was found as.
    if (auto file = assets_.Find(kind, value.string(), why))
        out.push_back({path, SceneValue(SceneAsset{value.string(), *file})});
    else problems_.Add(site, why);
}

void ValueReader::ReadList(const TypeDesc& type, const JsonValue& value, const ProblemSite& site,
                           std::vector<FieldStep>& path, std::vector<FieldWrite>& out) {
    if (!value.isArray()) {
        problems_.Add(site, "expected an array (a " + type.name + "), got " + value.Describe());
        return;
    }
    // Tested before the first write, so a list that is too long leaves nothing behind. 100000
    // items pass, 100001 do not.
    if (value.items().size() > kMaxListLength) {
        problems_.Add(site, "a list holds at most " + std::to_string(kMaxListLength) +
                                " items, this one " + std::to_string(value.items().size()));
        return;
    }
    // The length goes out ahead of the items, so writes applied in order size the list first. For
    // a list of ints, [5, "x", 7] gives length 3, then 5 at index 0, a problem at [1], and 7 at
    // index 2. An empty array gives just length 0.
    out.push_back({path, SceneValue(ListLength{value.items().size()})});
    for (std::size_t i = 0; i < value.items().size(); ++i) {
        // A step without a field means an index into a list; struct steps carry the field and
        // index 0.
        path.push_back({nullptr, i});
        Read(*type.element, value.items()[i], Inner(site, "[" + std::to_string(i) + "]"), path,
             out);
        path.pop_back();
    }
}

void ValueReader::ReadStruct(const TypeDesc& type, const JsonValue& value, const ProblemSite& site,
                             std::vector<FieldStep>& path, std::vector<FieldWrite>& out) {
    const StructDesc& desc = *type.structDesc;
    if (!value.isObject()) {
        problems_.Add(site, "expected an object (a " + desc.name + "), got " + value.Describe());
        return;
    }
    // Goes by the keys present in the JSON, so a field that is left out gets no write and no
    // problem.
    for (const JsonValue::Member& m : value.members()) {
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : desc.fields)
            if (f.name == m.key) field = &f;
        if (!field) {
            // An unknown key is reported with the valid names, and the remaining members are still
            // read.
            problems_.Add(site, desc.name + " has no field \"" + m.key +
                                    "\" (its fields: " + FieldNames(desc.fields) + ")");
            continue;
        }
        path.push_back({field, 0});
        Read(*field->type, m.value, Inner(site, "." + m.key), path, out);
        path.pop_back();
    }
}

void ValueReader::ReadBinding(const JsonValue& value, const ProblemSite& site,
                              std::vector<FieldStep>& path, std::vector<FieldWrite>& out) {
    // No writes at all, so the binding's fields are left as they were.
    if (value.isNull()) return;
    if (!value.isObject()) {
        problems_.Add(site, "expected a method binding {\"target\", \"method\", \"arg\"}, got " +
                                value.Describe());
        return;
    }
    // Unknown keys are reported but do not stop the binding from being read.
    for (const JsonValue::Member& m : value.members())
        if (m.key != "target" && m.key != "method" && m.key != "arg")
            problems_.Add(site, "a method binding has no key \"" + m.key +
                                    "\" (its keys: target, method, arg)");
    const JsonValue* target = value.Find("target");
    const JsonValue* method = value.Find("method");
    const JsonValue* arg = value.Find("arg");
    // The method is checked before the target, and each failure returns, so a binding that lacks
    // both reports just the method.
    if (!method || !method->isString() || method->string().empty()) {
        problems_.Add(Inner(site, ".method"), "expected the name of a method, got " +
                                                  (method ? method->Describe() : "nothing"));
        return;
    }
    if (!target || !target->isString() || target->string().empty()) {
        problems_.Add(Inner(site, ".target"),
                      "expected a reference to the component to call, got " +
                          (target ? target->Describe() : "nothing"));
        return;
    }
    std::string why;
    // Target and method are resolved together, since the method found decides what kind of
    // argument is allowed.
    auto resolved =
        references_.ResolveMethod(target->string(), method->string(), site.context, site.node, why);
    if (!resolved) {
        // Placed at ".target" whatever the reason, even when it concerns the method.
        if (!why.empty()) problems_.Add(Inner(site, ".target"), why);
        return;
    }
    // Adds one write below the binding's own path and restores the path afterwards.
    auto write = [&](const char* field, SceneValue v) {
        path.push_back({&BindingField(field), 0});
        out.push_back({path, std::move(v)});
        path.pop_back();
    };
    // Nothing is written until both parts have resolved, so a bad target or method leaves no
    // half-filled binding. A bad argument is found later, when these two writes are already in the
    // list.
    write("target", resolved->ref);
    write("method", method->string());
    ReadBindingArg(*resolved->type, *resolved->method, arg, Inner(site, ".arg"), path, out);
}

void ValueReader::ReadBindingArg(const ClassInfo& type, const MethodInfo& method,
                                 const JsonValue* arg, const ProblemSite& site,
                                 std::vector<FieldStep>& path, std::vector<FieldWrite>& out) {
    const std::string callee = type.name + "." + method.name;
    if (method.arg == ArgKind::None) {
        // A null argument counts as none, so it is accepted for a method that takes nothing.
        if (arg && !arg->isNull())
            problems_.Add(site, callee + " takes no argument, got " + arg->Describe());
        return;
    }
    // Only a missing key stops here. An explicit null goes on to Read and is judged by the
    // argument's type: an int refuses it, a reference takes it as empty.
    if (!arg) {
        problems_.Add(site, callee + " takes " + ArgWords(method.arg) + ": give it as \"arg\"");
        return;
    }
    // Each kind has its own field in the binding; None has already returned, so the last branch is
    // Object.
    const char* field = method.arg == ArgKind::Int      ? "intArg"
                        : method.arg == ArgKind::Float  ? "floatArg"
                        : method.arg == ArgKind::String ? "stringArg"
                        : method.arg == ArgKind::Bool   ? "boolArg"
                                                        : "objectArg";
    const FieldInfo& argField = BindingField(field);
    // An object argument resolves by the type the method takes, then lands in the binding's field.
    const bool byMethodType = method.arg == ArgKind::Object && method.objectType;
    // The site already ends in ".arg", so problems name the key the scene uses, while the path
    // names the real field. For a float method, "arg": 2 is written as 2.0 to floatArg.
    path.push_back({&argField, 0});
    Read(byMethodType ? *method.objectType : *argField.type, *arg, site, path, out);
    path.pop_back();
}

}  // namespace engine
