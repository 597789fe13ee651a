#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Behaviour;

/// Text access to a component's declared fields, for scripts and tools.
/// Values read as the script driver prints them: true/false, numbers in
/// shortest form, "x y z" vectors, object paths, template names.
std::optional<std::string> readField(Behaviour& component, const std::string& field);
/// Sets a field from text; false with a reason when the field is unknown or
/// the text does not fit its kind.
bool writeField(Behaviour& component, const std::string& field, const std::string& text, std::string& why);
/// Runs a declared operation; false when the component has none of that name.
bool callMethod(Behaviour& component, const std::string& method);
/// The declared field names, in order.
std::vector<std::string> fieldNames(Behaviour& component);

/// Shortest text that reads back as the same float.
std::string formatNumber(float v);

}  // namespace engine
