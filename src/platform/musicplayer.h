#pragma once

#include <string>

// A music player driven from outside: what the alarm needs to start a file and
// to put the player back as it was. The operations follow a classic playlist
// player; a backend maps them onto whatever the real player offers.
class MusicPlayer {
public:
    enum PlayState { Stopped = 0, Playing = 1, Paused = 3 };

    virtual ~MusicPlayer() = default;

    // Whether the player is running and reachable now.
    virtual bool Exists() = 0;
    // Starts the player program in the background, without its window taking
    // the focus (does not wait for it). False when the program could not be
    // started at all.
    virtual bool Launch(const std::string& program) = 0;
    // Whether the player is still taking in what it was given last (a file
    // added, an address opened): a call made now would still see the old
    // state. A player never stays settling longer than its own bounded time.
    virtual bool Settling() { return false; }

    virtual int GetPlayState() = 0;
    virtual int GetPositionMs() = 0;
    virtual int GetTrackLengthSeconds() = 0;
    // "Artist - Title" of the current track, "" when unknown.
    virtual std::string GetTitle() = 0;
    virtual void JumpToMs(int ms) = 0;

    virtual int GetListLength() = 0;
    virtual int GetListPos() = 0;
    virtual void SetListPos(int index) = 0;
    // Appends a file to the end of the playlist.
    virtual void AddFile(const std::string& path) = 0;
    // Takes the entry at `index` out of the playlist again.
    virtual void RemoveEntry(int index) = 0;

    virtual void Stop() = 0;
    virtual void Play() = 0;
    // Closes the player program.
    virtual void Close() = 0;
};
