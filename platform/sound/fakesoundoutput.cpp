/*
 * Installs the fake as the sound service while it lives and puts the default service back when it
 * is destroyed.
 */
#include "platform/sound/fakesoundoutput.h"

namespace platform {

FakeSoundOutput::FakeSoundOutput() { setSoundOutput(this); }

FakeSoundOutput::~FakeSoundOutput() { setSoundOutput(nullptr); }

}  // namespace platform
