/*
 * Finds a component by its type name, then uses the engine's access by name to call a method or to
 * write or read a field, so callers need not include the component's header.
 */
#include "game/frame/ByTypeName.h"

#include "engine/core/Behaviour.h"
#include "engine/core/FieldAccess.h"

namespace byTypeName {

bool call(engine::Object* object, const char* type, const char* method) {
    engine::Behaviour* c = object ? object->getComponent(type) : nullptr;
    return c && engine::callMethod(*c, method);
}

bool set(engine::Object* object, const char* type, const char* field, const std::string& value) {
    engine::Behaviour* c = object ? object->getComponent(type) : nullptr;
    std::string why;
    return c && engine::writeField(*c, field, value, why);
}

bool flag(engine::Object* object, const char* type, const char* field) {
    engine::Behaviour* c = object ? object->getComponent(type) : nullptr;
    // Fields are read back as text, so only the exact word "true" counts.
    return c && engine::readField(*c, field) == "true";
}

}  // namespace byTypeName
