#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Behaviour;

/// Type name -> factory, for scene files and scripts. Filled explicitly at
/// start-up by the engine and by the game, so nothing depends on link order.
class ComponentRegistry {
public:
    template <class T>
    void add() {
        const char* name = T().typeName();
        m_factories[name] = [] { return std::unique_ptr<Behaviour>(new T()); };
        m_names[std::type_index(typeid(T))] = name;
    }
    std::unique_ptr<Behaviour> create(const std::string& name) const {
        auto it = m_factories.find(name);
        return it == m_factories.end() ? nullptr : it->second();
    }
    bool has(const std::string& name) const { return m_factories.count(name) != 0; }
    /// The registered name of a C++ type, or its mangled name when unregistered.
    std::string nameOf(const std::type_info& type) const {
        auto it = m_names.find(std::type_index(type));
        return it == m_names.end() ? type.name() : it->second;
    }

private:
    std::map<std::string, std::function<std::unique_ptr<Behaviour>()>> m_factories;
    std::map<std::type_index, std::string> m_names;
};

/// Registers the engine's own components (sources, cameras, pictures, clips).
void registerEngineComponents(ComponentRegistry& registry);

}  // namespace engine
