#include "platform/sound/soundoutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

namespace {

class MultimediaSoundOutput : public SoundOutput {
public:
    QStringList deviceNames() override
    {
        QStringList names;
        for (const QAudioDevice& device : QMediaDevices::audioOutputs())
            names.append(device.description());
        return names;
    }

    void play(const QString& waveFile, int device) override
    {
        const QList<QAudioDevice> devices = QMediaDevices::audioOutputs();
        if (device < 0 || device >= devices.size())
            return;
        // Each sound gets a new output, so a device that came or went since the last
        // one is used as it is now.
        if (effect_)
            effect_->deleteLater();
        effect_ = new QSoundEffect(devices[device]);
        effect_->setSource(QUrl::fromLocalFile(waveFile));
        effect_->setLoopCount(1);
        effect_->play();
    }

private:
    QPointer<QSoundEffect> effect_;
};

SoundOutput*& currentService()
{
    static SoundOutput* current = nullptr;
    return current;
}

}  // namespace

SoundOutput& soundOutput()
{
    static MultimediaSoundOutput multimedia;
    return currentService() ? *currentService() : multimedia;
}

void setSoundOutput(SoundOutput* service)
{
    currentService() = service;
}

}  // namespace platform
