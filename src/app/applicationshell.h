#pragma once

// The program's own way out: saving the document as the Save command does
// (asking for a name when it has none) and closing the main window.
class ApplicationShell {
public:
    virtual ~ApplicationShell() = default;
    virtual void SaveDocument() = 0;
    virtual void Exit() = 0;
};
