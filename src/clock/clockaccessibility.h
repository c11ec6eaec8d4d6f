#pragma once

// How the clock windows speak to assistive technologies: Qt asks a factory
// installed here for the interfaces of the analog clock and the on-screen
// text windows. The windows know nothing of their interfaces; they only tell
// Qt when what is read out changed.
//
// Every program linked with the clock windows installs the factory as its
// application object is made; tests that make their application otherwise
// may call this again (it is safe to).
void InstallClockAccessibility();
