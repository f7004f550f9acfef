#include "clipboard-manager/options.h"

#include "platform/clock/dosdatetime.h"
#include "platform/ini/inidocument.h"

VostrelOptions VostrelOptions::read(const platform::IniDocument& settings)
{
    const VostrelOptions defaults;
    VostrelOptions options;
    const auto flag = [&](const char* key, bool defaultValue) {
        return settings.readBool(OptionsSection, QString::fromLatin1(key), defaultValue);
    };
    options.AlwaysOnTop = flag("AlwaysOnTop", defaults.AlwaysOnTop);
    options.ScaleDownPicture = flag("ScaleDownPicture", defaults.ScaleDownPicture);
    options.FeedbackBalloonHint = flag("FeedbackBalloonHint", defaults.FeedbackBalloonHint);
    options.FilesViewStyle = settings.readString(OptionsSection, QStringLiteral("FilesViewStyle"), defaults.FilesViewStyle);
    options.StartHBAutomWithVostrel = flag("StartHBAutomWithVostrel", defaults.StartHBAutomWithVostrel);
    options.SaveClipboardHistoryForText = flag("SaveClipboardHistoryForText", defaults.SaveClipboardHistoryForText);
    options.SaveClipboardHistoryForImages = flag("SaveClipboardHistoryForImages", defaults.SaveClipboardHistoryForImages);
    options.SaveClipboardHistoryForFiles = flag("SaveClipboardHistoryForFiles", defaults.SaveClipboardHistoryForFiles);
    options.TransparentWindow = flag("TransparentWindow", defaults.TransparentWindow);
    options.AlphaBlendValue = settings.readInteger(OptionsSection, QStringLiteral("AlphaBlendValue"), defaults.AlphaBlendValue);
    options.UseAlphaBlendTransparency = flag("UseAlphaBlendTransparency", defaults.UseAlphaBlendTransparency);
    options.FeedBackSoundDeviceName = settings.readString(OptionsSection, QStringLiteral("FeedBackSoundDeviceName"), QString());
    options.ShowVostrelFrame = flag("ShowVostrelFrame", defaults.ShowVostrelFrame);
    options.FirstTimeStart = flag("FirstTimeStart", defaults.FirstTimeStart);
    options.AutoCheckLastDate = settings.readInteger(HistoryBrowserOptionsSection, QStringLiteral("AutoCheckLastDate"), defaults.AutoCheckLastDate);
    options.AutoCheckVDays = settings.readInteger(HistoryBrowserOptionsSection, QStringLiteral("AutoCheckVDays"), defaults.AutoCheckVDays);
    options.AutoCheckVersion = settings.readInteger(HistoryBrowserOptionsSection, QStringLiteral("AutoCheckVersion"), defaults.AutoCheckVersion);
    return options;
}

bool ScheduleVersionCheck(int autoCheckVersion, int autoCheckVDays, int autoCheckLastDate, bool currentlyDue,
                          const QDateTime& now)
{
    switch (autoCheckVersion) {
    case 1:
        return true;
    case 2: {
        const auto lastCheck = autoCheckLastDate == -1 ? std::nullopt : platform::localFromDosDateTime(autoCheckLastDate);
        if (!lastCheck)
            return true;
        // Whole days between the two moments, whichever comes first.
        const qint64 wholeDays = qAbs(lastCheck->msecsTo(now)) / (24 * 60 * 60 * 1000);
        return wholeDays >= autoCheckVDays;
    }
    case 3:
        return false;
    default:
        return currentlyDue;
    }
}

TransparencyState transparencyFor(bool transparentWindow, bool useAlphaBlend)
{
    return {transparentWindow, transparentWindow && !useAlphaBlend, useAlphaBlend};
}

int increasedTransparency(int alpha)
{
    return alpha - 10 > 0 ? alpha - 10 : 0;
}

int decreasedTransparency(int alpha)
{
    return qMin(alpha + 10, 255);
}
