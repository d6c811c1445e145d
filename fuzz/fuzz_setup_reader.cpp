// The setup reader on any bytes: it never crashes, and whatever it accepts it writes back to
// a file that reads as the same setup.
#include "setup_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char *>(data), size);
    const stemning::lesson::ReadOutcome read = stemning::lesson::ReadSetup(json);
    if (!read.setup) {
        if (read.problem.Said().empty()) {
            std::abort(); // a refusal always says why
        }
        return 0;
    }
    const stemning::lesson::ReadOutcome again = stemning::lesson::ReadSetup(stemning::lesson::WriteSetup(*read.setup));
    if (!again.setup || !(*again.setup == *read.setup)) {
        std::abort();
    }
    return 0;
}
