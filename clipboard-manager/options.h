#pragma once

#include <QDateTime>
#include <QString>

namespace platform {
class IniDocument;
}

// The clipboard manager's options as section "Options" of the settings file keeps
// them, with their defaults; a missing key or a value that is no number gives the
// default.
struct VostrelOptions {
    bool AlwaysOnTop = true;
    bool ScaleDownPicture = true;
    bool FeedbackBalloonHint = true;
    QString FilesViewStyle = QStringLiteral("vsThumbnails");
    bool StartHBAutomWithVostrel = true;
    bool SaveClipboardHistoryForText = true;
    bool SaveClipboardHistoryForImages = true;
    bool SaveClipboardHistoryForFiles = true;
    bool TransparentWindow = false;
    int AlphaBlendValue = 180;  // the stored number; the window uses its low 8 bits
    bool UseAlphaBlendTransparency = true;
    QString FeedBackSoundDeviceName;
    bool ShowVostrelFrame = true;
    bool FirstTimeStart = true;

    // The update-check schedule, kept by the history browser.
    int AutoCheckLastDate = -1;
    int AutoCheckVDays = 2;
    int AutoCheckVersion = 1;

    static VostrelOptions read(const platform::IniDocument& settings);

    // The window's alpha value: the low 8 bits of the stored number.
    int alpha() const { return AlphaBlendValue & 0xFF; }
};

inline const QString OptionsSection = QStringLiteral("Options");

// The keys of section Options (the version check's schedule: common/versioncheck.h).
inline const QString AlwaysOnTopKey = QStringLiteral("AlwaysOnTop");
inline const QString ScaleDownPictureKey = QStringLiteral("ScaleDownPicture");
inline const QString FeedbackBalloonHintKey = QStringLiteral("FeedbackBalloonHint");
inline const QString FilesViewStyleKey = QStringLiteral("FilesViewStyle");
inline const QString StartHBAutomWithVostrelKey = QStringLiteral("StartHBAutomWithVostrel");
inline const QString SaveClipboardHistoryForTextKey = QStringLiteral("SaveClipboardHistoryForText");
inline const QString SaveClipboardHistoryForImagesKey = QStringLiteral("SaveClipboardHistoryForImages");
inline const QString SaveClipboardHistoryForFilesKey = QStringLiteral("SaveClipboardHistoryForFiles");
inline const QString TransparentWindowKey = QStringLiteral("TransparentWindow");
inline const QString AlphaBlendValueKey = QStringLiteral("AlphaBlendValue");
inline const QString UseAlphaBlendTransparencyKey = QStringLiteral("UseAlphaBlendTransparency");
inline const QString FeedBackSoundDeviceNameKey = QStringLiteral("FeedBackSoundDeviceName");
inline const QString ShowVostrelFrameKey = QStringLiteral("ShowVostrelFrame");
inline const QString FirstTimeStartKey = QStringLiteral("FirstTimeStart");

// The number of whole days from one local moment to another, whichever comes first,
// counted by the local calendar and clock.
qint64 wholeCalendarDaysBetween(const QDateTime& first, const QDateTime& second);

// Whether the online version check is due at this start: schedule 1 (and any value
// but 2 and 3) always, 3 never, 2 when at least `days` whole days have passed since
// the last check (a DOS date and time; -1 or no date means never checked).
bool ScheduleVersionCheck(int autoCheckVersion, int autoCheckVDays, int autoCheckLastDate, bool currentlyDue,
                          const QDateTime& now);

// The window's transparency as the two menu options decide it.
struct TransparencyState {
    bool alphaBlending;
    bool colourKey;
    bool stepItemsEnabled;  // "Increase Transparency" and "Decrease Transparency"
};
TransparencyState transparencyFor(bool transparentWindow, bool useAlphaBlend);

// The alpha value after "Increase Transparency" (more transparent, down to 0) and
// "Decrease Transparency" (more opaque, up to 255).
int increasedTransparency(int alpha);
int decreasedTransparency(int alpha);
