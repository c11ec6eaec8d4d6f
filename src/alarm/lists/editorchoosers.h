#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "alarm/lists/editorfilefilters.h"

class QFileDialog;
class QWidget;

// How the editors ask the user for a file or a skin name. The real dialogs
// by default; tests put their own answers in.
class EditorChoosers {
public:
    // The chosen path, or empty when the user cancelled.
    using FileChooser =
        std::function<QString(EditorFileFilters::Kind kind, const QString& current)>;
    // The chosen name, empty for "N/A"; nothing when the user cancelled.
    using SkinChooser = std::function<std::optional<QString>(const QStringList& names)>;

    FileChooser chooseFile;
    SkinChooser chooseSkin;

    // A file-open dialog and the skin selection dialog, modal over `parent`.
    static EditorChoosers Dialogs(QWidget* parent);
    // Sets up the file-open dialog for a kind of file, starting where
    // `current` is.
    static void ConfigureFileDialog(QFileDialog& dialog, EditorFileFilters::Kind kind,
                                    const QString& current);
};
