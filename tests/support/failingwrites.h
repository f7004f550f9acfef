#pragma once

// Writes of a test program into files of one folder fail as the system fails them
// (ENOSPC on a full disk, EDQUOT, ...), while the object lives; the first one may
// stop short before, as on a disk that fills up on the way. The program links
// failingwrites.cpp, which stands in for the system's write.

#include <QString>

class FailingWrites {
public:
    FailingWrites(const QString& folder, int error, bool stopShortFirst = false);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};
