#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

class Runtime;

/// Runs a test script against a world, one command a line (see the README
/// for the commands). Prints one line per query, "FAILED" lines with the
/// line number and why, and a closing "N passed, N failed".
class ScriptDriver {
public:
    ScriptDriver(Runtime& runtime, std::ostream& out) : m_runtime(runtime), m_out(out) {}

    /// Runs every line; true when every expect passed and every line ran.
    bool run(std::istream& script, const std::string& scriptName);
    /// Runs one line; false (with a FAILED line printed) when it failed.
    bool runLine(const std::string& line, int lineNumber);

    int passed() const { return m_passed; }
    int failed() const { return m_failed; }

    /// Splits a line into words; double quotes keep spaces and parentheses together.
    static std::vector<std::string> split(const std::string& line, std::string& error);

private:
    bool execute(const std::vector<std::string>& words, std::string& why);
    bool expect(const std::vector<std::string>& words, std::string& why);
    bool getProperty(const std::string& object, const std::string& property, std::string& value, std::string& why);
    bool setProperty(const std::string& object, const std::string& property, const std::string& value, std::string& why);
    void tap(float x, float y);

    Runtime& m_runtime;
    std::ostream& m_out;
    std::string m_scriptName;
    int m_line = 0;
    int m_passed = 0;
    int m_failed = 0;
};

/// Compares two printed values: numbers and "x y z" lists numerically
/// (== within 1e-4), anything else as text (== and != only).
bool compareValues(const std::string& actual, const std::string& op, const std::string& expected, std::string& why);

}  // namespace engine
