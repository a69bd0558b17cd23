#pragma once

#include "platform/sound.h"

#include <QFileInfo>
#include <QList>

// Records the program's plays instead of playing them. A play of a file
// that is not there answers NoFile, so that the default sound's stand-in
// play is recorded too.
class SoundRecorder
{
public:
    SoundRecorder()
    {
        Sound::setPlayer([this](const Sound::Request &request) {
            plays.append(request);
            return QFileInfo(request.path).isFile() ? Sound::Result::Played : Sound::Result::NoFile;
        });
    }
    ~SoundRecorder() { Sound::setPlayer({}); }
    SoundRecorder(const SoundRecorder &) = delete;
    SoundRecorder &operator=(const SoundRecorder &) = delete;

    QList<Sound::Request> plays;
};
