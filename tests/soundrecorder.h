#pragma once

#include "platform/sound.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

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

    // The plays as "Ring.wav x3", with " background" for one that did not wait.
    QStringList played() const
    {
        QStringList list;
        for (const Sound::Request &r : plays)
            list << QStringLiteral("%1 x%2%3")
                        .arg(QFileInfo(r.path).fileName())
                        .arg(r.times)
                        .arg(r.mode == Sound::Blocking ? QString() : QStringLiteral(" background"));
        return list;
    }
};
