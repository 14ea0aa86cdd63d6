/*
 * Tries the data directory first and falls through to the built-in text on any failure, setting
 * `source` to match.
 */
#include "content/data_file.h"

#include "engine/platform/data_paths.h"
#include "engine/platform/log.h"
#include "engine/platform/regular_file.h"

namespace content {

constexpr size_t kMaxDataFileBytes = 1 << 20;

std::string dataFileText(const std::string& name, const std::string& builtIn, const std::string& builtInNoun,
                         std::string& source, const std::string& usedVerb) {
    if (const eng::DataPaths* paths = eng::DataPaths::current()) {
        const std::string file = paths->directory() + "/" + name;
        eng::FileReadResult read = eng::readRegularFile(file, kMaxDataFileBytes);
        if (read.status == eng::FileReadStatus::Read) {
            source = file;
            // `read.text` is a member, so a plain return would copy it.
            return std::move(read.text);
        }
        // A missing file is the ordinary case and stays silent; other failures are logged.
        if (read.status != eng::FileReadStatus::Missing)
            eng::log(name + ": " + file + " " + read.error + "; " + builtInNoun + " " + usedVerb);
    }
    source = builtInNoun;
    return builtIn;
}

}  // namespace content
