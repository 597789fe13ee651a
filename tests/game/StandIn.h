#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

// Takes the place of a component another part of the house builds: it answers
// to the same type name with the bool fields and operations the code under
// test reaches, and counts the operations called.
class StandIn : public engine::Behaviour {
public:
    std::map<std::string, bool> flags;
    std::map<std::string, int> calls;

    StandIn(std::string type, std::vector<std::string> flagNames, std::vector<std::string> operations)
        : m_type(std::move(type)), m_operations(std::move(operations)) {
        for (auto& n : flagNames) flags[n] = false;
    }
    const char* typeName() const override { return m_type.c_str(); }
    void describe(engine::Fields& f) override {
        for (auto& [name, value] : flags) f(name.c_str(), value);
        for (auto& op : m_operations) f.method(op.c_str(), [this, op] { ++calls[op]; });
    }

    static StandIn& on(engine::Object& o, std::string type, std::vector<std::string> flagNames,
                       std::vector<std::string> operations = {}) {
        auto standIn = std::make_unique<StandIn>(std::move(type), std::move(flagNames), std::move(operations));
        return *static_cast<StandIn*>(o.addComponent(std::move(standIn)));
    }

private:
    std::string m_type;
    std::vector<std::string> m_operations;
};
