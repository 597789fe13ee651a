// libFuzzer target: the script driver, line by line, against a small room
// of the engine's own components. A bad line must fail with a message,
// never crash, hang or leak. Lines that ask for more than a few seconds of
// game are skipped: long runs are what scripts are for, not faults.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/ScriptDriver.h"
#include "engine/core/World.h"

namespace {

constexpr int kMaxLines = 64;

bool tooLong(const std::vector<std::string>& words) {
    if (words.size() < 2 || (words[0] != "run" && words[0] != "frames")) return false;
    char* end = nullptr;
    double v = std::strtod(words[1].c_str(), &end);
    return !(std::fabs(v) <= (words[0] == "run" ? 2.0 : 120.0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Runtime runtime(engine::SettingsStore::inMemory());
    runtime.world().setScenesDirectory(VEXMOR_FUZZ_SCENES);
    std::ostringstream out;
    engine::ScriptDriver driver(runtime, out);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::string line, error;
    for (int n = 1; n <= kMaxLines && std::getline(script, line); ++n)
        if (!tooLong(engine::ScriptDriver::split(line, error))) driver.runLine(line, n);
    return 0;
}
