#pragma once

#include <string>

// What the music player is playing, as the clock text and quick paste show it.
// All four are empty unless the player is playing or paused.
struct NowPlaying {
    std::string title;      // "Artist - Title"
    std::string length;     // "%02i:%02i" minutes and seconds
    std::string elapsed;
    std::string remaining;
};

class NowPlayingSource {
public:
    virtual ~NowPlayingSource() = default;
    virtual NowPlaying QueryNowPlaying() = 0;
};
