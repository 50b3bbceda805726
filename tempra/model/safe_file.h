#pragma once
// Schedule files are read and saved with the suite's safe file writing.
#include "core/safe_file.h"

namespace tempra {

using suite::ReadWholeFile;
using suite::TemporaryFileFor;
using suite::WriteFileSafely;

} // namespace tempra
