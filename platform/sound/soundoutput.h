#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The sound outputs of the machine and the playing of a wave file on one of them.
// A machine without a sound server or without an output device lists none and plays
// nothing; nothing here ever waits for a sound.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // The output devices' names, in device order (device number = position).
    virtual QStringList deviceNames() = 0;
    // Starts playing the file once on that device and returns at once; a new sound
    // replaces one still playing.
    virtual void play(const QString& waveFile, int device) = 0;
};

// The service in use: Qt Multimedia unless a test replaced it.
SoundOutput& soundOutput();
// Replaces the service (nullptr restores Qt Multimedia); the caller keeps ownership.
void setSoundOutput(SoundOutput* service);

}  // namespace platform
