// The status a program exits with when its command line was answered instead of run: after its
// help or version (0), or after a usage error (kUsageErrorStatus).
#pragma once

namespace tunewright::cli {

struct ExitStatus {
    int code;
};

inline constexpr int kUsageErrorStatus = 2;

}  // namespace tunewright::cli
