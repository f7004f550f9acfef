#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The clipboard manager's program state: the module variables of its main window,
// each defined once here.
struct VostrelState {
    // Folders and files, set at start; folders end with "/".
    QString ProgramFolder;
    QString DataFolder;
    QString SettingsFile;
    QString SendToFile;
    QString TextClipsFolder;
    QString ImageClipsFolder;
    QString FileClipsFolder;
    QString BrowserExe;
    QString AutostartLink;
    QString HelpFile;
    QString WaveFile;

    bool FirstStart = false;
    bool VersionCheckDue = true;
    QString SoundDeviceName;
    int ContentMargin = 10;
    bool ApplyStyleFirst = true;

    // The clip on view: 0 picture, 1 file list, 2 text.
    quint8 ClipType = 0;

    // Damping windows of the intake (tick counts in milliseconds).
    quint32 LastMonitorChangeTick = 0;
    quint32 LastPasteTick = 0;
    quint32 LastTextChangeTick = 0;
    bool Rejoining = false;
    bool HandlingChange = false;

    // Repeat memories: MD5 digests as 32 upper-case hex digits, empty for none.
    QString LastPictureDigest;
    QString LastWrittenPictureDigest;
    QString LastPastedTextDigest;
    QString LastCompletedTextDigest;
    QString LastWrittenTextDigest;
    QString LastFileListText;

    QStringList DroppedFiles;
    // Entries of the clipboard's file list that name no local file.
    int FileEntriesNotLocal = 0;
    QString LongestDroppedPath;
    QString LastClipFile;

    // Where the clip came from.
    QString Creator;
    QString WindowCaption;
    QString PageAddress;
    int PictureWidth = 0;
    int PictureHeight = 0;

    bool CursorSuppressed = false;
};
