#pragma once
#include <string>

#include "engine/core/Object.h"

/// Reaches a component by its type name, for the few places where one part of
/// the house pokes another it otherwise knows nothing about. Missing objects
/// or components make these do nothing.
namespace byTypeName {

bool call(engine::Object* object, const char* type, const char* method);
bool set(engine::Object* object, const char* type, const char* field, const std::string& value);
/// A bool field read by name; false when the object, component or field is missing.
bool flag(engine::Object* object, const char* type, const char* field);

}  // namespace byTypeName
