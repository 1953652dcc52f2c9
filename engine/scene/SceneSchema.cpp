/*
 * Builds a single JSON Schema that describes scene, blueprint and build-list files. The fixed
 * shapes are written out by hand, while the component shapes are generated from the classes
 * ClassInfo::All() yields at the time of the call. Schema() collects everything in one flat table
 * of definitions that refer to each other by name, so they can be added in any order and an object
 * can contain objects. ComponentSchemas both writes into that table and returns the list of
 * alternatives for a component. The schema checks shape only: whether a reference, asset or
 * blueprint name exists is left to JsonToValue.
 */
#include "engine/core/TypeInfo.h"
#include "engine/scene/SceneFile.h"

namespace tv::scenefile {
namespace {
// The object holds nothing but the $ref, because draft-07 ignores keywords placed beside one.
Json Ref(const std::string& def) { return Json{{"$ref", "#/definitions/" + def}}; }

// Equal lower and upper limits make the length exact: Numbers(3) accepts [0, 1, 0] and refuses [0,
// 1].
Json Numbers(int n) {
  return Json{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", n}, {"maxItems", n}};
}

// Must accept the same JSON forms as JsonToValue, so a kind changed there needs its case changed
// here. `elem` matters for lists alone.
Json KindSchema(ValueKind kind, ValueKind elem) {
  switch (kind) {
    case ValueKind::Int:
      // Draft-07 counts 3.0 as an integer, which agrees with JsonToValue; the limits are those of
      // a 32-bit int.
      return Json{{"type", "integer"}, {"minimum", -2147483648LL}, {"maximum", 2147483647LL}};
    case ValueKind::Float:
      return Json{{"type", "number"}};
    case ValueKind::Bool:
      return Json{{"type", "boolean"}};
    case ValueKind::String:
      return Json{{"type", "string"}};
    case ValueKind::Color:
      return Ref("colour");
    case ValueKind::Vector2:
      return Numbers(2);
    case ValueKind::Vector3:
    // A rotation is written as three Euler angles, not four quaternion parts.
    case ValueKind::Quaternion:
      return Numbers(3);
    case ValueKind::Object:
      return Ref("reference");
    case ValueKind::Asset:
      return Ref("asset");
    case ValueKind::Prefab:
      return Ref("blueprint");
    case ValueKind::Event:
      return Ref("event");
    case ValueKind::List:
      // The element kind has no element kind of its own, so the items of a list inside a list
      // would be left unconstrained.
      return Json{{"type", "array"}, {"items", KindSchema(elem, ValueKind::None)}};
    case ValueKind::None:
      break;
  }
  return Json::object();
}

// Adds one definition per component class to `defs` and returns the references to them, ready to
// be used as an anyOf list.
Json ComponentSchemas(Json& defs) {
  Json any = Json::array();
  for (const ClassInfo* cls : ClassInfo::All()) {
    if (!cls->isComponent) continue;
    Json props = Json::object();
    // Walks from the class up through its bases, as fields are stored with the class that declares
    // them. The first writable declaration of a name wins, so a derived class's version is kept
    // over its base's.
    for (const ClassInfo* k = cls; k; k = k->base())
      for (auto& [name, f] : k->ownFields()) {
        if (f.readOnly || props.contains(name)) continue;
        props[name] = KindSchema(f.kind, f.elem);
      }
    Json ops = Json::object();
    for (const ClassInfo* k = cls; k; k = k->base())
      for (auto& [name, op] : k->ownOps())
        if (!ops.contains(name)) ops[name] = KindName(op.arg);
    // The prefix keeps class names apart from the fixed definitions such as "object" or "rect" in
    // the same table.
    const std::string def = "class." + cls->name();
    defs[def] =
        Json{{"type", "object"},
             {"properties",
              {{"class", {{"const", cls->name()}}},
               {"index", {{"type", "integer"}, {"minimum", 0}}},
               {"add", {{"type", "boolean"}}},
               {"fields",
                {{"type", "object"}, {"properties", props}, {"additionalProperties", false}}}}},
             {"required", {"class"}},
             {"additionalProperties", false},
             // What a binding to this class may call, with each argument's kind.
             {"x-operations", ops}};
    any.push_back(Ref(def));
  }
  return any;
}
}  // namespace

Json Schema() {
  Json defs = Json::object();
  // Three numbers or four, or text with six or eight hex digits, the same forms JsonToValue takes.
  defs["colour"] =
      Json{{"anyOf",
            {{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 4}},
             {{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}}}};
  defs["reference"] = Json{{"anyOf",
                            {{{"type", "null"}},
                             {{"type", "object"},
                              {"properties", {{"ref", {{"type", "string"}}}}},
                              {"required", {"ref"}},
                              {"additionalProperties", false}}}}};
  defs["asset"] = Json{{"type", "object"},
                       {"properties", {{"asset", {{"type", "string"}}}}},
                       {"required", {"asset"}},
                       {"additionalProperties", false}};
  defs["blueprint"] = Json{{"anyOf",
                            {{{"type", "null"}},
                             {{"type", "object"},
                              {"properties", {{"prefab", {{"type", "string"}}}}},
                              {"required", {"prefab"}},
                              {"additionalProperties", false}}}}};
  defs["event"] = Json{{"type", "array"},
                       {"items",
                        {{"type", "object"},
                         {"properties",
                          {{"target", {{"type", "string"}}},
                           {"op", {{"type", "string"}}},
                           {"arg", Json::object()},
                           {"dynamic", {{"type", "boolean"}}}}},
                         {"required", {"target", "op"}},
                         {"additionalProperties", false}}}};
  // No property is required, so a file may give just the parts it wants to set.
  defs["transform"] = Json{
      {"type", "object"},
      {"properties", {{"position", Numbers(3)}, {"rotation", Numbers(3)}, {"scale", Numbers(3)}}},
      {"additionalProperties", false}};
  defs["rect"] = Json{{"type", "object"},
                      {"properties",
                       {{"anchorMin", Numbers(2)},
                        {"anchorMax", Numbers(2)},
                        {"pivot", Numbers(2)},
                        {"size", Numbers(2)},
                        {"position", Numbers(2)}}},
                      {"additionalProperties", false}};
  // This call also fills `defs` with the "class." entries, so it must run before `defs` is copied
  // into the result.
  defs["component"] = Json{{"anyOf", ComponentSchemas(defs)}};
  // Like an object but with a path, and without prefab, modify or children: it can change what a
  // blueprint placed, not add objects to it.
  defs["modification"] = Json{{"type", "object"},
                              {"properties",
                               {{"path", {{"type", "string"}}},
                                {"name", {{"type", "string"}}},
                                {"tag", {{"type", "string"}}},
                                {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
                                {"active", {{"type", "boolean"}}},
                                {"transform", Ref("transform")},
                                {"rect", Ref("rect")},
                                {"components", {{"type", "array"}, {"items", Ref("component")}}}}},
                              {"additionalProperties", false}};
  defs["object"] = Json{{"type", "object"},
                        {"properties",
                         {{"name", {{"type", "string"}}},
                          {"prefab", {{"type", "string"}}},
                          {"tag", {{"type", "string"}}},
                          {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
                          {"active", {{"type", "boolean"}}},
                          {"transform", Ref("transform")},
                          {"rect", Ref("rect")},
                          {"components", {{"type", "array"}, {"items", Ref("component")}}},
                          {"modify", {{"type", "array"}, {"items", Ref("modification")}}},
                          {"children", {{"type", "array"}, {"items", Ref("object")}}}}},
                        {"additionalProperties", false}};
  // Each of the three file shapes requires a key that the other two refuse, so a file can match
  // one at most: "objects" here, "root" for a blueprint, "scenes" for a build list.
  Json scene{{"type", "object"},
             {"properties",
              {{"scene", {{"type", "string"}}},
               {"objects", {{"type", "array"}, {"items", Ref("object")}}}}},
             {"required", {"objects"}},
             {"additionalProperties", false}};
  Json prefab{{"type", "object"},
              {"properties", {{"prefab", {{"type", "string"}}}, {"root", Ref("object")}}},
              {"required", {"prefab", "root"}},
              {"additionalProperties", false}};
  Json build{{"type", "object"},
             {"properties", {{"scenes", {{"type", "array"}, {"items", {{"type", "string"}}}}}}},
             {"required", {"scenes"}},
             {"additionalProperties", false}};
  return Json{{"$schema", "http://json-schema.org/draft-07/schema#"},
              {"title", "Tarvolo scene, blueprint and build-list files"},
              {"definitions", defs},
              {"anyOf", {scene, prefab, build}}};
}

}  // namespace tv::scenefile
