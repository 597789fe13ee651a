// libFuzzer target: the settings store's reader, on any bytes a settings file
// could hold. It must accept or refuse, never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    engine::parseSettingsText(std::string(reinterpret_cast<const char*>(data), size), ints, strings);
    return 0;
}
