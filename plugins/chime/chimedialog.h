#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <string>

#include "chimesettings.h"

class QCheckBox;
class QLineEdit;

// The chime's own settings dialog: the sound file (typed, chosen or tried)
// and the full hours that chime. It is modal and deletes itself when closed;
// OK hands the settings to the keeper and stays open when they cannot be kept.
//
// Object names: "chimeDialog", "soundEdit", "browseButton", "playButton",
// "hour00" to "hour23", "allHoursButton", "noHoursButton", "buttons", and
// "chimeSaveErrorBox" for the box that says the settings were not saved.
class ChimeDialog final : public QDialog {
public:
    // Asks for a sound file, starting from `current`; empty when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& current)>;
    // Sounds a file now.
    using Player = std::function<void(const std::string& file)>;
    // Keeps accepted settings; false, with the reason, when it cannot.
    using Keeper = std::function<bool(const ChimeSettings& settings, std::string* error)>;

    explicit ChimeDialog(const ChimeSettings& settings, QWidget* parent = nullptr);

    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void SetPlayer(Player player) { m_play = std::move(player); }
    void SetKeeper(Keeper keeper) { m_keep = std::move(keeper); }

    // The settings as the controls show them.
    ChimeSettings Settings() const;

    void accept() override;

private:
    void OnBrowse();
    void SetAllHours(bool on);

    QLineEdit* m_sound = nullptr;
    std::array<QCheckBox*, 24> m_hours{};
    FileChooser m_chooseFile;
    Player m_play;
    Keeper m_keep;
};
