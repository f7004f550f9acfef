/*
 * Makes the run's folder on the first call to path(); without a private temporary folder, later
 * calls try again.
 */
#include "common/copiesfolder.h"

#include "common/clipfiles.h"

QString CopiesFolder::path()
{
    if (!folder_) {
        const QString temporaryFolder = platform::privateTempFolder();
        if (temporaryFolder.isEmpty())
            return {};
        folder_.emplace(temporaryFolder + ClipFiles::CopiesSubfolder);
    }
    return folder_->path();
}
