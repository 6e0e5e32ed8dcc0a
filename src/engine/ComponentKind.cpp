/*
 * Holds the run-time description of a component class as lists of type-erased functions, so
 * content can make components, fill and copy their fields and call their methods by name. The
 * Field and Method templates in the header build the entries, and AddField and AddMethod store
 * them. A call by name has its argument count checked first, then its values decoded through one
 * shared context that refuses object and template references.
 */
#include "engine/ComponentKind.h"

#include <algorithm>

namespace grombolt {
namespace {

// Method arguments are plain values: they never name objects or templates.
class PlainValuesOnly : public ReadContext {
 public:
  const ProjectSettings& project() const override { return ProjectSettings::Defaults(); }
  Template ResolveTemplate(const std::string&, TemplateSource) override {
    throw FieldError("a method argument cannot name a template");
  }
  void ResolveLater(const std::string&, std::function<void(Object&)>) override {
    throw FieldError("a method argument cannot name an object");
  }
};

// The result points into the vector, so it holds only until the next entry is added to that list.
template <class Info>
const Info* FindByName(const std::vector<Info>& infos, std::string_view name) {
  auto found = std::find_if(infos.begin(), infos.end(), [name](const Info& i) { return i.name == name; });
  return found == infos.end() ? nullptr : &*found;
}

}  // namespace

ComponentKind::ComponentKind(std::string name, std::type_index type,
                             std::function<std::unique_ptr<Component>()> factory)
    : name_(std::move(name)), type_(type), factory_(std::move(factory)) {}

std::unique_ptr<Component> ComponentKind::Create() const {
  auto component = factory_();
  // A raw back pointer: the kind has to outlive the components it makes.
  component->kind_ = this;
  return component;
}

const FieldInfo* ComponentKind::FindField(std::string_view name) const { return FindByName(fields_, name); }

const MethodInfo* ComponentKind::FindMethod(std::string_view name) const { return FindByName(methods_, name); }

// Both components must be of this kind, because the entries made by Field cast them with an
// unchecked static_cast.
void ComponentKind::CopyFields(const Component& from, Component& to, const CloneMap& map) const {
  for (const FieldInfo& field : fields_) field.copy(from, to, map);
}

void ComponentKind::AddField(FieldInfo info) {
  // A subclass may describe a field of its base again; the later description wins.
  std::erase_if(fields_, [&info](const FieldInfo& f) { return f.name == info.name; });
  fields_.push_back(std::move(info));
}

void ComponentKind::AddMethod(MethodInfo info) {
  std::erase_if(methods_, [&info](const MethodInfo& m) { return m.name == info.name; });
  methods_.push_back(std::move(info));
}

// DecodeEach indexes the list without a bounds check, so this has to run first. Null counts as no
// arguments: it passes for arity 0, while a list of 3 for arity 2 throws.
void ComponentKind::CheckArgumentCount(const Json& arguments, std::size_t expected) {
  std::size_t given = arguments.is_array() ? arguments.size() : (arguments.is_null() ? 0 : 1);
  if (!arguments.is_array() && !arguments.is_null()) throw FieldError("method arguments must be a list");
  if (given != expected) {
    throw FieldError("the method takes " + std::to_string(expected) + " argument(s), " + std::to_string(given) +
                     " given");
  }
}

ReadContext& ComponentKind::ArgumentContext() {
  static PlainValuesOnly context;
  return context;
}

}  // namespace grombolt
