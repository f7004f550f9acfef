/*
 * Reads the clipboard manager's options and the version-check schedule from a settings document,
 * with each member's default as the fallback. Also provides pure helpers that decide whether the
 * version check is due, work out the window's transparency state and step the alpha value.
 */
#include "clipboard-manager/options.h"

#include "common/versioncheck.h"

#include "platform/clock/dosdatetime.h"
#include "platform/ini/inidocument.h"

VostrelOptions VostrelOptions::read(const platform::IniDocument& settings)
{
    // A default-built instance supplies each fallback, so the defaults live only in the struct's
    // member initialisers.
    const VostrelOptions defaults;
    VostrelOptions options;
    const auto flag = [&](const QString& key, bool defaultValue) {
        return settings.readBool(OptionsSection, key, defaultValue);
    };
    options.AlwaysOnTop = flag(AlwaysOnTopKey, defaults.AlwaysOnTop);
    options.ScaleDownPicture = flag(ScaleDownPictureKey, defaults.ScaleDownPicture);
    options.FeedbackBalloonHint = flag(FeedbackBalloonHintKey, defaults.FeedbackBalloonHint);
    options.FilesViewStyle = settings.readString(OptionsSection, FilesViewStyleKey, defaults.FilesViewStyle);
    options.StartHBAutomWithVostrel = flag(StartHBAutomWithVostrelKey, defaults.StartHBAutomWithVostrel);
    options.SaveClipboardHistoryForText = flag(SaveClipboardHistoryForTextKey, defaults.SaveClipboardHistoryForText);
    options.SaveClipboardHistoryForImages = flag(SaveClipboardHistoryForImagesKey, defaults.SaveClipboardHistoryForImages);
    options.SaveClipboardHistoryForFiles = flag(SaveClipboardHistoryForFilesKey, defaults.SaveClipboardHistoryForFiles);
    options.TransparentWindow = flag(TransparentWindowKey, defaults.TransparentWindow);
    options.AlphaBlendValue = settings.readInteger(OptionsSection, AlphaBlendValueKey, defaults.AlphaBlendValue);
    options.UseAlphaBlendTransparency = flag(UseAlphaBlendTransparencyKey, defaults.UseAlphaBlendTransparency);
    options.FeedBackSoundDeviceName = settings.readString(OptionsSection, FeedBackSoundDeviceNameKey, QString());
    options.ShowVostrelFrame = flag(ShowVostrelFrameKey, defaults.ShowVostrelFrame);
    options.FirstTimeStart = flag(FirstTimeStartKey, defaults.FirstTimeStart);
    // The three schedule values are read from the version check's own section, not from Options.
    const QString& schedule = VersionCheck::ScheduleSection;
    options.AutoCheckLastDate = settings.readInteger(schedule, VersionCheck::AutoCheckLastDate, defaults.AutoCheckLastDate);
    options.AutoCheckVDays = settings.readInteger(schedule, VersionCheck::AutoCheckVDays, defaults.AutoCheckVDays);
    options.AutoCheckVersion = settings.readInteger(schedule, VersionCheck::AutoCheckVersion, defaults.AutoCheckVersion);
    return options;
}

qint64 wholeCalendarDaysBetween(const QDateTime& first, const QDateTime& second)
{
    // By the local calendar and clock, so that a day of 23 or 25 hours at a change of
    // daylight-saving time counts as one day.
    const auto [from, to] = first <= second ? std::pair(first, second) : std::pair(second, first);
    qint64 days = from.date().daysTo(to.date());
    // Example: from 22:00 one day to 08:00 the next, daysTo gives 1, but the later time of day is
    // earlier, so the result is 0 whole days.
    if (days > 0 && to.time() < from.time())
        --days;
    return days;
}

bool ScheduleVersionCheck(int autoCheckVersion, int autoCheckVDays, int autoCheckLastDate, bool currentlyDue,
                          const QDateTime& now)
{
    switch (autoCheckVersion) {
    case 1:
        return true;
    case 2: {
        // -1 marks no check made. A stored value that gives no date counts the same way, and both
        // make the check due.
        const auto lastCheck = autoCheckLastDate == -1 ? std::nullopt : platform::localFromDosDateTime(autoCheckLastDate);
        if (!lastCheck)
            return true;
        // Example: a last check 2 whole days ago with autoCheckVDays at 2 is due, while 1 day ago
        // is not.
        return wholeCalendarDaysBetween(*lastCheck, now) >= autoCheckVDays;
    }
    case 3:
        return false;
    default:
        // Any other schedule value leaves the caller's current decision unchanged.
        return currentlyDue;
    }
}

TransparencyState transparencyFor(bool transparentWindow, bool useAlphaBlend)
{
    // Colour-key transparency applies only to a transparent window without alpha blending. The
    // step items follow useAlphaBlend alone.
    return {transparentWindow, transparentWindow && !useAlphaBlend, useAlphaBlend};
}

int increasedTransparency(int alpha)
{
    // Example: 180 gives 170, and 5 gives 0, never a negative value.
    return alpha - 10 > 0 ? alpha - 10 : 0;
}

int decreasedTransparency(int alpha)
{
    // Example: 250 gives 255, the cap.
    return qMin(alpha + 10, 255);
}
