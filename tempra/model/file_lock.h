#pragma once
// Writers of a schedule take the suite's file lock.
#include "core/file_lock.h"

namespace tempra {

using suite::CanonicalPath;
using suite::FileKey;
using suite::FileLock;
using suite::kLockWait;
using suite::LockFileFor;

} // namespace tempra
