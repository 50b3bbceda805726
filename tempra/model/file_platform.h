#pragma once
// The suite's file operations of the platform, as the schedule file uses them.
#include "core/file_platform.h"

namespace tempra {

using suite::FileStamp;
using suite::FolderOf;
using suite::FullPath;
using suite::IsFolderNotWritable;
using suite::ReadFileStamp;
using suite::ReplaceFileOnce;
using suite::ReplaceTry;
using suite::SetFolderSyncObserver;
using suite::SetReplaceOnceForTests;
using suite::SyncFolder;

} // namespace tempra
