#pragma once

#include <functional>

#include <QFileDialog>
#include <QString>

class QLabel;

// The folder picker: Qt's own folder dialog (not the desktop's, so the path
// can be checked before it closes), with a title line above it. OK takes the
// typed or selected folder only when it is a sound absolute path; a folder
// that does not exist yet is offered for creation, every missing level in
// turn.
//
// Tests find the title as "pathTitle" and the message boxes as
// "InvalidFolderBox" and "CannotCreateBox".
class CPathDialog : public QFileDialog {
    Q_OBJECT

public:
    // Asks a yes/no question; true for Yes.
    using Asker = std::function<bool(const QString& question)>;

    // An empty initial folder starts in the current directory.
    CPathDialog(const QString& caption, const QString& title, const QString& initialFolder,
                QWidget* parent = nullptr);

    // 1 when a folder was accepted, -1 otherwise.
    int DoModal();
    // The accepted folder, without a final "/" (except the root).
    QString GetPath() const { return m_strPath; }

    // Null restores the question box.
    void SetAsker(Asker asker);

    // Checks `path` (absolute), creating it when missing and the user agrees;
    // closes the dialog with it and returns true, or tells what is wrong and
    // stays open.
    bool TryAccept(const QString& path);
    // The folder the typed text (or the selection) names.
    QString ChosenFolder() const;

    void accept() override;

private:
    void AddTitle(const QString& title);
    void ReloadTexts();
    void ShowWarning(const char* objectName, const QString& text);

    QLabel* m_title = nullptr;
    Asker m_asker;
    QString m_strPath;
};
