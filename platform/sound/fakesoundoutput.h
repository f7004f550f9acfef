#pragma once

#include "platform/sound/soundoutput.h"

#include <QList>
#include <QPair>

namespace platform {

// Lists the devices it is given and records every sound started; in use while it lives.
class FakeSoundOutput : public SoundOutput {
public:
    FakeSoundOutput();
    ~FakeSoundOutput() override;

    QStringList deviceNames() override { return devices; }
    void play(const QString& waveFile, int device) override { played.append({waveFile, device}); }

    QStringList devices;
    QList<QPair<QString, int>> played;
};

}  // namespace platform
