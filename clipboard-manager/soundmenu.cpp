/*
 * Turns device names into sorted menu items and maps a stored menu name back to a device number.
 * Each name has "=" replaced and gets "=number" appended. The entries are sorted without regard to
 * case and then split at the last "=", so every item keeps the number of the device it came from.
 */
#include "clipboard-manager/soundmenu.h"

#include <algorithm>

QString SoundDeviceMenuName(const QString& deviceName)
{
    return QString(deviceName).replace(u'=', u'-');
}

QList<SoundDeviceItem> SoundDeviceItems(const QStringList& deviceNames)
{
    QStringList entries;
    for (int number = 0; number < deviceNames.size(); ++number)
        entries.append(SoundDeviceMenuName(deviceNames[number]) + u'=' + QString::number(number));
    std::stable_sort(entries.begin(), entries.end(), [](const QString& first, const QString& second) {
        return first.compare(second, Qt::CaseInsensitive) < 0;
    });
    QList<SoundDeviceItem> items;
    for (const QString& entry : entries) {
        // Since the menu name holds no "=", the last one is the appended separator: "Speakers=2"
        // splits into "Speakers" and 2.
        const qsizetype separator = entry.lastIndexOf(u'=');
        items.append({entry.left(separator), entry.mid(separator + 1).toInt()});
    }
    return items;
}

int SoundDeviceNumber(const QStringList& deviceNames, const QString& soundDeviceName)
{
    // No stored name, like a name no device matches, plays on device 0.
    if (soundDeviceName.isEmpty())
        return 0;
    for (int number = 0; number < deviceNames.size(); ++number) {
        if (SoundDeviceMenuName(deviceNames[number]) == soundDeviceName)
            return number;
    }
    return 0;
}
