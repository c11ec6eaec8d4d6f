/*
 * Builds the name filters for each kind of file. Each is a translated description followed by glob
 * patterns in parentheses, the form QFileDialog reads.
 */
#include "alarm/lists/editorfilefilters.h"

#include "strings/stringtable.h"

namespace {

QString Description(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("fileFilters"), QString::fromLatin1(key));
}

QString AllFiles() {
    return Description("allFiles") + QStringLiteral(" (*)");
}

}  // namespace

QStringList EditorFileFilters::NameFilters(Kind kind) {
    switch (kind) {
        case Kind::Music:
            return {Description("musicFiles") +
                        QStringLiteral(" (*.mp3 *.wav *.ogg *.wma *.flac *.opus *.m4a)"),
                    AllFiles()};
        case Kind::Program:
            // The executables filter matches every name ("*"). Narrowing it to executables is done
            // by ExecutablesOnly, not by the pattern.
            return {Description("executableFiles") + QStringLiteral(" (*)"), AllFiles()};
        case Kind::Picture:
            return {Description("imageFiles") +
                    QStringLiteral(" (*.bmp *.jpg *.jpeg *.tif *.tiff *.png)")};
    }
    // Reached only for a value outside the enum, which gets no filters.
    return {};
}

bool EditorFileFilters::ExecutablesOnly(Kind kind, int index) {
    return kind == Kind::Program && index == 0;
}
