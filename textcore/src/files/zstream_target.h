// Where a writer builds its new container, and how that container takes the
// old one's place once it is complete.
#pragma once

#include "zstream_handle.h"

// The disk file the new container will replace: path itself, or the file a
// symbolic link at path points to (the link stays a link).
CString ZTargetOf(const char* path);

// Creates the new container's file beside z.strTarget (z.strTemp, z.pFile),
// with the permissions of the old container when there is one. FALSE with
// the thread's last error set when the folder takes no new file.
BOOL ZCreateNewContainerFile(ZStream& z);

// Removes the new containers that saves of target killed half-way left
// beside it: only files named for target, the user's own, that no open file
// holds. Nothing is reported: a file that stays is only clutter.
void ZRemoveLeftoverContainers(const char* target);

// Flushes the new container to the disk and renames it over the target.
// Failures raise CFileException; the target is then unchanged.
void ZReplaceTarget(ZStream& z);

// The maker of the new container's file object (see ZStreamSetNewFileProc).
CFile* ZMakeNewFileObject();
