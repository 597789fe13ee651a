// libFuzzer target: the remote-settings reader, on any body a service could
// answer. It must accept or refuse, never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/RemoteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto answer = engine::RemoteSettings::readAnswer(std::string(reinterpret_cast<const char*>(data), size));
    // A refused body brings no values.
    if (!answer.ok && (!answer.strings.empty() || !answer.integers.empty())) std::abort();
    return 0;
}
