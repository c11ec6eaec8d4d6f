#pragma once

#include <string>

// What the chime sounds through. Called from the chime's own thread only.
class ChimeOutput {
public:
    virtual ~ChimeOutput() = default;

    // Starts sounding `file` and returns at once; an empty name, or a file
    // nothing can play, sounds some plainer signal.
    virtual void Play(const std::string& file) = 0;
    // Looks after a sound that was playing; true while one still plays.
    virtual bool Tidy() = 0;
    // Ends a sound that still plays, and returns when it has ended.
    virtual void Stop() = 0;
};
