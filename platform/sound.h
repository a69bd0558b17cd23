#pragma once

#include <QString>

#include <functional>

// The program's sound output: .wav files played a number of times, at one
// program-wide volume, through the desktop's sound server.
//
// A blocking play returns when the last play has ended. Meanwhile the
// program's thread waits in an event loop of its own: its windows are
// drawn and its timers run, but the user's input (keys, mouse, the close
// box) is held back until the sound has ended, and handled then. When the
// program is told to end while it waits, the wait ends and the sound stops.
// (Asked for outside the program's thread, or with no application, a
// blocking play simply blocks.) A background play returns at once and plays
// on its own; a new play, of either kind, stops a background sound that is
// still playing.
//
// Nothing here waits for a sound device that is not there: no server is
// started on the program's behalf, and a server that does not answer
// within a couple of seconds counts as none.
namespace Sound {

enum Mode { Blocking, Background };

enum class Result {
    Played,        // the file played (blocking), or started to (background)
    DefaultPlayed, // the file could not be played; the default sound played in its place
    NoFile,        // missing, no regular file, larger than WavFile::FileLimit, or not readable
    BadFile,       // not a .wav file we can play (see WavFile)
    NoDevice,      // no sound server, it failed while playing, or the program ended the wait
};

// Plays the .wav file `times` times in a row. Fewer than one time plays
// nothing and counts as played.
Result play(const QString &wavPath, int times, Mode mode);

// The program's own short default sound, played `times` times.
Result playDefault(int times, Mode mode);
QString defaultSoundPath();

// Plays the file, or the default sound the same number of times when the
// file is missing or not playable, as the desktop's own sound call did.
Result playOrDefault(const QString &wavPath, int times, Mode mode);

// Stops a background sound; whether one is playing.
void stop();
bool playing();

// The volume of everything the program plays, the same on both channels:
// 0 is silence, 0xFFFF full volume, in between the samples are scaled in
// proportion. It applies from the next moment of sound on, also to a
// background sound already playing. Full volume until set.
void setVolume(quint16 level);
quint16 volume();

// For tests: a player that receives every play instead of the sound
// server (plays of fewer than one time never reach it). An empty player
// plays for real again.
struct Request
{
    QString path;
    int times = 0;
    Mode mode = Blocking;
    quint16 volume = 0xFFFF;
};
using Player = std::function<Result(const Request &)>;
void setPlayer(Player player);

} // namespace Sound
