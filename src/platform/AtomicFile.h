#pragma once

#include "platform/Errors.h"

#include <QByteArray>
#include <QString>

namespace plat {

// Replaces a file's contents in one step: the bytes go to a temporary file in the same folder,
// every byte of them is checked on its way to the disk and synced, and only then does the
// temporary file take the place of the old one (keeping its permissions; a symbolic link is
// written through). When anything fails on the way (a full disk, no permission, a missing
// folder), the old file stays byte for byte and EFileWriteError is raised, its message in
// Portuguese naming the file and the cause.
void writeFileAtomically(const QString& fileName, const QByteArray& contents);

// The message of a failed write of that file, for the system error code that stopped it.
QString writeErrorMessage(const QString& fileName, int errorCode);
// Which kind of cause the code is.
EFileWriteError::Cause writeErrorCause(int errorCode);

} // namespace plat
