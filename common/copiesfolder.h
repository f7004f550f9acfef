#pragma once

#include "platform/folders/folders.h"

#include <QString>

#include <optional>

// The folder of this run that holds the clips our programs hand to other programs:
// the user's private temporary folder, "Vostrel/" and a folder of the run's own. It
// is made on first use, when what runs that ended left there goes, and goes with its
// files when this object does.
class CopiesFolder {
public:
    // The folder, ending with "/"; empty when it cannot be had.
    QString path();

private:
    std::optional<platform::RunFolder> folder_;
};
