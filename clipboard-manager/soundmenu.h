#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The sound submenu's view of the machine's output devices.
inline const QString SoundOffName = QStringLiteral("*** Sound Off ***");
// The feedback sound's wave file; the build puts one beside the programs.
inline const QString FeedbackSoundFileName = QStringLiteral("Vostrel.wav");

struct SoundDeviceItem {
    QString name;  // the device name as the menu shows and stores it
    int tag;       // the device number
};

// A device name as the menu shows and stores it: "=" would end the name in the
// sorted list of "name=number" entries, so it becomes "-".
QString SoundDeviceMenuName(const QString& deviceName);

// One item a device, sorted by "name=number" without regard to case.
QList<SoundDeviceItem> SoundDeviceItems(const QStringList& deviceNames);

// The device that plays: the first, in device order, whose menu name is the stored
// name, else device 0.
int SoundDeviceNumber(const QStringList& deviceNames, const QString& soundDeviceName);
