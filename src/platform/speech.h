#pragma once

// Says the current time aloud.
class Speech {
public:
    virtual ~Speech() = default;
    // Whether anything was there to speak; failures are silent.
    virtual bool Speak() = 0;
};
